/*
 * Tests SplitParagraphOnEnter, the Enter handler of the structure view, over the sample book.
 * PressEnter returns true only in the settings-off test, where the key is left to the engine;
 * everywhere else the handler takes the key and the result is false. Each case places a caret or
 * selection, presses Enter and compares the body with the saved body after one text replacement.
 * It also checks that no NewPar or NewElem text remains, that the book is unsaved and that one
 * undo restores it. In a table cell, Enter inserts a break with id KeepBr, and on a caption it
 * does nothing.
 */
#include "quillery/editor/EnterSplit.h"

#include "StructureEditingView.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DomNode.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"

#include <QString>

namespace {
// The key code that Press receives for Enter.
constexpr int VkEnter = 13;
} // namespace

class EnterSplit : public StructureEditingView
{
protected:
    // A caret before `text` in the chapter title.
    TextRange InTitle(const QString &text)
    {
        // Searching within the title's text and collapsing the range to its start leaves a caret
        // just before the found text.
        TextRange range = TextRange::create(Doc());
        range.moveToElementText(Element("<SPAN id=title>"));
        EXPECT_TRUE(range.findText(text));
        range.collapse(true);
        return range;
    }
    // A caret in the body right behind `element` (as the caret keys leave it at a line's end).
    TextRange BetweenBlocks(const HtmlElement &element)
    {
        // The body's node as a shared pointer, which a DomPoint needs.
        const NodePtr body = Doc().body().node()->shared_from_this();
        // A child offset one past the element is a point between that block and the next one, not
        // inside any text.
        const DomPoint at{body, element.node()->indexInParent() + 1};
        return TextRange::fromPoints(Doc(), at, at);
    }
    bool PressEnter()
    {
        return Press(VkEnter, [&] { SplitParagraphOnEnter(Context()); });
    }
};

