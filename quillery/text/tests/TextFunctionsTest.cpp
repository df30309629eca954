/*
 * Tests the text helpers: trimming, collapsing repeats, exact search, character classes and codes,
 * shortening, symbol replacement, emptiness checks, underscore emphasis, line-break normalisation,
 * punctuation spacing and link helpers. Most helpers rewrite their QString argument in place, so
 * each case works on a copy of its input. Settings globals that change behaviour are set through
 * ScopedGlobal, whose destructor puts the old value back, so no case leaks a setting into the
 * next.
 */
#include "quillery/text/TextFunctions.h"

#include "quillery/core/SettingsGlobals.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// CR then LF, used as a two-character unit to collapse.
const QString CrLfText = "\r\n";

// Sets a global for one test and puts the old value back.
template<typename T> class ScopedGlobal
{
public:
    // Saves the current value before overwriting it; the reference member means the object must
    // not outlive the global.
    ScopedGlobal(T &global, T value)
        : m_global(global)
        , m_saved(global)
    {
        global = value;
    }
    ~ScopedGlobal() { m_global = m_saved; }

private:
    T &m_global;
    T m_saved;
};

TEST(TrimAsciiBlanks, OnlyAsciiWhiteSpaceGoes)
{
    const QChar nbsp(0xA0);
    const std::pair<QString, QString> cases[] = {
        {" \t\r\n\v\fword \r\n", "word"},
        {QString(nbsp) + "word" + nbsp, QString(nbsp) + "word" + nbsp},
        {"  ", ""},
        {"", ""},
    };
    for (const auto &[text, expected] : cases) {
        // Tab, CR, LF, vertical tab and form feed are trimmed, a non-breaking space is kept, and
        // the QStringView overload must agree.
        EXPECT_EQ(TrimAsciiBlanks(text), expected) << text.toStdString();
        EXPECT_EQ(TrimAsciiBlanks(QStringView(text)), expected) << text.toStdString();
    }
}

