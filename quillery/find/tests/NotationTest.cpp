/*
 * Table tests for the uni(...) and chr(...) notations that turn typed character codes into
 * characters in place, and for LeadingNumber and RoundToInt32. Each case runs the conversion on a
 * copy of the typed text and compares the result, printing the typed text on failure.
 */
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/find/VbNumber.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QString typed;
    QString expected;
};

// The character that ByteTextChar gives for byte 133; both uni(133) and chr(133) are expected to
// yield it.
const QChar Ellipsis = ByteTextChar(133);

TEST(Notation, UniCodesBecomeCharacters)
{
    // Worked cases: "uni(65.5)" rounds half to even to 66, "B"; "uni(-1)" gives 0xFFFF; a code
    // with no character such as 70000 is removed with its notation; a non-numeric code inside a
    // list is kept as text.
    const Case cases[] = {
        {"a uni(8212) b", QString::fromUtf8("a \u2014 b")},
        {"uni(171,160,187)", QString::fromUtf8("\u00AB") + ByteTextChar(160) + QString::fromUtf8("\u00BB")},
        {"UNI(65)", "UNI(65)"}, // found without case, but only "uni(" is taken off
        {"x uni() y", "x  y"},
        {"x uni( ) y", "x  y"},
        {"uni(0)", "uni(0)"},
        {"uni(x)", "uni(x)"},
        {"uni(abc)", "uni(abc)"},
        {"uni(1,x,66)", QString(QChar(1)) + "xB"},
        {"uni(1, ,66)", QString(QChar(1)) + "B"},
        {"uni(65", "A"}, // unclosed: the whole text is one notation
        {"a uni(65", "a uni(65"}, // ... that does not start with a number
        {"uni(133)", QString(Ellipsis)},
        {"uni(-1)", QString(QChar(0xFFFF))},
        {"a uni(70000) b", "a  b"}, // no such character: nothing
        {"uni(65.5)uni(66.5)", "BB"}, // halves to even
        {"uni(&H41)", "A"},
        {"uni(99999999999)", "uni(99999999999)"}, // beyond 32 bits: as typed
        {"plain text", "plain text"},
    };
    for (const Case &c : cases) {
        QString text = c.typed;
        ConvertUniNotation(text);
        EXPECT_EQ(text, c.expected) << c.typed.toStdString();
    }
}

// chr codes outside 1 to 255, such as 0, 300 and -5, leave the notation as typed, and uni( is not
// converted by this function.
TEST(Notation, ChrCodesAreSystemCodePageBytes)
{
    const Case cases[] = {
        {"chr(133)", QString(Ellipsis)},
        {"chr(300)", "chr(300)"},
        {"chr(0)", "chr(0)"},
        {"chr(-5)", "chr(-5)"},
        {".?!;:chr(133)", ".?!;:" + QString(Ellipsis)},
        {"chr(65, 300,66)", "A 300B"}, // a bad code in a list stays as typed, blanks included
        {"uni(65)", "uni(65)"},
    };
    for (const Case &c : cases) {
        QString text = c.typed;
        ConvertChrNotation(text);
        EXPECT_EQ(text, c.expected) << c.typed.toStdString();
    }
}

// A NUL splits the text there; the part after it is still converted, and the NUL itself is gone
// from the result.
TEST(Notation, TextHoldingNulIsSplitThere)
{
    QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("uni(66)");
    ConvertUniNotation(text);
    EXPECT_EQ(text, "aB");
}

TEST(LeadingNumber, ReadsLikeTheMacroLanguage)
{
    const struct
    {
        const char *text;
        double value;
    } cases[] = {{" 1 2 3abc", 123}, {"-4.5e1x", -45}, {"&HFF", 255}, {"&O17", 15}, {"&HFFFFFFFF", -1},
                 {"abc", 0},         {"", 0},          {"+7", 7},      {"1e", 1},     {"\t8", 8}};
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // RoundToInt32 rounds half to even (2.5 to 2, -3.5 to -4) and returns false for 2147483648,
    // one past the largest 32-bit int.
    int n = 0;
    EXPECT_TRUE(RoundToInt32(2.5, n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(RoundToInt32(-3.5, n));
    EXPECT_EQ(n, -4);
    EXPECT_FALSE(RoundToInt32(2147483648.0, n));
}

} // namespace
