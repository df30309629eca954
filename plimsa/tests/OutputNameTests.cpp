/*
 * Checks that output_name swaps a matching extension, ignoring its case and touching only the last
 * one, or appends the new extension, and gives no name when the result would pass 255 characters.
 */
#include "plimsa/PlimsaCommands.h"

#include <gtest/gtest.h>

using plimsa::output_name;

TEST(PlimsaOutputName, SwapsOrAppendsTheExtensionWithinTheNameBuffer)
{
    // 251 characters plus a four-character extension make 255, the longest name accepted, so one
    // more character gives nullopt whether the extension is swapped or appended.
    const std::string long_base(251, 'n');
    struct Case
    {
        std::string input;
        bool compress;
        std::optional<std::string> output;
    } cases[] = {
        {"book.txt", true, "book.tcr"},
        {"BOOK.TXT", true, "BOOK.tcr"},
        {"dir.txt/book.Txt", true, "dir.txt/book.tcr"},
        {"book.html", true, "book.html.tcr"},
        {"ab", true, "ab.tcr"},
        {"tmp.tcr", false, "tmp.txt"},
        {"Book.TCR", false, "Book.txt"},
        {"book.dat", false, "book.dat.txt"},
        {".tcr", false, ".txt"},
        {long_base, true, long_base + ".tcr"},
        {long_base + "n", true, std::nullopt},
        {long_base + ".txt", true, long_base + ".tcr"},
        {long_base + "n.txt", true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.compress ? output_name(c.input, ".txt", ".tcr") : output_name(c.input, ".tcr", ".txt"), c.output);
    }
}
