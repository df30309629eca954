/*
 * Tests the cleanup that strips the editor's own markup from a book page. A fixture copies the
 * canonical book before each test and sets four global output settings to zero, and Cleaned runs
 * RemoveEditorTags on a copy, leaving the stored book unchanged. The tests cover a run with every
 * flag off, each option or setting on its own, style divisions and control characters, placeholder
 * marks and blanks between tags, and then the helpers that fix the case of structure tags and drop
 * paragraph indent spaces.
 */
#include "CanonicalBook.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Keeps the output settings of each test to itself.
class RemoveEditorTagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Zeroing all four settings lets each case in EachFlag turn on only the one it tests; the
        // ScopedChange members are constructed before SetUp runs, so they see the values from
        // before this assignment.
        RemoveTablesOut = ConvertTablesToTextOut = RemoveBookmarksOut = RemovePicturesOut = 0;
        book = ReadCanonicalBook();
        // A fatal failure here skips the test body, since every check compares against this book.
        ASSERT_FALSE(book.isEmpty());
    }
    // Works on a copy, so repeated calls with different options each start from the same book.
    QString Cleaned(const EditorTagRemoval &options)
    {
        QString page = book;
        RemoveEditorTags(page, options);
        return page;
    }

    QString book;
    ScopedChange<qint16> keptRemoveTables{RemoveTablesOut};
    ScopedChange<qint16> keptTablesToText{ConvertTablesToTextOut};
    ScopedChange<qint16> keptRemoveBookmarks{RemoveBookmarksOut};
    ScopedChange<qint16> keptRemovePictures{RemovePicturesOut};
};

} // namespace

// With every flag off only the editor's own marks go; the rest of the book stays as it was.
TEST_F(RemoveEditorTagsTest, AllFlagsOff)
{
    // Each pair is a plain text replacement applied in order, and the expected page is the book
    // after all of them. The order matters: the LastPar division holds four &nbsp; entities, so it
    // must be removed before the general four-to-one replacement would alter it and stop it from
    // matching.
    const std::pair<QString, QString> changes[] = {
        {EmptyParagraphHtml, "<BR>"},
        {"<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>", ""},
        {"&nbsp;&nbsp;&nbsp;&nbsp;", "&nbsp;"},
        {"<H2 id=BookAuthor align=center>", "<H2 align=center>"},
        {"<H2 id=BookTitle align=center>", "<H2 align=center>"},
        {"id=former_title", "id=title"},
        {"<BR id=KeepBr>", "<BR>"},
        {"<A style=\"COLOR: blue\" href=", "<A href="},
        {"&lt;", Win1251Utf8Table.at(139)},
    };
    QString expected = book;
    for (const auto &[from, to] : changes)
        expected.replace(from, to);
    // An empty options object has every flag off, and the four settings are zero from SetUp.
    EXPECT_EQ(Cleaned({}), expected);
}

TEST_F(RemoveEditorTagsTest, EachFlag)
{
    // A case turns on either one option or one global setting, then lists the strings that must
    // vanish and the strings that must survive.
    struct Case
    {
        const char *name;
        EditorTagRemoval options;
        qint16 *setting;
        QStringList gone;
        QStringList kept;
    };
    // In the tables-to-text case the fixture's cells, a with a kept break then b, followed by c,
    // become one justified paragraph reading a, a blank, then bc; the break turns into a blank and
    // the cells join without a separator.
    const Case cases[] = {
        {"spans", {.spans = true}, nullptr, {"<SPAN", "</SPAN>"}, {"<DIV align=center>This file"}},
        {"page tags", {.pageTags = true}, nullptr, {"<HTML>", "<BODY", "<meta", "</BODY>", "</HTML>"}, {"<H2"}},
        {"font tags", {.fontTags = true}, nullptr, {"<FONT", "</FONT>"}, {"<B>Ivan Petrov</B>"}},
        {"rules", {.rules = true}, nullptr, {"<HR>"}, {"<BR>"}},
        {"former titles", {.keepFormerTitles = true}, nullptr, {}, {"<SPAN id=former_title>"}},
        {"remove tables", {}, &RemoveTablesOut, {"<TABLE", "<TD>", "a<BR>b"}, {"</SPAN>"}},
        {"tables to text",
         {},
         &ConvertTablesToTextOut,
         {"<TABLE", "<TD>", "<TR>"},
         {"<DIV align=justify>&nbsp;a bc</DIV>"}},
        {"remove bookmarks", {}, &RemoveBookmarksOut, {"<A ", "</A>"}, {"See note 1 and 2"}},
        {"remove pictures", {}, &RemovePicturesOut, {"<IMG"}, {"<DIV align=center></DIV>"}},
    };
    for (const Case &c : cases) {
        // The setting is on only for this one call and goes back to zero at once, so the next case
        // again starts with all four settings off.
        if (c.setting)
            *c.setting = 1;
        const QString page = Cleaned(c.options);
        if (c.setting)
            *c.setting = 0;
        for (const QString &text : c.gone)
            EXPECT_FALSE(page.contains(text)) << c.name << ": " << text.toStdString();
        for (const QString &text : c.kept)
            EXPECT_TRUE(page.contains(text)) << c.name << ": " << text.toStdString();
    }
}

