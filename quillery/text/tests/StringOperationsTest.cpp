/*
 * Tests the string helpers: the regular-expression wrappers and how they report a refused or
 * abandoned search, removing and extracting text between markers, counting and searching with and
 * without case, splitting, number parsing with a decimal comma, code lists, random identifiers,
 * table-tag removal and the readers that take a nested element from an open file. Most tests run a
 * table of cases through a loop and tag each failure with its input. The NestedReaders fixture
 * holds one text both as a QString and as the bytes a QBuffer reads, and must be opened before
 * each reader call.
 */
#include "quillery/text/StringOperations.h"

#include "platform/codepage/CodePage.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(RegExpWrappers, ReplaceCountAndTest)
{
    // Preset to -1 so the check proves the count was written and not left over.
    int count = -1;
    // Each run of digits is one match, so "1" and "22" give two replacements.
    EXPECT_EQ(RegExpReplace("a1b22", "[0-9]+", "#", false, true, &count), "a#b#");
    EXPECT_EQ(count, 2);
    // $1 brings back the first group; with the fourth argument false, "title:" matches "Title:".
    EXPECT_EQ(RegExpReplace("Title: War", "title: (\\w+)", "<SPAN id=title>$1</SPAN>", false),
              "<SPAN id=title>War</SPAN>");
    // The same pattern with matching case on finds nothing and the text comes back as it was.
    EXPECT_EQ(RegExpReplace("Title: War", "title: (\\w+)", "x", true), "Title: War");
    EXPECT_EQ(RegExpReplace("a\r\nb", "^b", "B", true), "a\r\nb");
    // With the seventh argument true, ^ also matches right after the CRLF, so only the second
    // line's b changes.
    EXPECT_EQ(RegExpReplace("a\r\nb", "^b", "B", true, false, nullptr, true), "a\r\nB");
    // RegExpMatchCount takes the pattern first and the text second; RegExpTest takes the text
    // first, as RegExpReplace does.
    EXPECT_EQ(RegExpMatchCount("о", "ОоО", false), 3);
    EXPECT_EQ(RegExpMatchCount("о", "ОоО", true), 1);
    // Case folding covers Cyrillic letters as well.
    EXPECT_TRUE(RegExpTest("Книга", "КНИГА", false));
    EXPECT_FALSE(RegExpTest("Книга", "КНИГА", true));
}

// A pattern the engine rejects (a user's rule in the book cleaner) must never wipe the text.
TEST(RegExpWrappers, RejectedPatternLeavesTextAndCountsZero)
{
    // Each call below gets a pattern the engine refuses: an unclosed group, a reversed range or a
    // lone parenthesis.
    const QString book = "<DIV>whole book</DIV>";
    // Starts at 7 so the check shows a refused pattern sets the count to zero rather than leaving
    // it.
    int count = 7;
    EXPECT_EQ(RegExpReplace(book, "(unclosed", "", false, true, &count), book);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(RegExpMatchCount("[z-a]", book, false), 0);
    EXPECT_FALSE(RegExpTest(book, "(", false));
    QString text = book;
    // EscapeTagsInRegExpMatches returns the text it works on; here that is the book unchanged.
    EXPECT_EQ(EscapeTagsInRegExpMatches(text, "(", false), book);
    text = "x</HEAD>y";
    // Only the start marker is the bad pattern; the plain end marker must not be removed on its
    // own either.
    RemoveEnclosedText(text, "(", "</HEAD>", false);
    EXPECT_EQ(text, "x</HEAD>y");
    RemoveTableTags(text, false);
    EXPECT_EQ(text, "x</HEAD>y");
}

