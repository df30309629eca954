/*
 * Compresses a text into a table of up to 255 strings and a body of one-byte codes. The
 * constructor gives each byte value present its own code and merges chains; compress then
 * alternates replace_pair, which gives the best pair from find_best_pair a free code, with
 * merge_chained_codes whenever no code is free or no pair gains. code_counts, code_lengths and
 * table_size are kept exact by every step, while pair_counts is patched during rewrites and
 * rebuilt whenever find_best_pair finds it invalid. The loop ends when a merge changes nothing.
 */
#include "plimsa/TcrCompressor.h"

#include <cstring>

namespace plimsa {

TcrCompressor::TcrCompressor(std::string text)
    : text_buffer(std::move(text))
    , input_size(static_cast<int>(text_buffer.size()))
{
    // Every byte value must be 1 to 255; a zero byte would count towards code 0, which no step
    // ever gives a string.
    for (int i = 0; i < text_length(); ++i)
        ++code_counts[code_at(i)];
    // table_size starts at 256 for the table's length bytes and grows by one for each byte value
    // in use.
    for (int code = 1; code < 256; ++code) {
        code_strings[code].reserve(MaxStringLength);
        if (code_counts[code] > 0) {
            code_strings[code].assign(1, static_cast<char>(code));
            code_lengths[code] = 1;
            ++table_size;
        }
    }
    merge_chained_codes();
}

void TcrCompressor::compress(std::FILE *progress)
{
    // Each pass either replaces one pair or merges chains; merging can free codes that were
    // absorbed into others, which lets pair replacement resume.
    for (;;) {
        if (progress)
            std::fprintf(progress, "\r%.2f%%  ", size_percent());
        const int code = find_free_code();
        if (code > 0) {
            if (const auto pair = find_best_pair()) {
                replace_pair(code, pair->first, pair->second);
                continue;
            }
        }
        // Reached when no code is free or no pair has a positive gain; a merge that changes
        // nothing ends compression.
        if (!merge_chained_codes())
            return;
    }
}

int TcrCompressor::find_free_code() const
{
    for (int code = 1; code < 256; ++code) {
        if (code_lengths[code] == 0)
            return code;
    }
    return -1;
}

std::optional<std::pair<int, int>> TcrCompressor::find_best_pair()
{
    if (!pair_counts_valid) {
        for (auto &row : pair_counts)
            row.fill(0);
        // The full recount runs only when the counters are invalid; while valid they are patched
        // by replace_pair and merge_chained_codes.
        for (int i = 0; i + 1 < text_length(); ++i) {
            const int first = code_at(i);
            const int second = code_at(i + 1);
            uint8_t &count = pair_counts[first][second];
            // The early return leaves pair_counts_valid false, so the next call rebuilds all
            // counters. A pair too long to join is held at 254 and is never returned here again.
            if (++count == 255) {
                // Frequent enough to be worth taking now; the next search counts afresh.
                if (code_lengths[first] + code_lengths[second] <= MaxStringLength)
                    return std::pair(first, second);
                count = 254;
            }
        }
        pair_counts_valid = true;
    }

    std::optional<std::pair<int, int>> best;
    int best_gain = 0;
    for (int first = 1; first < 256; ++first) {
        if (code_lengths[first] == 0)
            continue;
        for (int second = 1; second < 256; ++second) {
            const int length = code_lengths[first] + code_lengths[second];
            if (code_lengths[second] == 0 || length > MaxStringLength)
                continue;
            // The body shrinks by one byte per occurrence and the table grows by the joined
            // string's length: a pair seen 10 times with strings of 2 and 3 bytes gains 10 - 5 =
            // 5. best_gain starts at 0, so only a positive gain is chosen.
            const int gain = pair_counts[first][second] - length;
            if (gain > best_gain) {
                best_gain = gain;
                best = std::pair(first, second);
            }
        }
    }
    return best;
}

void TcrCompressor::replace_pair(int new_code, int first, int second)
{
    char *text = text_buffer.data();
    const int length = text_length();
    int read = 0;
    int write = 0;
    int replaced = 0;
    // write never passes read, so the body is rewritten in place; memchr skips stretches without
    // the first code in one call.
    while (read < length) {
        // Jump to the next occurrence of the first code and move the stretch before it.
        const void *hit = std::memchr(text + read, first, length - read);
        const int found = hit ? static_cast<int>(static_cast<const char *>(hit) - text) : length;
        if (write != read)
            std::memmove(text + write, text + read, found - read);
        write += found - read;
        read = found;
        if (read == length)
            break;
        // For "xaby" with (a, b) becoming c: (x,a) down and (x,c) up, (a,b) down, (b,y) down and
        // (c,y) up.
        if (read + 1 < length && code_at(read + 1) == second) {
            if (write > 0) {
                // The previous code is read from the rewritten side, so a pair replaced just
                // before is seen as new_code.
                const int previous = static_cast<unsigned char>(text[write - 1]);
                count_down(previous, first);
                count_up(previous, new_code);
            }
            count_down(first, second);
            if (read + 2 < length) {
                const int next = code_at(read + 2);
                count_down(second, next);
                count_up(new_code, next);
            }
            text[write++] = static_cast<char>(new_code);
            read += 2;
            ++replaced;
        } else {
            text[write++] = text[read++];
        }
    }
    text_buffer.resize(write);

    // When first equals second both subtractions apply, matching the two occurrences each
    // replacement removes.
    code_counts[first] -= replaced;
    code_counts[second] -= replaced;
    code_counts[new_code] += replaced;
    code_strings[new_code] = code_strings[first];
    code_strings[new_code] += code_strings[second];
    code_lengths[new_code] = code_lengths[first] + code_lengths[second];
    table_size += code_lengths[new_code];
    if (code_counts[first] == 0)
        free_code(first);
    // The length check skips a code already freed in the line before, which happens when first
    // equals second.
    if (code_counts[second] == 0 && code_lengths[second] > 0)
        free_code(second);
}

bool TcrCompressor::merge_chained_codes()
{
    // The follower of a code is the code after every one of its occurrences:
    // 0 while none was seen, -1 when it varies or the code ends the text.
    std::array<int, 256> followers {};
    std::array<int, 256> follower_counts {};
    std::array<int, 256> code_spans {};
    const int length = text_length();
    // One pass finds, for each code, whether one code always follows it and how many of those
    // pairs there are; for "abab" a is always followed by b twice, while b ends the text.
    for (int i = 0; i + 1 < length; ++i) {
        const int code = code_at(i);
        const int next = code_at(i + 1);
        if (followers[code] == -1)
            continue;
        if (followers[code] == next) {
            ++follower_counts[code];
        } else if (followers[code] == 0) {
            followers[code] = next;
            follower_counts[code] = 1;
        } else {
            followers[code] = -1;
        }
    }
    // The last code has an occurrence with no follower, so it can never be merged.
    if (length > 0)
        followers[code_at(length - 1)] = -1;

    code_spans.fill(1);
    bool merged = false;
    for (int code = 1; code < 256; ++code) {
        // The chain walks follower to follower, appending strings while the length limit and the
        // cost rule allow; code_spans counts how many body codes the merged code now stands for.
        for (int follower = followers[code]; follower > 0; follower = followers[follower]) {
            if (code_lengths[code] + code_lengths[follower] > MaxStringLength)
                break;
            // Joining costs the follower's string in the table and saves one body byte an occurrence.
            if (follower_counts[code] < code_lengths[follower])
                break;
            // Example: a code seen 5 times, always before a 3-byte string, merges because 5 ≥ 3,
            // saving 5 body bytes for 3 table bytes.
            code_strings[code] += code_strings[follower];
            code_lengths[code] += code_lengths[follower];
            table_size += code_lengths[follower];
            code_spans[code] += code_spans[follower];
            merged = true;
            // A lower follower has had its own chain merged into its string already.
            if (follower < code)
                break;
        }
    }
    if (!merged)
        return false;

    // Each kept code swallows the span-1 codes after it, which the follower rule guarantees are
    // its chain.
    char *text = text_buffer.data();
    std::array<bool, 256> codes_kept {};
    code_counts.fill(0);
    int write = 0;
    for (int read = 0; read < length;) {
        const int code = code_at(read);
        const int span = code_spans[code];
        // Counters are patched only while valid: pairs inside a span disappear and the pair
        // leaving the span now starts with the kept code. An invalid table is rebuilt by the next
        // find_best_pair anyway.
        if (pair_counts_valid && span > 1) {
            for (int k = 0; k + 1 < span; ++k)
                count_down(code_at(read + k), code_at(read + k + 1));
            if (read + span < length) {
                const int next = code_at(read + span);
                count_down(code_at(read + span - 1), next);
                count_up(code, next);
            }
        }
        text[write++] = static_cast<char>(code);
        codes_kept[code] = true;
        ++code_counts[code];
        read += span;
    }
    text_buffer.resize(write);
    // Codes whose every occurrence was swallowed into a span are freed, returning their string
    // bytes to table_size.
    for (int code = 1; code < 256; ++code) {
        if (!codes_kept[code] && code_lengths[code] > 0)
            free_code(code);
    }
    return true;
}

void TcrCompressor::free_code(int code)
{
    table_size -= code_lengths[code];
    code_lengths[code] = 0;
    code_strings[code].clear();
}

void TcrCompressor::count_up(int first, int second)
{
    // Counters saturate, so an approximate count never wraps around; a pair above 255 occurrences
    // is simply undercounted.
    uint8_t &count = pair_counts[first][second];
    if (count < 255)
        ++count;
}

void TcrCompressor::count_down(int first, int second)
{
    uint8_t &count = pair_counts[first][second];
    if (count > 0)
        --count;
}

} // namespace plimsa
