#include "HtmlTextReaders.h"
#include "HtmlTextRewriters.h"

#include <gtest/gtest.h>

TEST(GetAttributeValue, ValueForms)
{
    const std::tuple<const char *, const char *, bool, const char *> cases[] = {
        {"<IMG src=\"my%20picture.jpg\" width=120px>", "src", false, "my picture.jpg"},
        {"<IMG src=\"a.jpg\" width=120px>", "width", false, "120"},
        {"<IMG src=\"a.jpg\" WIDTH=50%>", "width", false, "50"},
        {"<IMG src='a b.png'>", "SRC", false, "a b.png"},
        {"<IMG SRC='a.png'>", "src", true, ""},
        {"<A href=\"file:///home/me/book.htm#ch2\">", "href", false, "ch2"},
        {"<A href=\"#note5\">", "href", false, "note5"},
        {"<A href=\"file:///home/me/book.htm\">", "href", false, "/home/me/book.htm"},
        {"<SPAN style='FONT-SIZE: 12pt; COLOR: red'>", "FONT-SIZE", false, "12pt"},
        {"<SPAN style='FONT-SIZE:12pt'>", "FONT-SIZE", false, ""},
        {"<DIV id=\"title\">", "id=", false, "\"title\""},
        {"<DIV id=title>", "id=", false, ""},
        {"src=\"a.jpg\"", "src", false, ""},
        {"<IMG src=\"a.jpg>", "src", false, ""},
        {"<IMG alt=x>", "src", false, ""},
        {"<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">", "charset", false,
         "windows-1251"},
    };
    for (const auto &[tag, name, matchCase, expected] : cases)
        EXPECT_EQ(GetAttributeValue(tag, name, matchCase), expected) << tag << " " << name;
}

TEST(GetElementContent, FindsBalancesAndStrips)
{
    const QString text = QStringLiteral("x<DIV a><DIV>in</DIV>&nbsp;out</DIV>y");
    int position = 0;
    int end = 0;
    QString element;
    QString plain;
    GetElementContent(text, "<DIV", "</DIV>", position, end, element, plain, true, true, true, true, false);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(element, "<DIV a><DIV>in</DIV>&nbsp;out</DIV>");
    EXPECT_EQ(end, text.size() - 1);
    EXPECT_EQ(plain, "in out");

    position = 0;
    GetElementContent(text, "<div", "</div>", position, end, element, plain, false, false, false, false, false);
    EXPECT_EQ(element, "<DIV a><DIV>in</DIV>");
    EXPECT_TRUE(plain.isEmpty());

    position = 0;
    GetElementContent(text, "<P", "</P>", position, end, element, plain, true, true, false, false, false);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(element.isEmpty());

    position = 0;
    GetElementContent(text, "<DIV", "</SPAN>", position, end, element, plain, true, true, false, false, false);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(element.isEmpty());
}

TEST(RemoveNestedElements, BalancedElementsAndFallback)
{
    const std::tuple<const char *, int, bool, const char *> cases[] = {
        {"a<F><F>x</F>y</F>b<F>z</F>c", 500, false, "abc"},
        {"a<F><F>x</F>y</F>b<F>z</F>c", 1, true, "ab<F>z</F>c"},
        {"a<F><F>x</F>y</F>b<F>z</F>c", 1, false, "abc"},
        // an unclosed element falls back to the plain removal
        {"a<F>x</F>b<F>y", 500, false, "ab<F>y"},
    };
    for (const auto &[input, maxCount, noFallback, expected] : cases) {
        QString text = input;
        RemoveNestedElements(text, "<F>", "</F>", true, maxCount, 200, noFallback);
        EXPECT_EQ(text, expected) << input << " " << maxCount;
    }
    // nesting deeper than allowed falls back to the plain removal
    QString deep = QStringLiteral("<F><F><F>x</F></F></F>y");
    RemoveNestedElements(deep, "<f>", "</f>", false, 500, 1, false);
    EXPECT_EQ(deep, "y");
}