// The wrappers tell a caller that asks how the search ended; a search given up
// at the engine's limits leaves the text as a rejected pattern does.
TEST(RegExpWrappers, PassTheOutcomeOn)
{
    // The first start position exhausts the engine's match limit.
    const QString catastrophic = "(x+x+)+y";
    // No match exists: the only y follows a single x, while the group needs at least two x's
    // before it.
    const QString stuck = QString(38, u'x') + "z</HEAD>xy</HEAD>";
    const struct
    {
        QString pattern;
        QString text;
        RegExpStatus status;
    } cases[] = {
        {"x", "axb", RegExpStatus::Done},
        {"q", "axb", RegExpStatus::Done},
        {"(x", "axb", RegExpStatus::Rejected},
        {catastrophic, stuck, RegExpStatus::GivenUp},
    };
    for (const auto &c : cases) {
        // Each pattern is either plain text or has no match, so contains() predicts whether a
        // match exists: false for "(x" and for the backtracking pattern.
        const bool found = c.text.contains(c.pattern);
        const std::string what = c.pattern.toStdString();
        // TimedOut serves as a stale value that each wrapper must overwrite with the real outcome.
        RegExpStatus status = RegExpStatus::TimedOut;
        int count = -1;
        // Replacing with "#" leaves the text equal to its input exactly when nothing matched.
        EXPECT_EQ(RegExpReplace(c.text, c.pattern, "#", true, true, &count, false, &status) == c.text, !found) << what;
        EXPECT_EQ(status, c.status) << what;
        EXPECT_EQ(count, found ? 1 : 0) << what;
        // Reset before every wrapper so each one is checked for writing the status itself.
        status = RegExpStatus::TimedOut;
        EXPECT_EQ(RegExpMatchCount(c.pattern, c.text, true, &status), found ? 1 : 0) << what;
        EXPECT_EQ(status, c.status) << what;
        status = RegExpStatus::TimedOut;
        EXPECT_EQ(RegExpTest(c.text, c.pattern, true, &status), found) << what;
        EXPECT_EQ(status, c.status) << what;
        status = RegExpStatus::TimedOut;
        QString text = c.text;
        // Only the status is checked here; the rewriting has its own test below.
        EscapeTagsInRegExpMatches(text, c.pattern, true, &status);
        EXPECT_EQ(status, c.status) << what;
    }
    // Its end markers are swapped for a mark before the search; they come back.
    QString text = stuck;
    RemoveEnclosedText(text, catastrophic, "</HEAD>", true);
    EXPECT_EQ(text, stuck);
}

TEST(RegExpWrappers, EscapeTagsInMatchesRewritesEveryOccurrence)
{
    QString text = "<b>x</b> and <b>x</b> again";
    // Only the angle brackets are escaped; the text between the tags is kept.
    EXPECT_EQ(EscapeTagsInRegExpMatches(text, "<b>x</b>", true), "&lt;b&gt;x&lt;/b&gt; and &lt;b&gt;x&lt;/b&gt; again");
    EXPECT_EQ(text, "&lt;b&gt;x&lt;/b&gt; and &lt;b&gt;x&lt;/b&gt; again");
}

TEST(EnclosedText, RemoveAndGet)
{
    struct Case
    {
        QString text, start, end;
        bool matchCase;
        QString expected;
    } cases[] = {
        {"x<HEAD a>y</HEAD>z</HEAD>w", "<HEAD", "</HEAD>", false, "xzw"}, // the stray end tag goes too
        {"x<head>y</HEAD>z", "<HEAD", "</HEAD>", false, "xz"},
        {"x<head>y</HEAD>z", "<HEAD", "</HEAD>", true, "x<head>yz"},
        {"a[b]c[d]e", "\\[", "]", false, "ace"}, // one-character end marker, start marker is pattern text
        {"a<!--1-->b<!--2-->c", "<!--", "-->", true, "abc"},
        {"a\x02"
         "b",
         "<X", "</X>", true, "ab"}, // a stray mark character never survives
    };
    // Case three shows that with case on a lowercase start tag survives, though its end tag is
    // removed; case four shows the start marker is pattern text and needs its bracket escaped.
    for (const Case &c : cases) {
        QString text = c.text;
        RemoveEnclosedText(text, c.start, c.end, c.matchCase);
        EXPECT_EQ(text, c.expected) << c.text.toStdString();
    }
    // The result runs from the first start marker through the end marker, both included, and is
    // empty when either is missing; without case the markers match either case and the text keeps
    // its own case.
    EXPECT_EQ(GetEnclosedText("ab<x>cd</x>e", "<x>", "</x>", true), "<x>cd</x>");
    EXPECT_EQ(GetEnclosedText("ab<x>cd</X>e", "<X>", "</x>", false), "<x>cd</X>");
    EXPECT_EQ(GetEnclosedText("ab<x>cd", "<x>", "</x>", true), "");
    EXPECT_EQ(GetEnclosedText("ab</x>", "<x>", "</x>", true), "");
}

