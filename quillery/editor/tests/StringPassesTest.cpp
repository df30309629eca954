// The editor's headless string passes: font-size keywords, inline-tag tidying
// and the DuredirBook text-author lines.
#include "quillery/editor/Fb2TextAuthor.h"
#include "quillery/editor/FontSizeWords.h"
#include "quillery/editor/InlineTagTidying.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <gtest/gtest.h>

TEST(FontSizeWords, KeywordsSizesAndPointRanges)
{
    const std::tuple<QString, QString, QString> words[] = {
        {"medium", "4", "12"}, {"MEDIUM", "4", "12"}, {"xx-Small", "1", "8"},
        {"xx-large", "7", "24"}, {"huge", "3", ""},     {"", "3", ""},
    };
    for (const auto &[word, html, points] : words) {
        EXPECT_EQ(FontSizeWordToHtmlSize(word), html) << word.toStdString();
        EXPECT_EQ(FontSizeWordToPoints(word), points) << word.toStdString();
    }
    const std::pair<float, const char *> sizes[] = {
        {-3, "xx-small"}, {0, "xx-small"},  {8, "xx-small"},  {8.5f, "x-small"}, {9, "x-small"},
        {9.5f, "small"},  {12, "medium"},   {16, "large"},    {16.5f, "x-large"}, {22, "x-large"},
        {22.5f, "xx-large"}, {100, "xx-large"},
    };
    for (const auto &[points, word] : sizes)
        EXPECT_EQ(PointsToFontSizeWord(points), word) << points;
}

namespace {

InlineTagTidying FormatTidy(bool keepFormatting, bool keepBold = true, bool markTextAuthor = true)
{
    InlineTagTidying how;
    how.open = "&lt;";
    how.close = "&gt;";
    how.keepItalic = true;
    how.keepBold = keepBold;
    how.markTextAuthor = markTextAuthor;
    how.keepFormatting = keepFormatting;
    return how;
}

} // namespace

