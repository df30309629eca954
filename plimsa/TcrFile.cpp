/*
 * Writes the TCR file a TcrCompressor built and expands such a file back into text. The format is
 * the signature, then for each of the 256 codes a length byte followed by that many string bytes,
 * then the body of one code per byte. write_tcr_file goes through a PendingFile that replaces any
 * existing output; expand_tcr_file reads the header and table first and then streams the body
 * block by block.
 */
#include "plimsa/TcrFile.h"

#include "plimsa/FatalError.h"
#include "plimsa/PendingFile.h"
#include "plimsa/TcrCompressor.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace plimsa {

bool write_tcr_file(const std::string &path, const TcrCompressor &compressor, std::string &failure)
{
    PendingFile out;
    if (!out.create(path)) {
        failure = format_message("Can't create %s: %s", path.c_str(), error_text().c_str());
        return false;
    }
    std::FILE *file = out.stream();
    // Write errors are not checked per call: the stream's error flag makes out.close fail, which
    // covers them all.
    std::fwrite(TcrSignature.data(), 1, TcrSignature.size(), file);
    // Entry 0 is written too, with length 0, since no compressor step gives code 0 a string.
    for (int code = 0; code < 256; ++code) {
        const std::string &string = compressor.code_string(code);
        std::fputc(static_cast<int>(string.size()), file);
        std::fwrite(string.data(), 1, string.size(), file);
    }
    const std::string &body = compressor.body();
    std::fwrite(body.data(), 1, body.size(), file);
    if (!out.close()) {
        failure = format_message("Can't write %s: %s", path.c_str(), error_text().c_str());
        return false;
    }
    // Replacing is allowed, so an existing .tcr file is overwritten only once the new one is
    // complete.
    if (!out.publish(true)) {
        failure = format_message("Can't create %s: %s", path.c_str(), error_text().c_str());
        return false;
    }
    return true;
}

namespace {

// Heap-allocated together because the four arrays are too large for the stack; each string slot
// holds 255 bytes, the largest length one length byte can state.
struct ExpansionBuffers
{
    std::array<unsigned char, TcrBlockSize> input;
    std::array<unsigned char, TcrBlockSize> output;
    std::array<std::array<unsigned char, 255>, 256> strings;
    std::array<int, 256> lengths;
};

bool write_block(std::FILE *output, const std::string &output_name, const unsigned char *data, int length,
                 std::string &failure)
{
    errno = 0;
    // errno is cleared so a short write without an error number still gets a reason from
    // error_text.
    if (std::fwrite(data, 1, length, output) != static_cast<size_t>(length)) {
        failure = format_message("Can't write %s - %s", output_name.c_str(), error_text().c_str());
        return false;
    }
    return true;
}

} // namespace

bool expand_tcr_file(std::FILE *input, std::FILE *output, const std::string &output_name, std::FILE *warnings,
                     std::string &failure)
{
    // nothrow turns an allocation failure into a message instead of an exception.
    std::unique_ptr<ExpansionBuffers> buffers(new (std::nothrow) ExpansionBuffers);
    if (!buffers) {
        failure = "Not enough memory for input buffer";
        return false;
    }

    char header[TcrSignature.size()];
    errno = 0;
    const size_t header_length = std::fread(header, 1, sizeof header, input);
    if (std::ferror(input)) {
        failure = format_message("Can't read header - %s", error_text().c_str());
        return false;
    }
    // A short file and a wrong signature both get the same "Not a TCR" message.
    if (header_length != sizeof header || std::string_view(header, sizeof header) != TcrSignature) {
        failure = "Not a TCR compressed file";
        return false;
    }

    for (int code = 0; code < 256; ++code) {
        errno = 0;
        const int length = std::fgetc(input);
        // EOF with errno still 0 means the table ended early, and error_text then says "unexpected
        // end of file".
        if (length == EOF) {
            failure = format_message("Can't read entry %i length - %s", code, error_text().c_str());
            return false;
        }
        buffers->lengths[code] = length;
        errno = 0;
        if (std::fread(buffers->strings[code].data(), 1, length, input) != static_cast<size_t>(length)) {
            // ferror distinguishes a read error from a table entry cut short by the end of the
            // file.
            failure = std::ferror(input) ? format_message("Can't read entry %i - %s", code, error_text().c_str())
                                         : std::string("Malformed TCR file - too short");
            return false;
        }
    }

    // The body streams through one input and one output block; a string never
    // straddles two writes of the output block.
    int filled = 0;
    for (;;) {
        errno = 0;
        const size_t count = std::fread(buffers->input.data(), 1, TcrBlockSize, input);
        // Only a zero-byte read ends the body; a partial block is processed like a full one.
        if (count == 0) {
            if (std::ferror(input)) {
                failure = format_message("Can't read body - %s", error_text().c_str());
                return false;
            }
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            const int code = buffers->input[i];
            const int length = buffers->lengths[code];
            // A code with an empty string is skipped with a warning and adds nothing to the
            // output.
            if (length == 0) {
                std::fprintf(warnings, "Warning: unused code %i found...\r\n", code);
                continue;
            }
            // The block is flushed before a string that would not fit, so each string is copied
            // whole; filled then restarts at 0.
            if (length > TcrBlockSize - filled) {
                if (!write_block(output, output_name, buffers->output.data(), filled, failure))
                    return false;
                filled = 0;
            }
            std::memcpy(buffers->output.data() + filled, buffers->strings[code].data(), length);
            filled += length;
        }
    }
    // Flushes what remains; an empty body writes zero bytes, which fwrite reports as complete.
    return write_block(output, output_name, buffers->output.data(), filled, failure);
}

} // namespace plimsa