TEST_F(EnterSplit, SplitsAndOpensParagraphsKeepingTheStructure)
{
    struct Case
    {
        const char *name;
        std::function<TextRange()> selection;
        QString before, after;
    };
    // Fragments as the sample book serialises them, used as search-and-replace keys on the saved
    // body.
    const QString snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that year.<A name=uBmk_1>1</A></DIV>";
    const QString firstLine = "<SPAN id=epigraph><I><FONT color=#0000CD><DIV align=justify>" + Indent + "First line";
    const QString thirdEnd = "Third paragraph.</DIV></FONT></I></SPAN>";
    const QString title = "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter One</B></FONT></DIV></SPAN>";
    // At a paragraph's start, an empty paragraph goes before it; at its end, one goes after it. In
    // the middle, the text splits and both halves keep the indent. An epigraph's first line
    // behaves like a paragraph's start, but at the end of its last line the empty paragraph
    // follows the closing tags directly. A centred title split in the middle becomes two titles.
    // The two-paragraph selection row has empty fragments, so only the general checks run.
    const Case cases[] = {
        {"start of a paragraph", [&] { return CaretIn("The snow", -4); }, snow, Empty + "\r\n" + snow},
        {"end of a paragraph", [&] { return CaretIn("river!", 6); }, "river!</DIV>", "river!</DIV>\r\n" + Empty},
        {"middle of a paragraph", [&] { return CaretIn("early"); }, snow,
         "<DIV align=justify>" + Indent + "The snow <B>melted</B></DIV>\r\n<DIV align=justify>" + Indent
             + "early that year.<A name=uBmk_1>1</A></DIV>"},
        {"first line of an epigraph", [&] { return CaretIn("First line", -4); }, firstLine, Empty + "\r\n" + firstLine},
        {"end of an epigraph's last line", [&] { return CaretIn("Third paragraph.", 16); }, thirdEnd,
         thirdEnd + Empty + "\r\n"},
        // The rest of the title is only the end of its centred block: no empty title is split off.
        {"end of a centred title",
         [&] {
             TextRange range = InTitle("One");
             // Moving over the three letters of "One" puts the caret at the title's end.
             range.move("character", 3);
             return range;
         },
         title, title + "\r\n" + Empty},
        {"centred title in the middle", [&] { return InTitle("One"); }, title,
         "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter </B></FONT></DIV></SPAN>\r\n"
         "<SPAN id=title><DIV align=center><FONT color=#001950><B>One</B></FONT></DIV></SPAN>"},
        {"caret between two paragraphs", [&] { return BetweenBlocks(Element("<DIV align=justify>", "The snow")); },
         "1</A></DIV>", "1</A></DIV>" + Empty},
        {"selection over two paragraphs", [&] { return Between("snow", 0, "the river", 0); }, "", ""},
        {"after a picture in its line",
         [&] {
             TextRange range = TextRange::create(Doc());
             range.moveToElementText(Element("<DIV align=center><IMG"));
             range.collapse(false);
             return range;
         },
         "<DIV align=center><IMG src=\"river.jpg\"></DIV>", "<DIV align=center><IMG src=\"river.jpg\"></DIV>" + Empty},
    };
    for (const Case &c : cases) {
        Select(c.selection());
        Reveal(Sel().createRange().parentElement());
        EXPECT_FALSE(PressEnter()) << c.name;
        const QString body = Doc().body().innerHTML();
        // Rows with an empty before fragment skip the body comparison.
        if (!c.before.isEmpty()) {
            QString expected = bodyBefore;
            // The expected body is the saved body with the row's before fragment replaced by its
            // after fragment.
            expected.replace(c.before, c.after);
            ExpectBody(expected, c.name);
        }
        EXPECT_FALSE(body.contains("NewPar") || body.contains("NewElem")) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(EnterSplit, AfterACutTheCaretStandsBeforeTheTextOfTheSecondHalf)
{
    Select(CaretIn("early"));
    PressEnter();
    // The caret must stand before "early" in the new second paragraph, after its indent.
    ExpectCaretAt(CaretIn("early"), "after the indent of the second half");
    ExpectOneUndoRestores("cut");
}

TEST_F(EnterSplit, SelectionOverTwoParagraphsSplitsOnlyAtItsEnd)
{
    Select(Between("snow", 0, "the river", 0));
    PressEnter();
    // Text of the whole document; Enter must delete nothing, so both selected ends stay exactly
    // once.
    const QString text = TextRange::create(Doc()).text();
    EXPECT_EQ(text.count("The snow"), 1);
    EXPECT_EQ(text.count("the river"), 1);
    EXPECT_TRUE(Doc().body().innerHTML().contains("Look,</DIV>\r\n<DIV align=justify>" + Indent + "the river!</DIV>"))
        << Doc().body().innerHTML().toStdString();
}

TEST_F(EnterSplit, EmptyParagraphAfterAnElementHoldsTheCaretAfterItsIndent)
{
    Select(CaretIn("river!", 6));
    PressEnter();
    // The body now shows two empty paragraphs after the river paragraph.
    EXPECT_TRUE(Doc().body().innerHTML().contains("the river!</DIV>\r\n" + Empty + "\r\n" + Empty));
    TextRange after = CaretIn("river!", 6);
    after.move("character", 5); // the block boundary and the indent
    ExpectCaretAt(after, "after the indent");
}

TEST_F(EnterSplit, TablesTakeTheKey)
{
    // Enter in a cell inserts a KeepBr break at the caret and leaves the table whole.
    const HtmlElement cell = Element("<TD>c");
    Reveal(cell);
    TextRange inCell = TextRange::create(Doc());
    inCell.moveToElementText(cell);
    inCell.collapse(true);
    Select(inCell);
    EXPECT_FALSE(PressEnter());
    QString expected = bodyBefore;
    expected.replace("<TD>c</TD>", "<TD><BR id=KeepBr>c</TD>");
    ExpectBody(expected, "");
    ExpectOneUndoRestores("cell");
    Rebase();

    // A caption only swallows the key.
    Element("<TABLE>").insertAdjacentHTML("afterBegin", "<CAPTION>Rivers</CAPTION>");
    Rebase();
    Reveal(Element("<TABLE>"));
    const QPoint onCaption = PointOn("Rivers");
    // Confirms that the point on "Rivers" really hits the caption, so the next press is tested on
    // a caption.
    EXPECT_EQ(ElementFromPoint(Context(), onCaption.x(), onCaption.y()).tagName(), "CAPTION");
    Select(CaretIn("Rivers", 2));
    EXPECT_FALSE(PressEnter());
    // The body is unchanged and the book is still saved, so the caption swallowed the key.
    ExpectBody(bodyBefore, "caption");
    EXPECT_TRUE(BookSaved);

    // Where the caret is counts: the caret moved by keys out of the table splits its paragraph.
    Select(CaretIn("river!", 6));
    PressEnter();
    EXPECT_NE(Doc().body().innerHTML(), bodyBefore);
    EXPECT_TRUE(Doc().body().innerHTML().contains("<CAPTION>Rivers</CAPTION>"));
}

// Whatever the caret stands in inside a cell, Enter breaks the line in that cell
// and never cuts the table.
TEST_F(EnterSplit, InlineTextInACellKeepsTheKeyInTheCell)
{
    HtmlElement cell = Element("<TD>c");
    // Each inline wrapper and a nested division is tried in turn; with the caret 3 characters into
    // "rivers", the break must fall between "riv" and "ers" inside the cell.
    for (const char *inCell : {"<B>rivers</B>", "<I>rivers</I>", "<A href=\"#x\">rivers</A>",
                                  "<FONT color=#0000CD>rivers</FONT>", "<DIV align=justify>rivers</DIV>"}) {
        cell.setInnerHTML(inCell);
        Rebase();
        Reveal(cell);
        Select(CaretIn("rivers", 3));
        EXPECT_FALSE(PressEnter()) << inCell;
        EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 1) << inCell;
        const QString cellHtml = cell.innerHTML();
        // The cell's visible text, with line breaks removed, is still "rivers".
        EXPECT_EQ(cell.innerText().remove("\r\n"), "rivers") << cellHtml.toStdString();
        EXPECT_LT(cellHtml.indexOf("riv"), cellHtml.indexOf("<BR id=KeepBr>")) << cellHtml.toStdString();
        EXPECT_LT(cellHtml.indexOf("<BR id=KeepBr>"), cellHtml.indexOf("ers")) << cellHtml.toStdString();
        ExpectOneUndoRestores(inCell);
    }
}

TEST_F(EnterSplit, SettingsOffLeaveTheKeyToTheEngine)
{
    // With KeepBookFormat off, the handler declines: the press returns true and the body and saved
    // flag stay as they were.
    KeepBookFormat = false;
    Select(CaretIn("early"));
    EXPECT_TRUE(PressEnter());
    ExpectBody(bodyBefore, "");
    EXPECT_TRUE(BookSaved);
}

TEST_F(EnterSplit, AnInlineSpanBeforeTheCaretStaysInTheFirstHalf)
{
    // A paragraph holding a classed span before the caret point is inserted after the river
    // paragraph.
    const QString line = "<DIV align=justify>" + Indent + "Some <SPAN class=red>red</SPAN> words here.</DIV>";
    Element("<DIV align=justify>", "Look, the river!").insertAdjacentHTML("afterEnd", line);
    Rebase();
    Select(CaretIn("words here"));
    Reveal(Element("<DIV align=justify>", "words here"));
    PressEnter();
    // The span stays whole in the first half, and the second half starts at "words here." with its
    // own indent.
    ExpectBody(QString(bodyBefore)
                   .replace(line,
                            "<DIV align=justify>" + Indent + "Some <SPAN class=red>red</SPAN></DIV>"
                                + "<DIV align=justify>" + Indent + "words here.</DIV>"),
               "inline span");
    ExpectOneUndoRestores("inline span");
}