TEST(CollapseRepeated, UnitsSeparatorsAndCase)
{
    struct Case
    {
        QString text, unit, separator;
        bool matchCase;
        QString expected;
    } cases[] = {
        {"a    b", " ", "", true, "a b"},
        {"ab-ab-ab", "ab", "-", true, "ab"},
        {"ab-AB-ab", "ab", "-", true, "ab-AB-ab"},
        {"ab-AB-ab", "ab", "-", false, "ab"},
        {"<BR><BR><br><BR>", "<BR>", "", false, "<BR>"},
        {"\r\n\r\n\r\nx", CrLfText, "", true, "\r\nx"},
        {"a b", "", "", true, "a b"},
        // Runs at both ends, and a unit whose occurrences can overlap.
        {"  a  b c   ", " ", "", true, " a b c "},
        {"<BR><BR><BR>x<BR><BR><BR><BR><BR>", "<BR><BR>", "", true, "<BR><BR><BR>x<BR><BR><BR>"},
        {"aaaaa", "aa", "", true, "aaa"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        // A run of the unit, with the separator between, shrinks to one unit. Overlaps are taken
        // from the left: "aaaaa" is aa, aa, a, so the run collapses to "aa" and "aaa" remains.
        EXPECT_EQ(CollapseRepeated(text, c.unit, c.separator, c.matchCase), c.expected) << c.text.toStdString();
        EXPECT_EQ(text, c.expected); // the caller's variable holds it too
    }
    // Called on a temporary, the returned value is the only result.
    EXPECT_EQ(CollapseRepeated(QString("x  y"), " ", "", true), "x y");
}

TEST(FindExact, AnswersAsIndexOfDoes)
{
    const QString text = QStringLiteral("<p>a <BR><BR>\r\n</section> x=\"1\" </p><BR");
    const QStringList needles = {"<BR>", "</p>", "<BR", "\r\n", " x=", "\"", "</section>", "<", "> ", "nowhere", "R"};
    for (const QString &needle : needles) {
        // Every start from 0 to one past the end is tried, so starts at and beyond the text's size
        // must answer as indexOf does.
        for (qsizetype from = 0; from <= text.size() + 1; ++from)
            EXPECT_EQ(FindExact(text, needle, from), QStringView(text).indexOf(needle, from)) << needle.toStdString() << from;
    }
}

TEST(CharClasses, ClassesAndCodes)
{
    // Only digits, the point and the blank have a class; any other character and the empty text
    // give an empty string.
    EXPECT_EQ(GetCharClass("0"), "digit");
    EXPECT_EQ(GetCharClass("9"), "digit");
    EXPECT_EQ(GetCharClass("."), "point");
    EXPECT_EQ(GetCharClass(" "), "space");
    EXPECT_EQ(GetCharClass("a"), "");
    EXPECT_EQ(GetCharClass(""), "");

    // The codes at the ends of 65–90 and 192–223 are upper letters, those of 97–122 and 224–255
    // lower ones.
    EXPECT_TRUE(IsUpperLetterCode(192) && IsUpperLetterCode(223) && IsUpperLetterCode(65) && IsUpperLetterCode(90));
    EXPECT_FALSE(IsUpperLetterCode(168) || IsUpperLetterCode(224) || IsUpperLetterCode(97));
    EXPECT_TRUE(IsLowerLetterCode(224) && IsLowerLetterCode(255) && IsLowerLetterCode(122));
    EXPECT_FALSE(IsLowerLetterCode(184) || IsLowerLetterCode(223));
    EXPECT_TRUE(IsNumberingCharCode(86) && IsNumberingCharCode(57) && IsNumberingCharCode(88));
    EXPECT_FALSE(IsNumberingCharCode(67));
    EXPECT_TRUE(IsNumberingChar("V"));
    EXPECT_FALSE(IsNumberingChar("9")); // the chapter-number characters lack the digit 9
    // The empty text counts as a numbering character.
    EXPECT_TRUE(IsNumberingChar(""));

    // Counting stops once the count passes the second argument, so the result is at most that plus
    // one: six capitals with 2 give 3, and 40001 with 32766 give 32767. Ё is not counted.
    EXPECT_EQ(CountUpperLetters("ABCDEF", 2), 3);
    EXPECT_EQ(CountUpperLetters("Война И Мир", 10), 3);
    EXPECT_EQ(CountUpperLetters("Ёж", 10), 0);
    EXPECT_EQ(CountUpperLetters(QString(40000, 'A') + "B", 32766), 32767); // long texts count too
}

TEST(Shortening, FamilyTable)
{
    using Fn = QString (*)(QString &, int, bool, bool);
    struct Case
    {
        Fn fn;
        QString text;
        int max;
        bool trim, dots;
        QString expected;
    } cases[] = {
        {ShortenAtWord, "Hello wonderful world", 12, false, true, "Hello ..."},
        {ShortenAtWord, "Hello wonderful world", 12, true, true, "Hello..."},
        {ShortenAtWord, "Hellowonderfulworld", 5, false, false, "Hello"},
        {ShortenAtWord, "  short  ", 12, true, true, "short"}, // short enough: no dots
        {ShortenTextFromEnd, "Hello wonderful world", 12, false, false, "world"},
        {ShortenTextFromEnd, "Hello wonderful world", 12, false, true, "world..."},
        {ShortenText, "Hello wonderful world", 12, false, true, "Hello wonder..."},
        {ShortenText, "ab\r\ncd", 12, false, true, "abcd"},
    };
    // ShortenAtWord cuts at a blank, ShortenTextFromEnd keeps whole words from the end, and
    // ShortenText cuts at exactly 12 characters and adds the dots after them, removing line
    // breaks.
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(c.fn(text, c.max, c.trim, c.dots), c.expected) << c.text.toStdString();
    }
    QString shortWithBreak = "a\r\nb";
    ShortenText(shortWithBreak, 10, false, false);
    EXPECT_EQ(shortWithBreak, "ab"); // line breaks leave the caller's text even when short enough
}