TEST(Counting, CountersAgreeAndDoNotOverlap)
{
    struct Case
    {
        QString text, sub;
        bool matchCase;
        int expected;
    } cases[] = {
        {"aAa", "a", false, 3}, {"aAa", "a", true, 2}, {"aaaa", "aa", true, 2},         {"aaa", "aa", true, 1},
        {"abc", "", true, 0},   {"", "a", true, 0},    {"ЁЛКА ёлка", "ёлка", false, 2},
    };
    // The three counters must agree on every case; matches do not overlap, so "aaaa" holds "aa"
    // twice and "aaa" once, and an empty needle counts zero.
    for (const Case &c : cases) {
        EXPECT_EQ(CountOccurrences(c.text, c.sub, c.matchCase), c.expected) << c.text.toStdString();
        EXPECT_EQ(CountOccurrencesVar(c.text, c.sub, c.matchCase), c.expected);
        EXPECT_EQ(CountOccurrencesByInStr(c.text, c.sub, c.matchCase), c.expected);
    }
    // A fourth argument of 1 leaves fewer than two matches, and a last argument of 1 lets "AB"
    // count as "ab".
    EXPECT_TRUE(OccursAtLeast("abab", "ab", 2, 0, 0));
    EXPECT_FALSE(OccursAtLeast("abab", "ab", 3, 0, 0));
    EXPECT_FALSE(OccursAtLeast("abab", "ab", 2, 1, 0));
    EXPECT_TRUE(OccursAtLeast("ABab", "ab", 2, 0, 1));
    EXPECT_FALSE(OccursAtLeast("ABab", "ab", 2, 0, 0));
}

// Found as QString::indexOf finds without case, whether the needle has a
// character without case to look for first or not.
TEST(Counting, IndexOfIgnoringCaseAgreesWithIndexOf)
{
    const struct
    {
        QString text;
        QString needle;
        qsizetype from;
    } cases[] = {
        {"aaa<span ID=lwsign>x<SPAN id=LWSIGN>", "<SPAN id=LWSIGN>", 0},
        {"aaa<span ID=lwsign>x<SPAN id=LWSIGN>", "<SPAN id=LWSIGN>", 4}, // the second, from past the first
        {"<<<SPAN id=LWSIG", "<SPAN id=LWSIGN>", 0}, // cut off at the end
        {"this FILE was", "This file", 0}, // the blank is looked for, the letters fold
        {"\u0442\u0435\u043A\u0441\u0442 \u0422\u0415\u041A\u0421\u0422 x", "\u0442\u0435\u043A\u0441\u0442 x", 0},
        {"abcABC", "cab", 0}, // letters only
        {"a.b", "A.B", 3}, // from the end
    };
    // Each case is checked against QString::indexOf with Qt::CaseInsensitive, including a start
    // equal to the text's size.
    for (const auto &c : cases) {
        EXPECT_EQ(IndexOfIgnoringCase(c.text, c.needle, c.from), c.text.indexOf(c.needle, c.from, Qt::CaseInsensitive))
            << c.text.toStdString() << " / " << c.needle.toStdString();
    }
}

