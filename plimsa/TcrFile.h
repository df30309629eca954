#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace plimsa {

class TcrCompressor;

// A TCR file: this signature, then for each code 0 to 255 a length byte and that
// many bytes of its string, then the body, one code per byte, up to the end of the file.
inline constexpr std::string_view TcrSignature = "!!8-Bit!!";
inline constexpr int TcrBlockSize = 65536;

// Writes the compressor's table and body to `path`, replacing a file of that name
// once the new one is complete. On failure returns false with the message in `failure`.
bool write_tcr_file(const std::string &path, const TcrCompressor &compressor, std::string &failure);

// Reads a TCR file from `input` and writes the expanded text to `output`, both
// open binary streams; `output_name` names the output in its messages. Body codes
// without a string are skipped with a warning on `warnings`. On failure returns
// false with the message in `failure`.
bool expand_tcr_file(std::FILE *input, std::FILE *output, const std::string &output_name, std::FILE *warnings,
                     std::string &failure);

} // namespace plimsa