TEST(Symbols, ReplacedOnlyWhenForced)
{
    const QString input = QString("&lt;b&gt; --- ") + QChar(0x2013) + QChar(0x00AD) + QChar(0x00A0) + "==\t&#8212;";
    QString text = input;
    // With the last argument false the text comes back unchanged.
    EXPECT_EQ(ReplaceNonStandardSymbols(text, false, false), input);
    EXPECT_EQ(ReplaceNonStandardSymbols(text, false, true),
              QString(QChar(0x2039)) + "b" + QChar(0x203A) + " -- - - -"); // "---" loses one hyphen in the one pass
    text = QString("a") + QChar(0x00A0) + "b";
    // With the second argument true a non-breaking space is written back as the &nbsp; entity.
    EXPECT_EQ(ReplaceNonStandardSymbols(text, true, true), "a&nbsp;b");
}

TEST(Emptiness, Table)
{
    const QString nbsp(QChar(0xA0));
    struct Case
    {
        QString text;
        bool empty, emptyCountingEntity, onlySpaces, blankOrControl;
    } cases[] = {
        {"", true, true, true, true},
        {"&nbsp; ", false, true, false, false},
        {"\t\r\n" + nbsp, true, true, false, true},
        {"   ", true, true, true, true},
        {"\r", true, true, false, false}, // a lone CR is no line break pair
        {QString(QChar(1)) + QChar(20) + QChar(25) + " ", false, false, false, true},
        {"x", false, false, false, false},
    };
    // IsEmptyText treats blanks, tabs, CR, LF and non-breaking spaces as empty, and with its
    // second argument true the &nbsp; entity too; IsOnlySpaces accepts only the ASCII space, and
    // IsBlankOrControlText also accepts control characters.
    for (const Case &c : cases) {
        EXPECT_EQ(IsEmptyText(c.text), c.empty) << c.text.toStdString();
        EXPECT_EQ(IsEmptyText(c.text, true), c.emptyCountingEntity) << c.text.toStdString();
        EXPECT_EQ(IsOnlySpaces(c.text), c.onlySpaces) << c.text.toStdString();
        EXPECT_EQ(IsBlankOrControlText(c.text), c.blankOrControl) << c.text.toStdString();
    }
}

