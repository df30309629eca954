#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plimsa {

inline constexpr int MaxOutputNameLength = 255;

// The output name beside `input`: its last four characters replaced by
// `to_extension` when they are `from_extension` in any letter case, else
// `to_extension` appended. Nothing when the name would exceed 255 characters.
std::optional<std::string> output_name(const std::string &input, const char *from_extension, const char *to_extension);

// Reads the whole file into `text`. Fails on an unreadable file and on a file
// holding a zero byte, which a TCR string cannot carry.
bool load_text_file(const std::string &path, std::string &text, std::string &failure);

// Compresses `path` into its ".tcr" file (replacing one that exists), with the
// "Compressing" line, the progress and the report on standard error.
bool compress_file(const std::string &path, std::string &failure);

// Expands the TCR file `path` into its ".txt" file, which must not exist yet.
bool decompress_file(const std::string &path, std::string &failure);

// The whole program for the arguments after the program name; returns the exit
// status, or ends through failure_exit when any file failed.
int plimsa_main(const std::vector<std::string> &arguments);

} // namespace plimsa