TEST_F(RemoveEditorTagsTest, StyleDivsAndControlCharacters)
{
    // The literal is split after \x01 so that the following c is not read as another hex digit of
    // the escape.
    book = QStringLiteral("<DIV style=\"COLOR: red\">a\tb\x01"
                          "c</DIV>\r\n<DIV align=justify>d</DIV>");
    // With no options, both the style division and the control characters stay.
    EXPECT_EQ(Cleaned({}), book);
    // styleDivs replaces the style attribute with align=justify and leaves the tab and the control
    // character alone.
    EXPECT_EQ(Cleaned({.styleDivs = true}),
              "<DIV align=justify>a\tb\x01"
              "c</DIV>\r\n<DIV align=justify>d</DIV>");
    // controlCharacters removes the tab as well as the \x01 character, so a, b and c join into
    // abc.
    EXPECT_EQ(Cleaned({.controlCharacters = true}),
              "<DIV style=\"COLOR: red\">abc</DIV>\r\n<DIV align=justify>d</DIV>");
}

TEST_F(RemoveEditorTagsTest, PlaceHoldersAndBlanksBetweenTags)
{
    book = BookContentMarker + "<lwsign></LWSIGN><DIV>a</DIV> <DIV>b <B></B></DIV>" + Fb2ContentMarker.toLower()
        + "</fb2textend>" + WordContentMarkerEscaped;
    // Content markers, the lowercase signature tags and the fb2 end tag all go, and so does the
    // blank between the two divisions; the second division ends with two blanks after b, where the
    // source had one blank followed by an empty bold pair.
    EXPECT_EQ(Cleaned({}), "<DIV>a</DIV><DIV>b  </DIV>");
}

TEST(NormalizeStructureTagCase, StartTagsAndAnchorPrefixes)
{
    // Start tags and structure ids are brought to canonical case, but end tags keep theirs (</h2>,
    // </Span>), and an id written outside any tag is not touched at this point.
    QString page = QStringLiteral("<span ID=TITLE><DIV>Chapter One</DIV></SPAN><h2 id=bookauthor align=center>A</h2>"
                                  "<Span Id=NoteBlock>x</Span> ID=LWB__1");
    NormalizeStructureTagCase(page);
    EXPECT_EQ(page,
              "<SPAN id=title><DIV>Chapter One</DIV></SPAN><H2 id=BookAuthor align=center>A</h2>"
              "<SPAN id=NoteBlock>x</Span> ID=LWB__1");
    // Once the page holds an anchor using those names, the anchor's tag, its attribute names and
    // the note ids are lowercased everywhere, including the loose ID text added earlier.
    page += QStringLiteral("<a ID=LWB__1 NAME=LWN__1 HREF=\"#LWN__1\">");
    NormalizeStructureTagCase(page);
    EXPECT_TRUE(page.endsWith(" id=lwb__1<a id=lwb__1 name=lwn__1 href=\"#lwn__1\">"));
}

TEST(ParagraphIndentSpaces, DivAndFb2Paragraphs)
{
    // All leading &nbsp; entities of a justified division go, five of them included, while spaces
    // after the text stay; a division holding only spaces ends up empty, and a centred one keeps
    // its leading space.
    QString page = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b</DIV>"
                                  "<DIV align=justify>&nbsp;&nbsp;</DIV><DIV align=center>&nbsp;c</DIV>");
    RemoveParagraphIndentSpaces(page);
    EXPECT_EQ(page, "<DIV align=justify>a&nbsp;b</DIV><DIV align=justify></DIV><DIV align=center>&nbsp;c</DIV>");

    // In fb2 paragraphs the leading spaces go as well; the expected page has one paragraph fewer
    // than the input and begins with QChar(25).
    page = QStringLiteral("<p>&nbsp;</p><p>&nbsp;&nbsp;</p><p>&nbsp;&nbsp;x</p>");
    RemoveFb2ParagraphIndentSpaces(page);
    EXPECT_EQ(page, QChar(25) + QStringLiteral("<p></p><p>x</p>"));
}
