#include "quillery/text/ReplaceEvery.h"

#include <gtest/gtest.h>

TEST(ReplaceEveryOf, OnePassOverAllRules)
{
    const struct
    {
        const char *text;
        QList<TextReplacement> rules;
        const char *expected;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
    } cases[] = {
        // Whole tags: the same text as one ReplaceEvery per rule.
        {"<p>a</p><cite>b</cite><p>", {{"<p>", "<DIV>"}, {"</p>", "</DIV>"}, {"<cite>", "<SPAN>"}, {"</cite>", ""}},
         "<DIV>a</DIV><SPAN>b<DIV>"},
        // Where two rules start at one place the earlier wins.
        {"<p><poem>", {{"<p", "[P]"}, {"<p>", "[para]"}}, "[P]>[P]oem>"},
        // What a rule puts in is not read again.
        {"ab", {{"a", "b"}, {"b", "c"}}, "bc"},
        {"no tags here", {{"<p>", "<DIV>"}}, "no tags here"},
        // A null replacement has no buffer to copy from.
        {"a</cite>b", {{"</cite>", QString()}}, "ab"},
        {"", {{"<p>", "<DIV>"}}, ""},
        {"ends with <BR>", {{"<BR>", "<BR>\r\n"}}, "ends with <BR>\r\n"},
        {"&laquo;слово&raquo;, «ещё»", {{"&laquo;", "«"}, {"&raquo;", "»"}, {"«", "<<"}}, "«слово», <<ещё»"},
        // Growth first and shrinking later, then the reverse, rewritten within one buffer.
        {"<p>a<p>b</p>c</p>d</p>", {{"<p>", "<DIV align=justify>"}, {"</p>", ""}}, "<DIV align=justify>a<DIV align=justify>bcd"},
        {"</p>a</p>b</p><p>c<p>", {{"<p>", "<DIV align=justify>"}, {"</p>", ""}}, "ab<DIV align=justify>c<DIV align=justify>"},
        // Ignoring case: any letter case matches, a rule starting with a letter too.
        {"<Html><BODY>a</body>Body</hTmL>", {{"<HTML>", ""}, {"</HTML>", ""}, {"body", "b"}}, "<b>a</b>b",
         Qt::CaseInsensitive},
        {"<Html>", {{"<HTML>", ""}}, "<Html>"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        ReplaceEveryOf(text, c.rules, c.cs);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(ReplaceEvery, LongerReplacementsInALongText)
{
    QString text = QStringLiteral("<p>x</p>").repeated(5000);
    ReplaceEvery(text, QStringLiteral("<p>"), QStringLiteral("<DIV align=justify>"));
    EXPECT_EQ(text, QStringLiteral("<DIV align=justify>x</p>").repeated(5000));
}

TEST(ApplyTextEdits, EditsInTextOrderLeaveSharedCopiesAlone)
{
    const QString original = QStringLiteral("0123456789");
    const struct
    {
        QList<TextEdit> edits;
        const char *expected;
    } cases[] = {
        {{{0, 0, "head:"}}, "head:0123456789"},
        {{{0, 3, ""}, {5, 1, "five and more"}, {9, 1, "!"}}, "34five and more678!"},
        {{{2, 1, "two and more"}, {4, 6, ""}}, "01two and more3"},
        {{{10, 0, " end"}}, "0123456789 end"},
        {{}, "0123456789"},
    };
    for (const auto &c : cases) {
        QString text = original;
        ApplyTextEdits(text, c.edits);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(original, QStringLiteral("0123456789"));
}
