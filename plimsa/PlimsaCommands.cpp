/*
 * Runs the Plimsa command line: compresses text files into .tcr files or, after -d, expands .tcr
 * files into .txt files. plimsa_main picks the mode and passes each argument to compress_file or
 * decompress_file, which derive the output name with output_name and return a message through
 * `failure` instead of printing it. Compression loads the whole text with load_text_file, runs
 * TcrCompressor and hands it to write_tcr_file; expansion streams through expand_tcr_file into a
 * PendingFile that is published only when complete. The first failure is printed and ends the
 * program through failure_exit.
 */
#include "plimsa/PlimsaCommands.h"

#include "plimsa/FatalError.h"
#include "plimsa/PendingFile.h"
#include "plimsa/TcrCompressor.h"
#include "plimsa/TcrFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <strings.h>
#include <sys/stat.h>

namespace plimsa {

namespace {

void print_usage()
{
    std::fprintf(stderr,
                 "plimsa <text-file> ...\n"
                 "  Compresses each <file> into <file>.tcr\n"
                 "plimsa -d <tcr-file>\n"
                 "  Decompresses each <tcr-file> into <text-file>.txt\n");
}

// A small text grows, since the signature and the table alone take 265 bytes: the report says so rather
// than calling it reduced "down to" more than its size. An empty text has no ratio to show.
void print_report(const TcrCompressor &compressor, int seconds)
{
    // 9 + 256 table length bytes is the 265-byte floor: a 100-byte text with 20 distinct bytes
    // gives at least 285 and takes the "Grew" branch.
    const long long size = compressor.tcr_size();
    if (compressor.input_length() == 0)
        std::fprintf(stderr, "\rGrew from 0 to %lld in %i seconds\n", size, seconds);
    else if (size > compressor.input_length())
        std::fprintf(stderr, "\rGrew from %i to %lld (up to %.2f%%) in %i seconds\n", compressor.input_length(), size,
                     compressor.size_percent(), seconds);
    else
        std::fprintf(stderr, "\rReduced from %i to %lld (down to %.2f%%) in %i seconds\n", compressor.input_length(),
                     size, compressor.size_percent(), seconds);
}

bool asks_for_help(const std::string &argument)
{
    struct stat status;
    // "-h" or "--help" means help only when no file or link of that name exists, so such a file
    // can still be compressed.
    return (argument == "-h" || argument == "--help") && ::lstat(argument.c_str(), &status) != 0;
}

std::string name_too_long(const std::string &input)
{
    return format_message("Output name for %s is longer than %i characters", input.c_str(), MaxOutputNameLength);
}

} // namespace

std::optional<std::string> output_name(const std::string &input, const char *from_extension, const char *to_extension)
{
    std::string name = input;
    const size_t length = std::strlen(from_extension);
    // strcasecmp on the tail makes "Notes.TXT" become "Notes.tcr"; "notes" with no match becomes
    // "notes.tcr".
    if (name.size() >= length && strcasecmp(name.c_str() + name.size() - length, from_extension) == 0)
        name.resize(name.size() - length);
    name += to_extension;
    // The limit is checked after the extension is added, so a 252-character "x.txt" name passes
    // while a 253-character name without extension does not.
    if (name.size() > MaxOutputNameLength)
        return std::nullopt;
    return name;
}

bool load_text_file(const std::string &path, std::string &text, std::string &failure)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        failure = format_message("Can't check %s: %s", path.c_str(), error_text().c_str());
        return false;
    }
    // Sizes and positions of the compressor are 32-bit.
    if (status.st_size >= INT_MAX) {
        failure = format_message("Not enough memory for %s", path.c_str());
        return false;
    }
    try {
        text.resize(status.st_size);
    } catch (const std::bad_alloc &) {
        failure = format_message("Not enough memory for %s", path.c_str());
        return false;
    }
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        failure = format_message("Can't open %s: %s", path.c_str(), error_text().c_str());
        return false;
    }
    // Cleared so that a short read with no error set is reported as an unexpected end of file by
    // error_text.
    errno = 0;
    // Shrinking to the bytes actually read handles a file that became shorter after stat.
    text.resize(std::fread(text.data(), 1, text.size(), file));
    const bool failed = std::ferror(file) != 0;
    // The reason is taken before fclose, which may change errno.
    const std::string reason = error_text();
    std::fclose(file);
    if (failed) {
        failure = format_message("Can't read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    // Zero is no code in the table (codes run 1 to 255), so a text holding it cannot be
    // compressed.
    if (text.find('\0') != std::string::npos) {
        failure = format_message("Can't compress %s: contains a zero byte", path.c_str());
        return false;
    }
    return true;
}

bool compress_file(const std::string &path, std::string &failure)
{
    std::fprintf(stderr, "Compressing %s\r\n", path.c_str());
    const auto tcr_path = output_name(path, ".txt", ".tcr");
    // The name is checked first so that a file is not loaded when its output cannot be named.
    if (!tcr_path) {
        failure = name_too_long(path);
        return false;
    }
    std::string text;
    if (!load_text_file(path, text, failure))
        return false;

    // std::time has one-second resolution, so a fast run reports 0 seconds.
    const std::time_t started = std::time(nullptr);
    TcrCompressor compressor(std::move(text));
    compressor.compress(stderr);
    const std::time_t finished = std::time(nullptr);

    if (!write_tcr_file(*tcr_path, compressor, failure)) {
        std::fputs("\r\n", stderr); // the failure goes under the last progress line, not onto it
        return false;
    }
    print_report(compressor, static_cast<int>(finished - started));
    return true;
}

bool decompress_file(const std::string &path, std::string &failure)
{
    const auto text_path = output_name(path, ".tcr", ".txt");
    if (!text_path) {
        failure = name_too_long(path);
        return false;
    }
    struct stat status;
    // An early check gives a clear message before any work; lstat makes a dangling link count as
    // existing. publish(false) checks again at the end for a file created meanwhile.
    if (::lstat(text_path->c_str(), &status) == 0) {
        failure = format_message("%s already exists", text_path->c_str());
        return false;
    }
    // Cleared so that a failure without an error number gets the fallback text.
    errno = 0;
    std::FILE *input = std::fopen(path.c_str(), "rb");
    if (!input) {
        failure = format_message("Can't open %s - %s", path.c_str(), error_text().c_str());
        return false;
    }
    PendingFile output;
    if (!output.create(*text_path)) {
        failure = format_message("Can't create %s - %s", text_path->c_str(), error_text().c_str());
        std::fclose(input);
        return false;
    }
    std::fprintf(stdout, "Decompressing %s into %s...\r\n", path.c_str(), text_path->c_str());
    const bool expanded = expand_tcr_file(input, output.stream(), *text_path, stdout, failure);
    std::fclose(input);
    // On any failure the PendingFile's destructor removes the partial temporary file.
    if (!expanded)
        return false;
    if (!output.close()) {
        failure = format_message("Can't write %s - %s", text_path->c_str(), error_text().c_str());
        return false;
    }
    if (!output.publish(false)) {
        failure = errno == EEXIST ? format_message("%s already exists", text_path->c_str())
                                  : format_message("Can't create %s - %s", text_path->c_str(), error_text().c_str());
        return false;
    }
    return true;
}

int plimsa_main(const std::vector<std::string> &arguments)
{
    std::fprintf(stderr, "Plimsa TCR compressor 1.04\r\n");
    size_t first = 0;
    // Only the first argument selects expansion, and it matches any argument beginning with "-d";
    // the remaining arguments are all input files.
    const bool expand = !arguments.empty() && arguments[0].compare(0, 2, "-d") == 0;
    if (expand)
        first = 1;
    // Any argument names a file, but a request for help that names none gets the usage, not "Can't check -h".
    if (first == arguments.size() || (arguments.size() == 1 && asks_for_help(arguments[0]))) {
        print_usage();
        return 0;
    }
    // The first failure ends the run: the files after it are left as they are.
    for (size_t i = first; i < arguments.size(); ++i) {
        std::string failure;
        const bool done = expand ? decompress_file(arguments[i], failure) : compress_file(arguments[i], failure);
        if (!done) {
            report_failure(failure);
            // failure_exit does not return, so files after a failing one are never opened.
            failure_exit();
        }
    }
    return 0;
}

} // namespace plimsa