TEST(UnderscoreEmphasis, Table)
{
    struct Case
    {
        QString text;
        bool underscoresOnly;
        QString expected;
    } cases[] = {
        {"say _hi_", false, "say <I>hi</I>"},
        {"_very_ well, said _he_.", false, "<I>very</I> well, said <I>he.</I>"},
        {"snake_case_name", false, "snake_case_name"},
        {"\"_quoted_\" word", false, "<I>\"quoted\"</I> word"},
        {"_very_ well", true, "very well"},
        {"_open only", false, "_open only"},
        // Names from program text and rules keep their underscores and every word.
        {"define __STDC_32_MODE__ first", false, "define __STDC_32_MODE__ first"},
        {"__init__ and _so_", false, "__init__ and _so_"},
        {"\"__init__\"", true, "\"__init__\""},
        {"____________________", false, "____________________"},
        {"____________________", true, "____________________"},
        {"__", false, "__"},
    };
    // Single underscores around a word become italics, the closing tag moving past trailing
    // punctuation and a quote inside the underscores; with the second argument true the
    // underscores just go. Inner, doubled or long runs of underscores stay, and once the text
    // holds such a name even _so_ is left alone.
    for (const Case &c : cases) {
        QString text = c.text;
        ConvertUnderscoreEmphasis(text, c.underscoresOnly);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

TEST(LineBreaks, Table)
{
    struct Case
    {
        QString text;
        bool toBlanks;
        QString expected;
    } cases[] = {
        {"a\rb\nc", false, "a\r\nb\r\nc"},     {"a\r\nb", false, "a\r\nb"},
        {"a\n\rb", false, "a\r\n\r\nb"},       {QString("a") + QChar(1) + "b", false, "ab"},
        {"<p>\r\nx\r\ny", true, "<p>\r\nx y"}, {"<p>\nx\ry\r\n", true, "<p>\r\nx y "},
    };
    // A lone CR or LF becomes CRLF, LF then CR gives two breaks, and the code-1 character drops.
    // With the second argument true, the break after "<p>" stays CRLF and the later ones become
    // blanks.
    for (const Case &c : cases) {
        QString text = c.text;
        NormalizeLineBreaks(text, c.toBlanks);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
}

TEST(Punctuation, BothModesAndTheGarbageSetting)
{
    const QString ellipsis(QChar(0x2026));
    const QString twentyUnderscores(20, '_');
    struct Case
    {
        QString text;
        bool collapse, spacingOnly;
        qint16 garbage;
        QString expected;
    } cases[] = {
        {"word , ( x )", false, true, 0, "word, (x)"},
        {"word , ( x )", false, false, 0, "word , ( x )"},
        {"word  ,  x", true, false, 0, "word , x"},
        {"wait . . .", false, true, 0, "wait..."},
        {"wait . . .", false, false, 1, "wait" + ellipsis},
        {"wait ....", false, false, 1, "wait" + ellipsis}, // the ellipsis made here is cleaned after
        {"a\tb", false, false, 1, "a\tb"}, // no mark: nothing changes
        {"-----", false, false, 1, twentyUnderscores},
        {"a___b", false, false, 1, "a" + twentyUnderscores + "b"},
        {"\"\"quoted\"\" \xC2\xAB\xC2\xAB x \xC2\xBB", false, false, 1, "\"quoted\" \xC2\xABx\xC2\xBB"},
        {"go..." + ellipsis + ".", false, false, 1, "go" + ellipsis},
        {"&nbsp;-&nbsp;----", false, false, 1, "&nbsp;" + twentyUnderscores},
    };
    // With spacingOnly, blanks before commas and inside brackets go and spaced dots join; collapse
    // alone shrinks blank runs. With CleanBookGarbageIn at 1, dots become the ellipsis character,
    // runs of hyphens or underscores twenty underscores, and doubled quotes single.
    for (const Case &c : cases) {
        // Restored at the end of each pass, so every case sees only its own value.
        ScopedGlobal<qint16> garbage(CleanBookGarbageIn, c.garbage);
        QString text = c.text;
        FixPunctuationSpacing(text, c.collapse, c.spacingOnly, false);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
    ScopedGlobal<qint16> garbage(CleanBookGarbageIn, 1);
    QString quotes = "say \"\"hi\"\"";
    // With the last argument true, the doubled quotes are kept even with the garbage setting on.
    FixPunctuationSpacing(quotes, false, false, true);
    EXPECT_EQ(quotes, "say \"\"hi\"\"");
}

TEST(Links, BlockTagsAndFragments)
{
    // HasBlockBreakTag finds <br> and a bare </h> but not the end tag of a numbered heading.
    EXPECT_TRUE(HasBlockBreakTag("a<br>b"));
    EXPECT_TRUE(HasBlockBreakTag("</h>"));
    EXPECT_FALSE(HasBlockBreakTag("</H1>"));
    EXPECT_FALSE(HasBlockBreakTag("plain"));
    // The fragment is what follows the last #, trimmed; text without # comes back untouched,
    // blanks included.
    EXPECT_EQ(GetUrlFragment("book.htm# ch2 "), "ch2");
    EXPECT_EQ(GetUrlFragment("a#b#c"), "c");
    EXPECT_EQ(GetUrlFragment(" book.htm "), " book.htm ");
}

} // namespace
