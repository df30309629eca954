/*
 * GoogleTest checks of RegExp: a table of Replace cases with the results VBScript gives, the
 * fields Execute fills in, rejected patterns, and the four ways a search can end.
 * QRegularExpression serves as the reference where the expected result is hard to write out. It
 * runs the loop idioms as written, with "." spelt out, and finds the match starts across window
 * edges. Its matches are compared with what RegExp reports.
 */
#include "platform/regexp/RegExp.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// Failures show texts as text rather than as code units.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One row: Replace with this pattern and these flags must turn `text` into `expected`.
struct ReplaceCase
{
    const char *what;
    QString pattern;
    const char *flags; // any of "i" (IgnoreCase), "g" (Global), "m" (MultiLine)
    QString text;
    QString replacement;
    QString expected;
};

RegExp makeRegExp(const QString &pattern, const char *flags)
{
    // Flag letters may come in any order, and other letters are ignored.
    const QByteArray f(flags);
    return RegExp(pattern, f.contains('i'), f.contains('g'), f.contains('m'));
}

// Builds a QString from UTF-8 bytes, used for the Cyrillic and surrogate-pair texts.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Only the matched values, so that whole match lists compare in one check.
QStringList values(const QList<RegExpMatch> &matches)
{
    QStringList list;
    for (const RegExpMatch &m : matches)
        list << m.Value;
    return list;
}

} // namespace

TEST(RegExp, ReplaceBehavesAsVBScript)
{
    // Ten groups, so that "$10" names group 10 rather than group 1 followed by "0".
    const QString ten = "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)";
    const ReplaceCase cases[] = {
        {"$1 and $2", "(\\w+) (\\w+)", "", "John Smith", "$2, $1", "Smith, John"},
        {"$& is the match", "o", "g", "foo", "[$&]", "f[o][o]"},
        {"Global off replaces only the first", "o", "", "foo", "0", "f0o"},
        {"$` $' $$", "b", "", "abc", "[$`|$'|$$]", "a[a|c|$]c"},
        {"$10 is group 10 when it exists", ten, "", "abcdefghij", "$10$1", "ja"},
        {"else $1 then a digit", "(a)", "", "a", "$10", "a0"},
        {"$0, a missing group, a lone $ stay", "(a)", "", "a", "$0 $5 $x $", "$0 $5 $x $"},
        {"group outside the match is empty", "(a)|(b)", "", "b", "[$1]", "[]"},
        {"IgnoreCase on Cyrillic", u("привет"), "i", u("ПРИВЕТ мир"), "X", u("X мир")},
        {"IgnoreCase on a Cyrillic range", u("[а-я]+"), "ig", u("ЖУК и жук"), "-", "- - -"},
        {"case matters without IgnoreCase", u("привет"), "", u("ПРИВЕТ"), "X", u("ПРИВЕТ")},
        {"\\u escape", "\\u0416", "g", u("ЖаЖ"), "zh", u("zhаzh")},
        {"\\u escape in a class", "[\\u0410-\\u042F]+", "g", u("ЖУК жук"), "X", u("X жук")},
        {"\\u without four hex digits is u", "\\uz", "", "uz", "X", "X"},
        {". takes \\r but not \\n", "a.b", "g", "a\nb a\rb", "X", "a\nb X"},
        {"\\w stays ASCII", "\\w+", "g", u("ab жук"), "X", u("X жук")},
        {"$ alone is the end of the text only", "x$", "", "x\n", "X", "x\n"},
        {"^ $ without MultiLine", "^\\w+$", "", "one\ntwo", "X", "one\ntwo"},
        {"MultiLine lines end before \\r\\n", "^\\w+$", "gm", "one\r\ntwo\nthree", "<$&>", "<one>\r\n<two>\n<three>"},
        {"MultiLine ^ also matches between \\r and \\n", "^", "gm", "a\r\nb", "> ", "> a\r> \n> b"},
        {"empty matches step one character", "x*", "g", "abc", "-", "-a-b-c-"},
        {"the block idiom cuts block by block", "<p>((.*?|\\n)*)</p>", "g", "<p>one\r\nline</p>\r\n<p>two</p>", "[$1]",
         "[one\r\nline]\r\n[two]"},
        {"non-capturing block idiom", "<SPAN id=annotation>((?:.*?|\\n)*)<\\/SPAN>", "ig",
         "<SPAN id=annotation>a\nb</SPAN>, <span id=annotation>c</span>", "$1", "a\nb, c"},
        {"block idiom removes blocks", "<STYLE>(.*?|\\n)*</STYLE>", "ig", "x<style>a{}\n</style>y<STYLE></STYLE>z", "",
         "xyz"},
        {"block idiom without an end mark", "<p>((.*?|\\n)*)</p>", "g", "<p>a\nb", "X", "<p>a\nb"},
        {"(.|\\n)* loops", "<b>(.|\\n)*?</b>", "g", "<b>1\n</b><b>2</b>", "[$1]", "[\n][2]"},
        {"unpaired surrogate in the text", "b", "g", QString("a") + QChar(0xD800) + "b", "X",
         QString("a") + QChar(0xD800) + "X"},
        {"a pair, then a lone low surrogate", "b", "g", u("\xF0\x9F\x98\x80") + QChar(0xDC00) + "b", "X",
         u("\xF0\x9F\x98\x80") + QChar(0xDC00) + "X"},
    };
    for (const ReplaceCase &c : cases) {
        const RegExp re = makeRegExp(c.pattern, c.flags);
        EXPECT_TRUE(re.IsValid()) << c.what << ": " << re.ErrorText().toStdString();
        EXPECT_EQ(re.Replace(c.text, c.replacement), c.expected) << c.what;
        // Test must be true when Replace changed the text, and for every empty replacement. Every
        // row whose expected equals its text is one with no match.
        EXPECT_EQ(re.Test(c.text), c.expected != c.text || c.replacement == "") << c.what;
    }
}

