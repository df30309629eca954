#include "quillery/import/ReplaceEvery.h"

#include <gtest/gtest.h>

TEST(ReplaceEveryOf, OnePassOverAllRules)
{
    const struct
    {
        const char *text;
        QList<TextReplacement> rules;
        const char *expected;
    } cases[] = {
        // Whole tags: the same text as one ReplaceEvery per rule.
        {"<p>a</p><cite>b</cite><p>", {{"<p>", "<DIV>"}, {"</p>", "</DIV>"}, {"<cite>", "<SPAN>"}, {"</cite>", ""}},
         "<DIV>a</DIV><SPAN>b<DIV>"},
        // Where two rules start at one place the earlier wins.
        {"<p><poem>", {{"<p", "[P]"}, {"<p>", "[para]"}}, "[P]>[P]oem>"},
        // What a rule puts in is not read again.
        {"ab", {{"a", "b"}, {"b", "c"}}, "bc"},
        {"no tags here", {{"<p>", "<DIV>"}}, "no tags here"},
        {"", {{"<p>", "<DIV>"}}, ""},
        {"ends with <BR>", {{"<BR>", "<BR>\r\n"}}, "ends with <BR>\r\n"},
        {"&laquo;слово&raquo;, «ещё»", {{"&laquo;", "«"}, {"&raquo;", "»"}, {"«", "<<"}}, "«слово», <<ещё»"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        ReplaceEveryOf(text, c.rules);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(ReplaceEvery, LongerReplacementsInALongText)
{
    QString text = QStringLiteral("<p>x</p>").repeated(5000);
    ReplaceEvery(text, QStringLiteral("<p>"), QStringLiteral("<DIV align=justify>"));
    EXPECT_EQ(text, QStringLiteral("<DIV align=justify>x</p>").repeated(5000));
}
