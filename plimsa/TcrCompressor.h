#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace plimsa {

// Turns a text into a TCR code table and body by pair replacement: the most
// profitable pair of adjacent codes gets a free code, and codes that are always
// followed by the same code are merged into longer strings. The body is
// rewritten in place; every step costs one pass over the text plus one scan of
// the 255 x 255 pair counters.
class TcrCompressor
{
public:
    static constexpr int MaxStringLength = 255;

    // Takes the text to compress, which must hold no zero byte, gives every byte
    // value in it a one-byte code and runs a first merge.
    explicit TcrCompressor(std::string text);

    // Runs the compression loop; the progress line goes to `progress` before
    // every step when it is not null.
    void compress(std::FILE *progress = nullptr);

    // The size of the TCR file that would be written now: signature, table and body.
    int64_t tcr_size() const { return 9 + table_size + text_length(); }
    int input_length() const { return input_size; }
    // The file's size as a percentage of the text's; an empty text has no
    // ratio, and 0 is said rather than dividing by zero.
    double size_percent() const
    {
        return input_size > 0 ? static_cast<double>(tcr_size()) * 100 / input_size : 0.0;
    }

    const std::string &code_string(int code) const { return code_strings[code]; }
    // The body: one code (1 to 255) per byte.
    const std::string &body() const { return text_buffer; }
    int text_length() const { return static_cast<int>(text_buffer.size()); }

private:
    int find_free_code() const;
    // The pair to replace next: the first whose counter reaches 255 while counting,
    // else the one with the greatest gain (counter minus the bytes its string adds).
    std::optional<std::pair<int, int>> find_best_pair();
    void replace_pair(int new_code, int first, int second);
    // Merges codes that are always followed by the same code; false when nothing changed.
    bool merge_chained_codes();
    int code_at(int index) const { return static_cast<unsigned char>(text_buffer[index]); }
    void free_code(int code);
    void count_up(int first, int second);
    void count_down(int first, int second);

    std::string text_buffer;
    int input_size = 0;
    std::array<std::string, 256> code_strings;
    std::array<int, 256> code_lengths {};
    int table_size = 256;
    // How often each code occurs in the body, kept exact by every step so that a
    // step knows at once whether a code is still in use.
    std::array<int, 256> code_counts {};
    // Counters of adjacent pairs, indexed by first and second code. They saturate
    // at 0 and 255, so a counter never exceeds how often its pair really occurs.
    std::array<std::array<uint8_t, 256>, 256> pair_counts {};
    bool pair_counts_valid = false;
};

} // namespace plimsa