TEST(RegExp, ExecuteGivesValueIndexLengthAndSubMatches)
{
    // Three groups. The third, (x), is unset in both matches, so it shows up as "".
    RegExp re("(\\d)(\\d*)|(x)");
    re.Global = true;
    // FirstIndex counts UTF-16 code units: "жж" is two, so "12" starts at 2 and "345" at 6.
    const QList<RegExpMatch> matches = re.Execute(u("жж12cd345"));
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].Value, "12");
    EXPECT_EQ(matches[0].FirstIndex, 2);
    EXPECT_EQ(matches[0].Length, 2);
    EXPECT_EQ(matches[0].SubMatches, (QStringList {"1", "2", ""}));
    EXPECT_EQ(matches[1].Value, "345");
    EXPECT_EQ(matches[1].FirstIndex, 6);
    EXPECT_EQ(matches[1].Length, 3);

    re.Global = false;
    // With Global off, only the first of the three matches comes back.
    EXPECT_EQ(values(re.Execute("1 2 3")), QStringList {"1"});
    EXPECT_TRUE(re.Execute("none").isEmpty());

    // Changing the members recompiles.
    re.Pattern = u("ёж");
    re.IgnoreCase = true;
    EXPECT_EQ(values(re.Execute(u("ЁЖ"))), QStringList {u("ЁЖ")});
    // Compiled patterns are kept for the process: one met before with other flags is not taken for it.
    EXPECT_TRUE(RegExp(u("ёж")).Execute(u("ЁЖ")).isEmpty());
    // MultiLine is part of the key too: "^b" finds the "b" after "\n" only with it.
    EXPECT_EQ(values(RegExp("^b", false, true, true).Execute("a\nb")), QStringList {"b"});
    EXPECT_TRUE(RegExp("^b", false, true, false).Execute("a\nb").isEmpty());
}

TEST(RegExp, RejectedPatternIsReportedAndLeavesTextAlone)
{
    // An unclosed group, a leading quantifier, reversed bounds, a reversed range, a trailing
    // backslash, and a loop idiom with a quantifier on top, which is left as written.
    for (const char *pattern : {"(abc", "*a", "a{2,1}", "[z-a]", "abc\\", "<p>(.*?|\\n)**"}) {
        RegExp re(pattern);
        re.Global = true;
        EXPECT_FALSE(re.IsValid()) << pattern;
        EXPECT_FALSE(re.ErrorText().isEmpty()) << pattern;
        EXPECT_FALSE(re.Test("abc (abc *a")) << pattern;
        EXPECT_TRUE(re.Execute("abc (abc *a").isEmpty()) << pattern;
        // Replace hands back its input unchanged.
        EXPECT_EQ(re.Replace("abc (abc *a", ""), "abc (abc *a") << pattern;
    }
    // Assigning a valid Pattern after a rejected one compiles again, and the rejection's message
    // goes away with it.
    RegExp fixed("(abc");
    fixed.Pattern = "(abc)";
    EXPECT_TRUE(fixed.IsValid());
    EXPECT_TRUE(fixed.ErrorText().isEmpty());
}

