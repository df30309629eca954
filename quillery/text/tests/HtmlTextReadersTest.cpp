/*
 * Tests the readers that pull values out of HTML held as text: attribute and style values, a
 * balanced element's content and its plain text, the tag around a position, a delimited stretch,
 * and a series of elements whose ids share a prefix. Each test calls one reader on hand-made
 * markup and checks the value and, where reported, the positions and counts.
 */
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/UnicodeFunctions.h"

#include <gtest/gtest.h>

TEST(GetAttributeValue, ValueForms)
{
    // Quoted values decode %20 and lose px or %, and with match case SRC is not found as src. A
    // file URL gives its fragment, or its path when it has none. A style property needs a blank
    // after its colon. A name ending in = returns the quoted value with its quotes, but nothing
    // for an unquoted one. Input without a leading <, or with an unclosed quote, gives empty.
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
    // position receives the start index and end the index just past the element. Nested DIVs are
    // balanced, and the plain text drops tags and turns &nbsp; into a blank.
    GetElementContent(text, "<DIV", "</DIV>", position, end, element, plain, true, true, true, true, false);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(element, "<DIV a><DIV>in</DIV>&nbsp;out</DIV>");
    EXPECT_EQ(end, text.size() - 1);
    EXPECT_EQ(plain, "in out");

    position = 0;
    // With every flag off, the lower-case markers still match, the first closing tag ends the
    // element, and no plain text is made.
    GetElementContent(text, "<div", "</div>", position, end, element, plain, false, false, false, false, false);
    EXPECT_EQ(element, "<DIV a><DIV>in</DIV>");
    EXPECT_TRUE(plain.isEmpty());

    position = 0;
    GetElementContent(text, "<P", "</P>", position, end, element, plain, true, true, false, false, false);
    // A start marker that is absent gives -1 for both indexes and an empty element.
    EXPECT_EQ(position, -1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(element.isEmpty());

    position = 0;
    GetElementContent(text, "<DIV", "</SPAN>", position, end, element, plain, true, true, false, false, false);
    // A start found without its end keeps the start index but gives end -1.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(element.isEmpty());
}

TEST(RemoveNestedElements, BalancedElementsAndFallback)
{
    // With a count of 1 and no fallback, only the first outer element goes; letting the fallback
    // run removes the rest.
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
    // Match case off lets <f> find <F>, and three levels pass the depth limit of 1.
    RemoveNestedElements(deep, "<f>", "</f>", false, 500, 1, false);
    EXPECT_EQ(deep, "y");
}

TEST(GetAttributeValue, MoreValueForms)
{
    // An unquoted value ends before %20. For an id= name, a quoted value with an inner blank is
    // rejected while a lone blank is kept. Double quotes inside single quotes stay for value but
    // go for title. A line break may come before the attribute.
    const std::tuple<const char *, const char *, bool, const char *> cases[] = {
        {"<DIV style=\"FONT-WEIGHT: bold; COLOR: red\">", "COLOR", false, "red"},
        {"<DIV style=\"width: 50px\">", "width", false, "50"},
        {"<IMG width=\" 50px \" src=a.jpg>", "width", false, "50"},
        {"<IMG src=my%20picture.jpg>", "src", false, "my"},
        {"<A href=\"file:///home/me/a%20b.htm#note1\">", "HREF", false, "note1"},
        {"<DIV id=\" \">", "id=", false, "\" \""},
        {"<DIV id=\"a b\">", "id=", false, ""},
        {"<DIV align=>", "align", false, ""},
        {"<INPUT value='\"x\"'>", "value", false, "\"x\""},
        {"<INPUT title='\"x\"'>", "title", false, "x"},
        {"<DIV\r\n   align=center>", "align", false, "center"},
    };
    for (const auto &[tag, name, matchCase, expected] : cases)
        EXPECT_EQ(GetAttributeValue(tag, name, matchCase), expected) << tag << " " << name;
}

TEST(GetTagAtPosition, TagAroundAPosition)
{
    const QString text = QStringLiteral("ab<I>cd</I>e");
    // Inside a tag the reader gives that tag; on text between two tags it gives the span from the
    // earlier tag through the later one.
    EXPECT_EQ(GetTagAtPosition(text, 3), "<I>");
    EXPECT_EQ(GetTagAtPosition(text, 6), "<I>cd</I>"); // between two tags
    // Text with no tag on one side, and positions out of range, give empty.
    EXPECT_EQ(GetTagAtPosition(text, 0), "");
    EXPECT_EQ(GetTagAtPosition(text, -1), "");
    EXPECT_EQ(GetTagAtPosition(text, 11), "");
    EXPECT_EQ(GetTagAtPosition(text, 99), "");
}

TEST(GetDelimitedAt, MarkersAndCase)
{
    const QString text = QStringLiteral("x<b>1</b><B>2</B>");
    // With match case the lower-case pair is skipped; without it the first pair wins. From index 5
    // on, no lower-case start remains.
    EXPECT_EQ(GetDelimitedAt(text, "<B>", "</B>", 0, true), "<B>2</B>");
    EXPECT_EQ(GetDelimitedAt(text, "<B>", "</B>", 0, false), "<b>1</b>");
    EXPECT_EQ(GetDelimitedAt(text, "<b>", "</b>", 5, true), "");
    // The end marker may overlap the start marker from its second character on.
    EXPECT_EQ(GetDelimitedAt(QStringLiteral("aXXb"), "XX", "X", 0, true), "XX");
}

TEST(GetElementContent1, Utf8NoBreakSpace)
{
    const QString nbsp = Win1251Utf8Table.at(160);
    const QString text = "<P>a" + nbsp + "b</P>";
    int position = 0;
    int end = 0;
    QString element;
    QString plain;
    // GetElementContent1 reads the two-byte UTF-8 no-break space as one blank.
    GetElementContent1(text, "<P>", "</P>", position, end, element, plain, true, true, false, true, true);
    EXPECT_EQ(plain, "a b");
    GetElementContent(text, "<P>", "</P>", position, end, element, plain, true, true, false, true, true);
    EXPECT_EQ(plain, "a" + nbsp.left(1) + " b"); // only U+00A0, the second of the two bytes
}

TEST(CollectElementsById, SeriesOfFields)
{
    const QString text = QStringLiteral("<DIV id=genre1 value=sf>x</DIV>\r\n<SPAN id=genre2>a &lt;b&gt; "
                                        "<I>c</I>&amp;d</SPAN><P id=genre3>no end");
    int count = -1;
    QStringList list;
    // Ids with the genre prefix are read in order. When collecting inner text, the unclosed P is
    // not counted and escaped tags stay out of the result.
    CollectElementsById(text, "genre", count, "InnerText", false, list, true);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list, QStringList({"x", "a c d"}));

    // Reading an attribute counts the unclosed element as well.
    CollectElementsById(text, "genre", count, "value", true, list, true);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list.first(), "sf");

    CollectElementsById(text, "genre", count, "InnerText", false, list, false);
    EXPECT_EQ(count, 2);
    CollectElementsById(text, "author", count, "InnerText", false, list, true);
    // No match gives count 0 and a list with one empty string.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, QStringList({""}));

    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("<SPAN id=n%1>%1</SPAN>").arg(i);
    // Collection stops at MaxCollectedElements however many elements match.
    CollectElementsById(many, "n", count, "InnerText", false, list, true);
    EXPECT_EQ(count, MaxCollectedElements);
    EXPECT_EQ(list.size(), MaxCollectedElements);
    EXPECT_EQ(list.last(), "200");
}