TEST(TidyInlineTagsForFormat, ModesAndEdgeCases)
{
    const QChar mark(19);
    InlineTagTidying restore = FormatTidy(false);
    restore.restore = true;
    struct Case
    {
        QString input;
        InlineTagTidying how;
        QString expected;
    } cases[] = {
        // restore: every open and close, also ones present before
        {"&lt;B&gt;x&lt;/B&gt; a &lt; b", restore, "<B>x</B> a < b"},
        // anchors and pictures only; bold stays a tag
        {"<A href=\"#n1\">1</A> <B>b</B><IMG src=p.png>", FormatTidy(false),
         "&lt;A href=\"#n1\"&gt;1&lt;/A&gt; <B>b</B>&lt;IMG src=p.png&gt;"},
        // STRONG becomes escaped bold; without keepBold a plain tag the strip removes
        {"<STRONG>run</STRONG>", FormatTidy(true), "&lt;B&gt;run&lt;/B&gt;"},
        {"<STRONG>run</STRONG>", FormatTidy(true, false), "<B>run</B>"},
        {"  <FONT color=red>a&nbsp;&nbsp; b</FONT>  <EM>i</EM><U>u</U><SUB>2</SUB><SUP>3</SUP> ",
         FormatTidy(true), "a b &lt;I&gt;i&lt;/I&gt;&lt;U&gt;u&lt;/U&gt;&lt;SUB&gt;2&lt;/SUB&gt;&lt;SUP&gt;3&lt;/SUP&gt;"},
        // a span whose whole text is bold ends as the bare text
        {"<SPAN id=title><B>Name</B></SPAN>", FormatTidy(true), "Name"},
        // a blank before the line end stays: only one of the two goes before "</SPAN>"
        {"x</B> <SPAN id=cite> y \r\n</SPAN>", FormatTidy(true, false), "x<SPAN id=cite>y </SPAN>"},
        // lower-case tags are not touched
        {"<strong>a</strong>", FormatTidy(true), "<strong>a</strong>"},
        // text-author marks: old ones go, exact start tags get one
        {QString(mark) + "a<SPAN id=txtaut>b</SPAN><SPAN id=txtaut class=x>c</SPAN>", FormatTidy(true),
         "a" + QString(mark) + "<SPAN id=txtaut>b</SPAN><SPAN id=txtaut class=x>c</SPAN>"},
        {"a<SPAN id=txtaut>b</SPAN>", FormatTidy(true, true, false), "a<SPAN id=txtaut>b</SPAN>"},
    };
    for (const Case &c : cases) {
        QString text = c.input;
        TidyInlineTagsForFormat(text, c.how);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}

TEST(Fb2StripFontTags, KeepsSpansAndDropsEdgeEmphasis)
{
    const QString utf8Nbsp = Win1251Utf8Table.value(160);
    ASSERT_EQ(utf8Nbsp.size(), 2);
    const std::pair<QString, QString> cases[] = {
        {"<SPAN id=title><B>Name</B></SPAN>", "<SPAN id=title>Name</SPAN>"},
        {"<SPAN id=epigraph> <I>line</I> </SPAN>", "<SPAN id=epigraph>line</SPAN>"},
        {"x</B> <SPAN id=cite>y", "x<SPAN id=cite>y"},
        // leading and trailing blanks stay; a line ending in a blank is joined
        {"  <FONT size=2>a&nbsp;b \r\nc\r\nd</FONT>  ", " a b c d "},
        // a line end or tab parts words, also beside inline tags, but not beside blocks
        {"alpha\r\nbeta\tgamma\n<B>delta</B>\r\n<I>eps</I>", "alpha beta gamma <B>delta</B> <I>eps</I>"},
        {"<DIV>one</DIV>\r\n<DIV>two\r\n</DIV>\r\n", "<DIV>one</DIV><DIV>two</DIV>"},
        {"a" + utf8Nbsp + "b", "a b"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        Fb2StripFontTags(text, true);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
    QString kept = "a" + utf8Nbsp + "b";
    Fb2StripFontTags(kept, false);
    EXPECT_EQ(kept, "a" + utf8Nbsp + "b");
}

namespace {

struct TextAuthorRun
{
    QString output, citeId, textAuthorCiteId, textAuthors;
    void Line(QString line, bool isTextAuthor, const QString &elementName = "p")
    {
        Fb2MakeTextAuthor(line, output, citeId, isTextAuthor, textAuthorCiteId, textAuthors, elementName);
    }
};

} // namespace

TEST(Fb2MakeTextAuthor, OptionOffWritesLinesAsTheyAre)
{
    ScopedChange library(Fb2BookForLibrary, qint16(0));
    TextAuthorRun run;
    run.Line("one &lt;cite id=\"c1\"&gt;", false);
    run.Line("verse", false, "v");
    run.Line("Author &lt;cite id=\"c2\"&gt;", true);
    EXPECT_EQ(run.output, "<p>one &lt;cite id=\"c1\"&gt;</p><v>verse</v>");
    EXPECT_EQ(run.textAuthors, "<text-author>Author &lt;cite id=\"c2\"&gt;</text-author>");
    EXPECT_TRUE(run.textAuthorCiteId.isEmpty());
}

TEST(Fb2MakeTextAuthor, CiteIdsGoOntoParagraphsAndTheFirstTextAuthor)
{
    ScopedChange library(Fb2BookForLibrary, qint16(1));
    TextAuthorRun run;
    // Only the marker and real tags go; "a &lt; b" and "&lt;x&gt;" stay escaped text.
    run.Line(" &lt;cite id=\"c1\"&gt;&lt;/cite&gt;a &lt; b <EM>&lt;x&gt;</EM> end ", false);
    EXPECT_EQ(run.output, "<p id=\"c1\">a &lt; b  &lt;x&gt;  end</p>");
    EXPECT_TRUE(run.citeId.isEmpty());
    run.Line("plain", false);
    EXPECT_EQ(run.output.mid(run.output.indexOf("<p>")), "<p>plain</p>");

    run.Line("&lt;cite id=t1&gt;First", true);
    run.Line("&lt;cite id=t2&gt;Second", true);
    EXPECT_EQ(run.textAuthorCiteId, "t1");
    EXPECT_EQ(run.textAuthors, "<text-author>First</text-author><text-author>&lt;cite id=t2&gt;Second</text-author>");
}