TEST(Counting, ArraySearches)
{
    EXPECT_EQ(FindArrayItemInText("xyz abc", {"abc", "xyz"}, 0), 4); // array order wins, not text order
    EXPECT_EQ(FindArrayItemInText("xyz ABC", {"abc"}, 0), -1);
    EXPECT_EQ(FindArrayItemInText("xyz ABC", {"abc"}, 1), 4);
    // Preset to 42 so the check shows a miss leaves it untouched; a hit gives the first matching
    // position, 1, despite the duplicate.
    int index = 42;
    EXPECT_FALSE(ArrayIndexOf("d", {"a", "b"}, index));
    EXPECT_EQ(index, 42);
    EXPECT_TRUE(ArrayIndexOf("b", {"a", "b", "b"}, index));
    EXPECT_EQ(index, 1);
}

TEST(Splitting, ItemsAndWords)
{
    int count = -1;
    // 59 is the code of ';' and 124 of '|'. With trimming on, items are trimmed and those left
    // empty dropped; with it off only empty items go and " b " keeps its blanks.
    EXPECT_EQ(SplitNonEmpty("a;; b ;", 59, count, true), QStringList({"a", "b"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(SplitNonEmpty("a;; b ;", 59, count, false), QStringList({"a", " b "}));
    // A non-breaking space counts as a blank when trimming too, so every item goes and count is 0.
    EXPECT_EQ(SplitNonEmpty(QString(" ; \t;") + QChar(0xA0), 59, count, true), QStringList());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SplitNonEmpty("&nbsp;|x", 124, count, true), QStringList({"&nbsp;", "x"})); // "&nbsp;" is no blank here

    // Blanks, punctuation, CR, LF and tabs separate words. The third argument true also splits at
    // the hyphen and drops the lone dash; the fourth true splits only at blanks and keeps the
    // comma.
    EXPECT_EQ(SplitIntoWords("Hello,  world!\r\nnew\tline", count, false, false),
              QStringList({"Hello", "world", "new", "line"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(SplitIntoWords("well-known — fact", count, true, false), QStringList({"well", "known", "fact"}));
    EXPECT_EQ(SplitIntoWords("well-known, fact", count, false, true), QStringList({"well-known,", "fact"}));
    EXPECT_EQ(SplitIntoWords("", count, false, false), QStringList());
    EXPECT_EQ(count, 0);
}

TEST(Numbers, DecimalCommaBlanksAndRounding)
{
    struct Case
    {
        QString text;
        qint16 integer;
        float single;
        QString cleaned;
    } cases[] = {
        {" 1 234,6 ", 1235, 1234.6f, "1234.6"},
        {"2,5", 2, 2.5f, "2.5"}, // halves go to the even neighbour
        {"3.5px", 4, 3.5f, "3.5px"},
        {"-7", -7, -7.0f, "-7"},
        {"abc", 0, 0.0f, "abc"},
        {"40000", 0, 40000.0f, "40000"}, // does not fit 16 bits
        {"1e3", 1000, 1000.0f, "1e3"},
    };
    // TextToInteger works on its own copy, which must come back cleaned: blanks gone and a decimal
    // comma made a point. 1234.6 rounds to 1235 and 2.5 to 2, 40000 overflows qint16 and gives 0,
    // and in "3.5px" the trailing letters are ignored.
    for (const Case &c : cases) {
        QString a = c.text;
        QString b = c.text;
        EXPECT_EQ(TextToInteger(a), c.integer) << c.text.toStdString();
        EXPECT_FLOAT_EQ(TextToSingle(b), c.single) << c.text.toStdString();
        EXPECT_EQ(a, c.cleaned);
    }
    // Text of blanks alone gives 0 and, unlike " 1 234,6 ", is left as it was.
    QString blank = " \t ";
    EXPECT_EQ(TextToInteger(blank), 0);
    EXPECT_EQ(blank, " \t ");
}

TEST(Codes, AsciiCodesToText)
{
    struct Case
    {
        QString list;
        bool rangeCheck;
        QString text, status;
    } cases[] = {
        {"72 105", true, "Hi", "ok"},  {"72 105 ", true, "Hi", "ok"}, {"72  105", true, "", ""},
        {"72 300", true, "", ""},      {"72 300", false, "", ""},     {"72 x", false, "", ""},
        {"192 255", true, "Ая", "ok"},
    };
    // 32 is the code of the separating space. A trailing separator is accepted, but two in a row,
    // a code above 255 (with or without the range check) or a non-number give empty text and an
    // empty status; "stale" shows every call writes the status.
    for (const Case &c : cases) {
        QString status = "stale";
        EXPECT_EQ(AsciiCodesToText(c.list, 32, c.rangeCheck, status), c.text) << c.list.toStdString();
        EXPECT_EQ(status, c.status);
    }
}

TEST(Identifiers, RandomTextsUseTheirAlphabetAndDiffer)
{
    // The second argument adds uppercase letters to digits and lowercase letters.
    const QRegularExpression lowerOnly("^[0-9a-z]{12}$");
    const QRegularExpression withUpper("^[0-9a-zA-Z]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString s = RandomString(12, false);
        EXPECT_TRUE(lowerOnly.match(s).hasMatch()) << s.toStdString();
        EXPECT_TRUE(withUpper.match(RandomString(12, true)).hasMatch());
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 200); // drawn back to back, names never repeat
    // A length of zero or less still yields one character.
    EXPECT_EQ(RandomString(0, false).size(), 1);
    EXPECT_EQ(RandomDigitString(-3).size(), 1);
    for (int i = 0; i < 200; ++i) {
        const QString d = RandomDigitString(5);
        ASSERT_EQ(d.size(), 5);
        // Consecutive digits must differ, checked over 200 draws.
        for (int k = 1; k < d.size(); ++k)
            EXPECT_NE(d[k], d[k - 1]) << d.toStdString();
        EXPECT_TRUE(QRegularExpression("^[0-9]{5}$").match(d).hasMatch());
    }
}

TEST(Identifiers, GuidTextHasGroupsSixAndFour)
{
    // Seven groups of uppercase hex digits, 6+4+4+4+4+4+6 = 32 in all, joined by hyphens; two
    // calls must differ.
    const QString guid = NewGuidString();
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{6}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{6}$")
            .match(guid)
            .hasMatch())
        << guid.toStdString();
    EXPECT_NE(guid, NewGuidString());
}

TEST(Markup, TableTagsAndCapitalizedWords)
{
    QString text = "<TABLE border=1><tr><td>x</td></tr></TABLE>";
    // With the second argument false all table markup goes; with true the TABLE tags and their
    // attributes stay and only rows and cells go.
    RemoveTableTags(text, false);
    EXPECT_EQ(text, "x");
    text = "<TABLE border=1><tr><td>x</td></tr></TABLE>";
    RemoveTableTags(text, true);
    EXPECT_EQ(text, "<TABLE border=1>x</TABLE>");
    // Cells, captions and headers of the book's HTML: their words stay apart.
    text = "<DIV>before</DIV><TABLE><CAPTION>cap</CAPTION><TBODY><TR><TH>head</TH><TD>one</TD><TD><B>two</B></TD></TR>"
           "</TBODY></TABLE>tail";
    // A blank follows the caption, the header and each cell, the last one landing before "tail",
    // while inline tags inside cells stay.
    RemoveTableTags(text, false);
    EXPECT_EQ(text, "<DIV>before</DIV>cap head one <B>two</B> tail");

    EXPECT_EQ(CountCapitalizedWords("Hello world. New"), 2);
    EXPECT_EQ(CountCapitalizedWords("Привет мир Война"), 2);
    EXPECT_EQ(CountCapitalizedWords("a  b"), 1); // the empty word between two blanks counts
    EXPECT_EQ(CountCapitalizedWords("1 (x)"), 1);
    // Empty text has no words and gives 0.
    EXPECT_EQ(CountCapitalizedWords(""), 0);
}

// The readers take the element from the open file; positions are byte offsets.
class NestedReaders : public ::testing::Test
{
protected:
    // The QBuffer reads m_bytes without owning it, so m_bytes must stay alive for every read;
    // ASSERT_TRUE here stops only this helper, not the calling test.
    void open(const QString &text)
    {
        m_text = text;
        m_bytes = ByteTextToBytes(text);
        m_file.setBuffer(&m_bytes);
        ASSERT_TRUE(m_file.open(QIODevice::ReadOnly));
    }
    QString m_text;
    QByteArray m_bytes;
    QBuffer m_file;
};

TEST_F(NestedReaders, Fb2ReaderBalancesNestedElements)
{
    open("<SPAN a><SPAN b>x</SPAN></SPAN>tail");
    int end = 0;
    QString element;
    ReadNestedElement_Fb2(m_file, 0, end, element, m_text, "<SPAN", "</SPAN>");
    EXPECT_EQ(element, "<SPAN a><SPAN b>x</SPAN></SPAN>");
    // end is where the outer closing tag starts: 8+8+1+7 = 24; from 8, the inner element's closing
    // tag starts at 8+8+1 = 17.
    EXPECT_EQ(end, 24);

    ReadNestedElement_Fb2(m_file, 8, end, element, m_text, "<SPAN", "</SPAN>");
    EXPECT_EQ(element, "<SPAN b>x</SPAN>");
    EXPECT_EQ(end, 17);
}

TEST_F(NestedReaders, Fb2ReaderFallbacks)
{
    open("<SPAN a><SPAN b>текст</SPAN> rest ");
    int end = 0;
    QString element = "old";
    ReadNestedElement_Fb2(m_file, 0, end, element, m_text, "<SPAN", "</SPAN>");
    // Tags are stripped, the trailing blank trimmed and the text wrapped in a paragraph; end
    // becomes m_text.size() - 1.
    EXPECT_EQ(element, "<p>текст rest</p>"); // end tags ran out inside the nesting
    EXPECT_EQ(end, m_text.size() - 1);

    // Closed first so the buffer can be pointed at new bytes and opened again.
    m_file.close();
    open("<SPAN a>no end");
    ReadNestedElement_Fb2(m_file, 0, end, element, m_text, "<SPAN", "</SPAN>");
    // With no end tag at all, element is emptied (it held "old") and end becomes -1.
    EXPECT_EQ(element, "");
    EXPECT_EQ(end, -1);
}

TEST_F(NestedReaders, WordReadersGivePlainTextWhenUnbalanced)
{
    open("<SPAN a><SPAN b>a&nbsp;&lt;b&gt;  c</SPAN>");
    int end = 0;
    QString element;
    ReadNestedElement_Word(m_file, 0, end, element, m_text, "<SPAN", "</SPAN>");
    // &lt;b&gt; disappears as a tag would, &nbsp; turns into a blank, and the run of blanks
    // collapses to one.
    EXPECT_EQ(element, "a c");
    EXPECT_EQ(end, m_text.size() - 1);

    m_file.close();
    open("<SPAN a>one<SPAN b>two</SPAN></SPAN>tail");
    ReadNestedElement_Word(m_file, 0, end, element, m_text, "<SPAN", "</SPAN>");
    EXPECT_EQ(element, "<SPAN a>one<SPAN b>two</SPAN></SPAN>");
    end = 7; // the start tag's ">"
    QString content;
    // Reading from the start tag's last character, only what lies between the outer tags comes
    // back, and end moves to where the outer closing tag starts: 29.
    ReadNestedElementContent_Word(m_file, 0, end, content, m_text, "<SPAN", "</SPAN>");
    EXPECT_EQ(content, "one<SPAN b>two</SPAN>");
    EXPECT_EQ(end, 29);
}

} // namespace
