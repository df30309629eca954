/*
 * Tests for marking a run of note paragraphs as a note block and for unmarking one block or every
 * block. Marking wraps the selected elements in the coloured NoteBlock span. It refuses when
 * nothing is selected, when the selection holds no note anchors or when it cannot be widened to
 * whole elements. Unmarking turns each centred line back into a title.
 */
#include "quillery/corrector/NoteBlocks.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"

#include <QString>

class NoteBlocks : public CorrectorBookView
{
protected:
    // Inserts before the book's last paragraph and rebases, so bodyBefore already holds the added
    // markup.
    void AddAtEnd(const QString &html)
    {
        Element("<DIV id=LastPar").insertAdjacentHTML("beforeBegin", html);
        Rebase();
    }
    QString Paragraph(const QString &text) { return "<DIV align=justify>" + text + "</DIV>"; }
    QString Empty() { return Paragraph(Indent); }
    QString Block(const QString &content)
    {
        return "<SPAN id=NoteBlock><FONT color=#9400D3>" + content + "</FONT></SPAN>";
    }
    // Note 1 and note 2 are separated by two empty paragraphs and a title, with one more empty
    // paragraph before note 1, to show what marking trims and merges.
    const QString notes = Empty() + Paragraph("<A name=n1></A>1. First note") + Empty() + Empty()
                          + "<SPAN id=title><DIV align=center><FONT color=#001950>Part</FONT></DIV></SPAN>"
                          + Paragraph("<A name=n2></A>2. Second <I>note</I>");
};

TEST_F(NoteBlocks, MarkingWrapsTheSelectedNotes)
{
    AddAtEnd(notes);
    SelectElements(Element("<DIV align=justify>" + Indent + "</DIV>"), Element("<DIV align=justify>", "2. Second"));
    MarkNoteBlock(Context());
    // In the block the leading empty paragraph is left out, the two empty ones become one and the
    // title loses its span and colour, keeping only its centred division.
    const QString block = Block(Paragraph("<A name=n1></A>1. First note") + Empty() + "<DIV align=center>Part</DIV>"
                                + Paragraph("<A name=n2></A>2. Second <I>note</I>"));
    EXPECT_TRUE(Body().contains(block)) << Body().toStdString();
    EXPECT_EQ(status.panels.value("SymNum"), "note block");
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(status.panels.value("msg"), QString());
    ExpectUndoRestores("mark");
}

TEST_F(NoteBlocks, MarkingRefusesWithoutSelectionOrAnchors)
{
    Sel().empty();
    ExpectMessage();
    MarkNoteBlock(Context());
    SelectElements(Element("<DIV align=justify>", "one two"), Element("<DIV align=justify>", "snow"));
    ExpectMessage();
    MarkNoteBlock(Context());
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
    // The refusal leaves the selection widened to the whole paragraphs.
    EXPECT_TRUE(Sel().createRange().text().contains("one two three"));
    EXPECT_TRUE(Sel().createRange().text().contains("year."));

    // A selection that ends in text outside every book element cannot be widened to whole elements.
    AddAtEnd(Paragraph("1. First <A name=n1>note</A>") + "loose words");
    Select(Between("First note", 2, "loose words", 5));
    ExpectMessage();
    MarkNoteBlock(Context());
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
}

TEST_F(NoteBlocks, UnmarkingGivesParagraphsAndOneTitlePerCentredParagraph)
{
    // On unmarking, each centred line inside the block becomes a title of its own, and the
    // anchored and plain paragraphs stay justified paragraphs.
    AddAtEnd(Block(Paragraph("<A name=n1></A>1. One") + "<DIV align=center>Part A</DIV>" + Paragraph("2. Two")
                   + "<DIV align=center>Part B</DIV>"));
    SelectText("2. Two");
    RemoveNotesFormat(Context());
    const QString title = "<SPAN id=title><DIV align=center><FONT color=#001950>%1</FONT></DIV></SPAN>";
    EXPECT_TRUE(Body().contains(Paragraph("<A name=n1></A>1. One") + title.arg("Part A") + Paragraph("2. Two")
                                + title.arg("Part B")))
        << Body().toStdString();
    EXPECT_FALSE(Body().contains("NoteBlock"));
    ExpectUndoRestores("unmark one");

    // The caret outside any block, and a book without blocks.
    SelectText("one two");
    ExpectMessage();
    RemoveNotesFormat(Context());
    // After the unmarking the book has no block left, so even the former note gets a message.
    PutCaret("1. One");
    ExpectMessage();
    RemoveNotesFormat(Context());
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(Body(), bodyBefore);
}

TEST_F(NoteBlocks, UnmarkingAllTakesEveryBlock)
{
    // With no block in the book the command only shows a message and the book stays saved.
    ExpectMessage();
    RemoveAllNoteBlocks(Context());
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(BookSaved);

    AddAtEnd(Block(Paragraph("<A name=n1></A>1. One")) + Paragraph("between") + Block(Paragraph("<A name=n2></A>2. Two")));
    RemoveAllNoteBlocks(Context());
    EXPECT_TRUE(Body().contains(Paragraph("<A name=n1></A>1. One") + Paragraph("between")
                                + Paragraph("<A name=n2></A>2. Two")))
        << Body().toStdString();
    ExpectUndoRestores("unmark all");
}
