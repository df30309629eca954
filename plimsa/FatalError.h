#pragma once

#include <string>

namespace plimsa {

// printf-style formatting of a message into a string.
[[gnu::format(printf, 1, 2)]] std::string format_message(const char *format, ...);

// The system's text for the current error number; "unexpected end of file"
// when the failing call set none (a read that stopped at the end).
std::string error_text();

// The one failure exit of Plimsa: prints the message, "!" and the
// "Press RETURN..." line with a bell on standard error, waits for one character
// from standard input (end of input also ends the wait) and ends the program
// with status -1.
[[noreturn]] void fatal_error(const std::string &message);

} // namespace plimsa
