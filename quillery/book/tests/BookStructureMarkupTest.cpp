/*
 * Checks the BookMarkup builders against fixed markup. The first test builds a whole book from the
 * page head plus one builder call per line, joined with CRLF line ends, and compares it with the
 * canonical fixture file, so a change to a builder needs the same change in the fixture. The other
 * tests pin the visible section marks (colour and indent by level), the quoting of picture paths,
 * and the sizes of the start-tag and container tables.
 */
#include "CanonicalBook.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookPageHead.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace BookMarkup;

namespace {

// Every line, the last one included, ends in CRLF, matching a fixture whose lines each end that
// way; a list of three entries gives three line ends.
QString Lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// The builders write every element exactly as the canonical fixture holds it.
TEST(BookStructureMarkup, BuildersWriteTheCanonicalBook)
{
    // The signature block is written out in full rather than built, so the test holds its exact
    // text; it sits between the note block and the closing paragraph.
    const QString signature
        = QStringLiteral("<BR><SPAN id=LWSIGN><DIV align=center>This file was created with Leafwright program</DIV>"
                         "<DIV align=center>leafwright@example.org</DIV><DIV align=center>01.03.2026</DIV></SPAN>");
    // The head takes the import colours, size and face; the remaining flags and strings are part
    // of the expected text, so changing any of them changes the comparison with the fixture.
    const QString head = MakeHtmlHeader(ImportBackColor, ImportTextColor, ImportFontSize, ImportFontFace, true, false,
                                        false, "normal", "245px", "normal", false);
    // Each list entry becomes one fixture line; entries joined with + on one line, such as a
    // chapter heading with its anchor and empty lines, make a single fixture line.
    const QString book = head
        + Lines({
            BookAuthorHeading("Ivan Petrov"),
            BookTitleHeading("Spring Waters"),
            Annotation(Paragraph("A short book about spring.")),
            Contents("Contents", ContentsEntry(1, "Chapter One") + ContentsEntry(2, "Chapter Two")),
            HiddenSectionStart,
            EmptyLine + ChapterAnchor(1) + Title("Chapter One") + EmptyLine,
            Subtitle("The thaw"),
            Epigraph(Paragraph("Water finds its way."), TextAuthor("Proverb")),
            Paragraph("The snow <B>melted</B> early that year.<A name=" + NoteAnchorPrefix + "1>1</A>"),
            DialogueParagraph("Look, the river!"),
            EmptyParagraphHtml,
            PictureLine("river.jpg"),
            Verse(Paragraph("The river runs,") + Paragraph("the ice is gone.") + EmptyLine + Paragraph("Spring.")),
            HiddenSectionEnd,
            PageBreak,
            HiddenSectionStart,
            EmptyLine + ChapterAnchor(2) + FormerTitle("Chapter Two") + EmptyLine,
            Cite(Paragraph("A quoted letter.")),
            "<TABLE><TBODY><TR><TD>a" + KeptLineBreak + "b</TD><TD>c</TD></TR></TBODY></TABLE>",
            Paragraph("See <A style=\"COLOR: blue\" href=\"#uBmk_1\">note 1</A> and 2 &lt; 3."),
            HiddenSectionEnd,
            NoteBlock(Paragraph("1. The note.")),
            signature,
            LastParagraph(),
            PageEnd,
        });
    // The whole book is compared at once; the PrintTo overload in CanonicalBook.h prints both
    // QStrings readably on failure.
    EXPECT_EQ(book, ReadCanonicalBook());
}

TEST(BookStructureMarkup, VisibleSectionMarks)
{
    // A start mark at level 2 is indented 10px, and level 7 below gives 35px, so the indent grows
    // by five pixels per level.
    const QString start = VisibleSectionMark(2, false);
    EXPECT_EQ(start,
              QStringLiteral("<SPAN id=FbSection style=\"FONT-WEIGHT: bold; margin-left: 10px; COLOR: #1E90FF; "
                             "BACKGROUND-COLOR: #FFFF00\"><DIV align=justify>")
                  + QChar(0x2039) + "section" + QChar(0x203A) + " level: 2</DIV></SPAN>");
    // An end mark carries the id FbSectionEnd and a slash before the word section, so the two
    // kinds of mark can be told apart in the page.
    EXPECT_TRUE(VisibleSectionMark(1, true).startsWith("<SPAN id=FbSectionEnd style="));
    EXPECT_TRUE(VisibleSectionMark(1, true).contains(QChar(0x2039) + QStringLiteral("/section")));
    // Deeper than the colour table: the colour of level 0; an end without a start: red, not indented.
    EXPECT_TRUE(VisibleSectionMark(7, false).contains("margin-left: 35px; COLOR: #8A2BE2;"));
    EXPECT_TRUE(VisibleSectionMark(-1, true).contains("margin-left: 0px; COLOR: #FF0000;"));
    // The level printed in the label stays -1, even though the colour and indent fall back for it.
    EXPECT_TRUE(VisibleSectionMark(-1, true).contains(" level: -1<"));
}

TEST(BookStructureMarkup, PicturePathsAreQuotedWhenNeeded)
{
    // A name of letters, digits, underscore and dot is written unquoted.
    EXPECT_EQ(PictureLine("pRnd_12.jpg"), "<DIV align=center><IMG src=pRnd_12.jpg></DIV>");
    // Blanks, quotes or angle brackets make the value quoted; only the inner quotes become &quot;,
    // while the angle brackets stay as they are.
    EXPECT_EQ(PictureLine("my \"best\" <pic>.jpg"),
              "<DIV align=center><IMG src=\"my &quot;best&quot; <pic>.jpg\"></DIV>");
    // An ampersand alone is enough to quote the value, and it is written as &amp;.
    EXPECT_EQ(PictureLine("a&b.jpg"), "<DIV align=center><IMG src=\"a&amp;b.jpg\"></DIV>");
}

TEST(BookStructureMarkup, StartTagsAndContainers)
{
    // The count is fixed, so adding an element kind to the start-tag table means updating this
    // number.
    EXPECT_EQ(CanonicalStartTags().size(), 13);
    // The container ids must compare equal to the special element ids, so the two tables have to
    // change together.
    EXPECT_EQ(ContainerIds(), SpecialElementIds);
}