// The loop idioms are compiled as single-character repeats; they must match
// exactly what PCRE makes of the loops as written.
TEST(RegExp, LoopIdiomsMatchWhatTheLoopsMatch)
{
    const struct
    {
        const char *idiom;
        const char *asWritten; // the same loop with VBScript's "." spelt out, which is left alone
    } idioms[] = {
        {"<p>((.*?|\\n)*)</p>", "<p>(([^\\n]*?|\\n)*)</p>"},   {"<p>((?:.*?|\\n)*)</p>", "<p>((?:[^\\n]*?|\\n)*)</p>"},
        {"<p>(.|\\n)*</p>", "<p>([^\\n]|\\n)*</p>"},           {"<p>(.|\\n)*?</p>", "<p>([^\\n]|\\n)*?</p>"},
        {"<p>(?:.|\\n)*?(</p>)", "<p>(?:[^\\n]|\\n)*?(</p>)"}, {"<p>(?:.|\\n)*(</p>)", "<p>(?:[^\\n]|\\n)*(</p>)"},
    };
    // The texts cover an empty body, a "\n" body, "\r\n" inside, a stray second "</p>", two
    // blocks, no closing tag, and a nested opening tag.
    const char *texts[] = {"<p>a</p>",
                           "<p></p>",
                           "<p>\n</p>",
                           "<p>a\r\nb</p>x</p>",
                           "<p>a</p><p>b</p>",
                           "<p>no end\n",
                           "x<p>a\n\n</p>\n</p>y",
                           "<p><p>a</p>"};
    for (const auto &idiom : idioms) {
        const RegExp re(idiom.idiom, false, true);
        // QRegularExpression runs the loop as written, and its global matches become the expected
        // RegExpMatch list.
        const QRegularExpression reference(idiom.asWritten);
        for (const char *text : texts) {
            QList<RegExpMatch> expected;
            auto it = reference.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                RegExpMatch r;
                r.Value = m.captured(0);
                r.FirstIndex = int(m.capturedStart(0));
                // An unset group gives an empty string here too, as it does in SubMatches.
                for (int g = 1; g <= reference.captureCount(); ++g)
                    r.SubMatches << m.captured(g);
                expected << r;
            }
            const QList<RegExpMatch> actual = re.Execute(text);
            // This is an ASSERT, so a size mismatch stops the test before the loop indexes past
            // either list.
            ASSERT_EQ(actual.size(), expected.size()) << idiom.idiom << " on " << text;
            for (int i = 0; i < actual.size(); ++i) {
                EXPECT_EQ(actual[i].Value, expected[i].Value) << idiom.idiom << " on " << text;
                EXPECT_EQ(actual[i].FirstIndex, expected[i].FirstIndex) << idiom.idiom << " on " << text;
                EXPECT_EQ(actual[i].SubMatches, expected[i].SubMatches) << idiom.idiom << " on " << text;
            }
        }
    }
}

TEST(RegExp, BlockIdiomCutsLongMultiLineBlocks)
{
    QString block;
    // Lines ending in "\r\n" are repeated until the block reaches 200 K code units. That is long
    // enough that the loop, run as a group, would exhaust the engine's stack.
    while (block.size() < 200 * 1024)
        block += u("строка текста, которая тянется и тянется\r\n");
    const QString text = "<p>" + block + "</p>\r\n<p>" + block + "</p>";

    const RegExp re("<p>((.*?|\\n)*)</p>", true, true);
    const QList<RegExpMatch> matches = re.Execute(text);
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].FirstIndex, 0);
    EXPECT_EQ(matches[0].SubMatches.at(0), block);
    // The second match starts after 3 units for "<p>", the block, and 6 units for "</p>\r\n".
    EXPECT_EQ(matches[1].FirstIndex, block.size() + 9);
    EXPECT_EQ(matches[1].SubMatches.at(0), block);
    EXPECT_EQ(re.Replace(text, "$1"), block + "\r\n" + block);

    // The per-character idiom, without IgnoreCase, must also get through both long blocks.
    const RegExp perCharacter("<p>(.|\\n)*?</p>", false, true);
    EXPECT_EQ(perCharacter.Execute(text).size(), 2);
}

