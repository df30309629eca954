#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace plimsa::test_texts {

// A text of about `size` bytes made of invented words in sentences and
// paragraphs, the same for the same seed.
inline std::string generated_text(size_t size, uint32_t seed = 1)
{
    static const char *const syllables[] = {"ka",  "lo",  "mi",  "ter", "sun", "ra", "ve",  "on",   "dal", "is",
                                            "the", "and", "ing", "bro", "qu",  "ex", "pla", "stor", "ne",  "wi"};
    std::mt19937 random(seed);
    auto pick = [&random](int count) { return static_cast<int>(random() % count); };
    std::string words[3000];
    for (auto &word : words) {
        for (int n = 1 + pick(4); n > 0; --n)
            word += syllables[pick(20)];
    }
    std::string text;
    while (text.size() < size) {
        std::string sentence;
        for (int n = 4 + pick(15); n > 0; --n)
            sentence += words[pick(3000)] + ' ';
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
        sentence.back() = ".!?,"[pick(4)];
        text += sentence;
        text += pick(10) == 0 ? "\r\n" : " ";
    }
    return text;
}

} // namespace plimsa::test_texts
