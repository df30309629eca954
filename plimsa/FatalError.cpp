/*
 * Formats failure messages, prints them on standard error and ends the program after a failure.
 * The usual order is report_failure with a message built by format_message and error_text, then
 * failure_exit.
 */
#include "plimsa/FatalError.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace plimsa {

std::string format_message(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf consumes the list it reads, so the sizing pass runs on a copy and the original is
    // kept for the real write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(length > 0 ? length : 0, '\0');
    // size() + 1 lets vsnprintf put its terminating zero in the byte std::string keeps after its
    // characters; a negative length from a bad format leaves the message empty.
    std::vsnprintf(message.data(), message.size() + 1, format, args);
    va_end(args);
    return message;
}

std::string error_text()
{
    return errno != 0 ? std::strerror(errno) : "unexpected end of file";
}

void report_failure(const std::string &message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s!\r\n", message.c_str());
    std::fflush(stderr);
}

void failure_exit()
{
    std::fflush(stdout);
    std::fprintf(stderr, "Press RETURN...\r\n\a");
    std::fflush(stderr);
    if (::isatty(STDIN_FILENO))
        std::getchar();
    std::exit(-1);
}

} // namespace plimsa
