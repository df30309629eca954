#pragma once

#include <string>

namespace plimsa {

// printf-style formatting of a message into a string.
[[gnu::format(printf, 1, 2)]] std::string format_message(const char *format, ...);

// The system's text for the current error number; "unexpected end of file"
// when the failing call set none (a read that stopped at the end).
std::string error_text();

// Prints a failure on standard error: the message and "!".
void report_failure(const std::string &message);

// The one failure exit of Plimsa: prints the "Press RETURN..." line with a bell
// on standard error and ends the program with status -1. It waits for one
// character first only when standard input is a terminal, where a person can
// answer; a script or a calling program is not kept waiting.
[[noreturn]] void failure_exit();

} // namespace plimsa