// A search ends in one of four ways, and the three failures leave the text alone.
TEST(RegExp, OutcomesOfCatastrophicPatterns)
{
    // Runs of x, each broken off by a z: at every start position "(x|xx)+y"
    // backtracks through all ways of splitting the rest of the run.
    QString runs;
    // Runs of 24 "x", each ended by "z", repeated past 58000 code units, then a final "y" so the
    // pattern's tail exists.
    while (runs.size() < 58000)
        runs += QString(24, u'x') + "z";
    runs += "y";
    const struct
    {
        const char *what;
        QString pattern;
        QString text;
        int timeLimitMs;
        RegExpStatus status;
        bool found;
    } cases[] = {
        {"match", "(x|xx)+y", "zxxxy", RegExp::DefaultTimeLimitMs, RegExpStatus::Done, true},
        {"no match over a long text", "(x|xx)+y", QString(58000, u'x'), RegExp::DefaultTimeLimitMs,
         RegExpStatus::Done, false},
        {"rejected pattern", "(x|xx+y", "xy", RegExp::DefaultTimeLimitMs, RegExpStatus::Rejected, false},
        // The first start position exhausts the match limit before the "xy" at the end is reached.
        {"match limit", "(x+x+)+y", QString(38, u'x') + "zxy", RegExp::DefaultTimeLimitMs, RegExpStatus::GivenUp,
         false},
        {"stack limit", "(x|y)*\\d", QString(1000000, u'x'), RegExp::DefaultTimeLimitMs, RegExpStatus::GivenUp,
         false},
        {"time limit", "(x|xx)+y", runs, 50, RegExpStatus::TimedOut, false},
    };
    for (const auto &c : cases) {
        // Global is on, so Execute and Replace try every start position.
        RegExp re(c.pattern, false, true);
        re.TimeLimitMs = c.timeLimitMs;
        // Test, Execute and Replace each record their own outcome. Status is checked after the
        // first and after the last.
        EXPECT_EQ(re.Test(c.text), c.found) << c.what;
        EXPECT_EQ(re.Status(), c.status) << c.what;
        EXPECT_EQ(re.ErrorText().isEmpty(), c.status == RegExpStatus::Done) << c.what << ": " << re.ErrorText().toStdString();
        EXPECT_EQ(re.Execute(c.text).size(), c.found ? 1 : 0) << c.what;
        // Replace changes the text exactly when a match is found. Any failed search returns the
        // text as it was.
        EXPECT_EQ(re.Replace(c.text, "#") == c.text, !c.found) << c.what;
        EXPECT_EQ(re.Status(), c.status) << c.what;
        // The next search reports its own outcome.
        if (c.status != RegExpStatus::Rejected) {
            // "xxy1" matches each pattern that compiles here, and that successful search
            // overwrites the earlier failure.
            EXPECT_TRUE(re.Test("xxy1")) << c.what;
            EXPECT_EQ(re.Status(), RegExpStatus::Done) << c.what;
            EXPECT_TRUE(re.ErrorText().isEmpty()) << c.what;
        }
    }
}

// A search looks at start positions window by window; matches next to a window's
// edge, and lookbehinds and surrogate pairs across it, come out as from one call.
TEST(RegExp, WindowEdgesLoseNothing)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    // A plain match, a lookbehind whose "a" may lie before the match's window, an alternative that
    // is a surrogate pair, and a lazy stretch reaching far ahead.
    for (const char *pattern : {"ab", "(?<=a)b", "b|" "\xF0\x9F\x98\x80", "a[\\s\\S]{0,3000}?c"}) {
        const QRegularExpression reference(QString::fromUtf8(pattern));
        // The fillers move the matches through two small ranges of offsets, one code unit at a
        // time.
        for (int filler : {1020, 1021, 1022, 1023, 1024, 2045, 2046, 2047}) {
            // Here "a[\s\S]{0,3000}?c" can match only from the second "a". From it to "c" are 2502
            // characters (b, the pair, 2500 dots), while from the first "a" there are at least
            // 3528.
            const QString text = QString(filler, u'.') + "ab" + pair + "b.." + QString(filler, u'-') + "ab" + pair
                + QString(2500, u'.') + "c";
            // The expected match starts come from QRegularExpression, running one global match
            // over the whole text.
            QList<qsizetype> expected;
            for (auto it = reference.globalMatch(text); it.hasNext();)
                expected << it.next().capturedStart(0);
            QList<qsizetype> actual;
            for (const RegExpMatch &m : RegExp(QString::fromUtf8(pattern), false, true).Execute(text))
                actual << m.FirstIndex;
            EXPECT_EQ(actual, expected) << pattern << " after " << filler;
        }
    }
}
