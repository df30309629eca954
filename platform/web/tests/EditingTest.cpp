// Editing through ranges and the selection, the formatting commands, live
// ranges across changes, and undo units.

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"
#include "RangePage.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Adds the two things most checks read: the body's serialised markup and the document's undo
// stack.
struct EditPage : RangePage
{
    using RangePage::RangePage;
    QString html() { return doc.body().innerHTML(); }
    UndoStack &undo() { return DocumentEditing::of(doc).undoStack(); }
};

// The body as the serialiser writes the given markup.
QString bodyOf(const QString &markup)
{
    // Expectations built with this helper include the CR LF that the serialiser inserts between
    // blocks, so they need not be spelled out by hand.
    EditPage page(markup);
    return page.html();
}

// from and to are caret positions passed to span; a paragraph break counts as one position. next
// is one character long, or empty at the end of the body.
struct EditCase
{
    const char *label;
    const char *body;
    int from;
    int to;
    std::function<void(TextRange &)> edit;
    const char16_t *expected; // the body's innerHTML afterwards
    const char16_t *next; // the text just after the range afterwards
};

// Each case gets a fresh page. The case selects [from, to), runs its edit, then checks the body
// and the character that follows the range afterwards.
TEST(Editing, RangeEditTable)
{
    // Each factory returns a lambda that captures a pointer to a string literal, which stays valid
    // for the whole test.
    auto setText = [](const char16_t *t) { return [t](TextRange &r) { r.setText(QString::fromUtf16(t)); }; };
    auto paste = [](const char *h) { return [h](TextRange &r) { r.pasteHTML(h); }; };
    auto command = [](const char *c) { return [c](TextRange &r) { r.execCommand(c); }; };
    const EditCase cases[] = {
        {"text inside B stays bold", "<P>a<B>bc</B>d</P>", 1, 3, setText(u"x"), u"<P>a<B>x</B>d</P>", u"d"},
        {"text with CR LF gives BR", "<P>a<B>bc</B>d</P>", 1, 3, setText(u"x\r\ny"), u"<P>a<B>x<BR>y</B>d</P>", u"d"},
        {"text at a caret", "<P>ab</P>", 1, 1, setText(u"xy"), u"<P>axyb</P>", u"b"},
        {"empty text removes the bold left empty", "<P>a<B>bc</B>d</P>", 1, 3, setText(u""), u"<P>ad</P>", u"d"},
        {"pasteHTML of a DIV nests", "<P>ab</P>", 1, 1, paste("<DIV>x</DIV>"), u"<P>a\r\n<DIV>x</DIV>b</P>", u"b"},
        {"pasteHTML at a caret", "<P>ab</P>", 1, 1, paste("<I>x</I>"), u"<P>a<I>x</I>b</P>", u"b"},
        {"pasteHTML empty merges two paragraphs", "<P>ab</P><P>cd</P>", 1, 4, paste(""), u"<P>ad</P>", u"d"},
        {"Delete merges across a boundary", "<P>ab</P><P>cd</P>", 1, 4, command("Delete"), u"<P>ad</P>", u"d"},
        {"Delete of the boundary alone", "<P>ab</P><P>cd</P>", 2, 3, command("Delete"), u"<P>abcd</P>", u"c"},
        {"Delete over a middle paragraph", "<P>ab</P><P>mid</P><P>cd</P>", 1, 8, command("Delete"), u"<P>ad</P>", u"d"},
        {"formatting on both sides stays", "<P>a<B>bc</B></P><P><I>de</I>f</P>", 2, 5, command("Delete"),
         u"<P>a<B>b</B><I>e</I>f</P>", u"e"},
        {"whole paragraphs leave nothing", "<P>ab</P><P>cd</P><P>ef</P>", 0, 5, command("Delete"), u"<P>ef</P>", u"e"},
        {"Delete at a paragraph's end removes the rule after it", "<P>a</P><HR><P>b</P>", 1, 2, command("Delete"),
         u"<P>a</P>\r\n<P>b</P>", u"\r\n"},
        {"Backspace after a rule removes the rule", "<P>a</P><HR><P>b</P>", 2, 3, command("Delete"),
         u"<P>a</P>\r\n<P>b</P>", u"b"},
        {"table cells do not merge", "<TABLE><TR><TD>ab</TD><TD>cd</TD></TR></TABLE>", 1, 4, command("Delete"),
         u"<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>a</TD>\r\n<TD>d</TD></TR></TBODY></TABLE>", u"\r\n"},
        {"a collapsed Delete deletes nothing", "<P>ab</P>", 1, 1, command("Delete"), u"<P>ab</P>", u"b"},
        {"RemoveFormat splits at the ends",
         "<P>a<B>b<I>cd</I></B>e<SPAN id=s>f</SPAN><A href=x.htm>g</A><FONT color=red>hi</FONT></P>", 2, 8,
         command("RemoveFormat"),
         u"<P>a<B>b</B>cde<SPAN id=s>f</SPAN><A href=\"x.htm\">g</A>h<FONT color=red>i</FONT></P>", u"i"},
        {"BackColor wraps the text", "<P>abc def</P>", 4, 7,
         [](TextRange &r) { r.execCommand("BackColor", false, "#FFB848"); },
         u"<P>abc <FONT style=\"BACKGROUND-COLOR: #ffb848\">def</FONT></P>", u""},
        {"BackColor inside a text node splits it", "<P>abc def ghi</P>", 4, 7,
         [](TextRange &r) { r.execCommand("BackColor", false, "#FFB848"); },
         u"<P>abc <FONT style=\"BACKGROUND-COLOR: #ffb848\">def</FONT> ghi</P>", u" "},
        {"BackColor on an exact FONT sets it there", "<P>abc <FONT color=red>def</FONT></P>", 4, 7,
         [](TextRange &r) { r.execCommand("BackColor", false, "#ffb848"); },
         u"<P>abc <FONT color=red style=\"BACKGROUND-COLOR: #ffb848\">def</FONT></P>", u""},
        {"Bold wraps", "<P>abc def</P>", 4, 7, command("Bold"), u"<P>abc <B>def</B></P>", u""},
        {"Bold inside bold unwraps", "<P>abc <B>def</B></P>", 4, 7, command("Bold"), u"<P>abc def</P>", u""},
        {"ForeColor", "<P>abc def</P>", 0, 3, [](TextRange &r) { r.execCommand("ForeColor", false, "#0000FF"); },
         u"<P><FONT color=#0000FF>abc</FONT> def</P>", u" "},
    };
    // Each iteration builds its own page, so each case starts with an empty undo stack.
    for (const EditCase &c : cases) {
        EditPage page(c.body);
        const QString before = page.html();
        TextRange r = page.span(c.from, c.to);
        c.edit(r);
        EXPECT_EQ(page.html(), QString::fromUtf16(c.expected)) << c.label;
        // Collapsing a copy to its end and extending it by one character reads the character just
        // after the edited range. A result of "\r\n" there means the next thing is a block break.
        TextRange next = r.duplicate();
        next.collapse(false);
        next.moveEnd("character", 1);
        EXPECT_EQ(next.text(), QString::fromUtf16(c.next)) << c.label;
        // An edit that changed nothing leaves no step for an undo to spend.
        EXPECT_EQ(page.undo().undoCount(), page.html() == before ? 0 : 1) << c.label;
    }
}

// Two formatting commands give two undo units. Each one keeps the range on "def" even while FONT
// elements are added and removed around it. Undoing twice walks back through both states in
// reverse order.
TEST(Editing, FormattingKeepsTheRangeOnItsText)
{
    EditPage page("<P>abc def ghi</P>");
    TextRange r = page.span(4, 7);
    r.execCommand("BackColor", false, "#ffb848");
    EXPECT_EQ(r.text(), "def");
    r.execCommand("RemoveFormat");
    EXPECT_EQ(r.text(), "def");
    EXPECT_EQ(page.html(), "<P>abc def ghi</P>");
    page.undo().undo();
    EXPECT_EQ(page.html(), "<P>abc <FONT style=\"BACKGROUND-COLOR: #ffb848\">def</FONT> ghi</P>");
    page.undo().undo();
    EXPECT_EQ(page.html(), "<P>abc def ghi</P>");
}

// empty() drops the selection without deleting anything, and leaves a caret at the old start,
// position 2. clear() deletes either the selected picture or the selected text and leaves a caret
// at the deletion point. Only the two clears count as undo units.
TEST(Editing, SelectionTypesClearAndEmpty)
{
    EditPage page("<P id=p>a<IMG id=i src=x.png>bc</P>");
    Selection &sel = selectionOf(page.doc);
    EXPECT_EQ(sel.type(), "None");
    page.span(2, 3).select();
    EXPECT_EQ(sel.type(), "Text");
    EXPECT_EQ(sel.createRange().text(), "b");
    sel.empty();
    EXPECT_EQ(sel.type(), "None");
    EXPECT_EQ(sel.createRange().startPosition(), 2);

    ASSERT_TRUE(sel.selectControl(page.el("i")));
    EXPECT_EQ(sel.type(), "Control");
    EXPECT_TRUE(sel.createRange().isNull());
    EXPECT_EQ(sel.createControlRange().item(0).id(), "i");
    EXPECT_TRUE(sel.clear());
    EXPECT_EQ(page.html(), "<P id=p>abc</P>");
    EXPECT_EQ(sel.type(), "None");
    EXPECT_EQ(sel.createRange().startPosition(), 1);

    page.span(1, 2).select();
    EXPECT_TRUE(sel.clear());
    EXPECT_EQ(page.html(), "<P id=p>ac</P>");
    EXPECT_EQ(sel.type(), "None");
    EXPECT_EQ(page.undo().undoCount(), 2);
}

// Positions in "one", break, "two": the break takes position 3, so span(5, 6) is the "w" of "two".
// Edits elsewhere, before it or inside another paragraph, leave both ranges on their own text.
TEST(Editing, LiveRangesFollowChanges)
{
    EditPage page("<P id=a>one</P><P id=b>two</P><P id=c>three</P>");
    TextRange stored = page.of("b");
    TextRange inner = page.span(5, 6);
    ASSERT_EQ(inner.text(), "w");
    page.el("a").insertAdjacentHTML("beforeBegin", "<P>new</P>");
    page.el("a").setInnerHTML("<B>uno</B>");
    EXPECT_EQ(stored.text(), "two");
    EXPECT_EQ(inner.text(), "w");
    // A range whose content is replaced collapses to the place of the change.
    page.el("b").setOuterHTML("<P id=b2>zwei</P>");
    EXPECT_EQ(stored.text(), "");
    EXPECT_EQ(stored.compareEndPoints("StartToStart", page.of("b2")), 0);
}

// Moving down is copy and delete: the selected paragraphs' htmlText is inserted before p4, then
// the selection is cleared. That makes two undo units, and p3 ends up first.
TEST(Editing, MoveDownMovesExactlyTheSelectedElements)
{
    EditPage page("<P id=p1>1</P><P id=p2>2</P><P id=p3>3</P><P id=p4>4</P>");
    TextRange sel = page.of("p1");
    sel.setEndPoint("EndToEnd", page.of("p2"));
    sel.select();
    QString html = selectionOf(page.doc).createRange().htmlText();
    page.el("p4").insertAdjacentHTML("beforeBegin", html);
    selectionOf(page.doc).clear();
    EXPECT_EQ(page.html(), bodyOf("<P id=p3>3</P><P id=p1>1</P><P id=p2>2</P><P id=p4>4</P>"));
    EXPECT_EQ(page.undo().undoCount(), 2);
}

TEST(Editing, UndoUnitsAndExactRestore)
{
    EditPage page("<P id=a>alpha</P><P id=b>beta <B>bold</B></P><P id=c>gamma</P>");
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Undo"), "Can't Undo");
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Redo"), "Can't Redo");
    // Each call must add exactly one undo unit. before[i] holds the body as it was just before
    // call i.
    const std::vector<std::function<void()>> calls = {
        [&] { page.el("a").setOuterHTML("<P id=a>ALPHA</P>"); },
        [&] { page.el("c").setInnerHTML("<I>g</I>amma"); },
        [&] { page.el("b").insertAdjacentHTML("afterEnd", "<P>x</P>"); },
        [&] { page.span(1, 3).pasteHTML("<B>L</B>"); },
        [&] { page.span(0, 1).setText("a"); },
        [&] { page.span(2, 9).execCommand("Delete"); },
        [&] { page.all().execCommand("RemoveFormat"); },
        [&] {
            page.span(0, 2).select();
            selectionOf(page.doc).clear();
        },
    };
    std::vector<QString> before;
    for (size_t i = 0; i < calls.size(); ++i) {
        before.push_back(page.html());
        calls[i]();
        EXPECT_EQ(page.undo().undoCount(), int(i + 1)) << "call " << i;
    }
    QString last = page.html();
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Undo"), "Undo");
    // Undoing in reverse must restore each before[i] exactly, and once the stack is empty undo
    // returns false.
    for (size_t i = calls.size(); i-- > 0;) {
        ASSERT_TRUE(EditCommands::undo(page.doc));
        EXPECT_EQ(page.html(), before[i]) << "undo of call " << i;
    }
    EXPECT_FALSE(EditCommands::undo(page.doc));
    // Redo i brings back the state after call i-1, which is before[i]. The last redo reaches the
    // final state, after which Redo reports that nothing is left.
    for (size_t i = 1; i < calls.size(); ++i) {
        ASSERT_TRUE(EditCommands::redo(page.doc));
        EXPECT_EQ(page.html(), before[i]) << "redo of call " << i - 1;
    }
    ASSERT_TRUE(EditCommands::redo(page.doc));
    EXPECT_EQ(page.html(), last);
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Redo"), "Can't Redo");
}

// With 105 edits, the stack keeps 100 units while doneCount still counts all 105. Undo and redo
// move doneCount by one, and loading a new document resets it to 0.
TEST(Editing, DoneCountKeepsGrowingWhenTheCapDropsOldUnits)
{
    EditPage page("<P id=a>alpha</P>");
    for (int i = 0; i < 105; ++i)
        page.el("a").setInnerHTML(QString::number(i));
    EXPECT_EQ(page.undo().undoCount(), 100);
    EXPECT_EQ(page.undo().doneCount(), 105);
    ASSERT_TRUE(EditCommands::undo(page.doc));
    EXPECT_EQ(page.undo().doneCount(), 104);
    ASSERT_TRUE(EditCommands::redo(page.doc));
    EXPECT_EQ(page.undo().doneCount(), 105);
    page.doc.loadHtml("<P>new</P>");
    EXPECT_EQ(page.undo().doneCount(), 0);
}

// The paste and the two attribute writes that follow it in the same event-loop turn form a single
// undo unit.
TEST(Editing, AttributeWritesJoinTheUnitOfTheirTurn)
{
    EditPage page("<P id=p>text</P>");
    QString original = page.html();
    // A note link: paste, then two attribute writes, counted as one step.
    page.span(0, 4).pasteHTML("<A href=#n1 id=link>text</A>");
    page.el("link").setAttribute("name", "n1");
    page.el("link").removeAttribute("id");
    EXPECT_EQ(page.undo().undoCount(), 1);
    // Running the event loop ends the turn, so the align write below is not recorded at all. An
    // undo of the later insertion therefore keeps it, and so does the undo of the paste.
    QCoreApplication::processEvents();
    // Later property writes are not undo steps and survive an undo of something else.
    page.el("p").setAttribute("align", "center");
    EXPECT_EQ(page.undo().undoCount(), 1);
    page.el("p").insertAdjacentHTML("afterEnd", "<P>x</P>");
    ASSERT_TRUE(EditCommands::undo(page.doc));
    EXPECT_EQ(page.el("p").getAttribute("align"), "center");
    ASSERT_TRUE(EditCommands::undo(page.doc));
    EXPECT_EQ(page.html(), QString(original).replace("<P id=p>", "<P id=p align=center>"));
}

// Three typed characters at one caret make one unit, and moving the caret starts another. The
// steps that follow make units 3 to 5: Enter, Backspace and Delete. Three undos go back to the
// state after unit 2.
TEST(Editing, TypingRunsEnterAndDeleteKeys)
{
    EditPage page("<DIV id=d class=c>abcd</DIV>");
    page.span(2, 2).select();
    EditCommands::typeText(page.doc, "x");
    EditCommands::typeText(page.doc, "y");
    EditCommands::typeText(page.doc, "z");
    EXPECT_EQ(page.html(), "<DIV id=d class=c>abxyzcd</DIV>");
    EXPECT_EQ(page.undo().undoCount(), 1);
    // A caret move ends the run.
    page.span(1, 1).select();
    EditCommands::typeText(page.doc, "-");
    EXPECT_EQ(page.undo().undoCount(), 2);

    // Enter splits the DIV. The new DIV copies the class but not the id, and the caret lands at 3,
    // the start of the new block.
    EXPECT_TRUE(EditCommands::insertParagraph(page.doc));
    EXPECT_EQ(page.html(), bodyOf("<DIV id=d class=c>a-</DIV><DIV class=c>bxyzcd</DIV>"));
    EXPECT_EQ(selectionOf(page.doc).createRange().startPosition(), 3);
    EXPECT_TRUE(EditCommands::deleteBackward(page.doc));
    EXPECT_EQ(page.html(), "<DIV id=d class=c>a-bxyzcd</DIV>");
    EXPECT_TRUE(EditCommands::deleteForward(page.doc));
    EXPECT_EQ(page.html(), "<DIV id=d class=c>a-xyzcd</DIV>");
    EXPECT_EQ(page.undo().undoCount(), 5);

    ASSERT_TRUE(EditCommands::undo(page.doc));
    ASSERT_TRUE(EditCommands::undo(page.doc));
    ASSERT_TRUE(EditCommands::undo(page.doc));
    EXPECT_EQ(page.html(), "<DIV id=d class=c>a-bxyzcd</DIV>");

    // Enter inside a table cell inserts a BR rather than a new block.
    EditPage cell("<TABLE><TR><TD id=t>ab</TD></TR></TABLE>");
    cell.span(1, 1).select();
    EditCommands::insertParagraph(cell.doc);
    EXPECT_EQ(cell.el("t").innerHTML(), "a<BR>b");
}

// Turning design mode on and loading a document each empty the undo stack. Loading also leaves no
// selection.
TEST(Editing, LoadAndDesignModeSwitchEmptyTheStack)
{
    EditPage page("<P id=p>a</P>");
    page.el("p").setInnerHTML("b");
    EXPECT_EQ(page.undo().undoCount(), 1);
    page.doc.setDesignMode("On");
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Undo"), "Can't Undo");
    page.el("p").setInnerHTML("c");
    page.doc.loadHtml("<P>new</P>");
    EXPECT_EQ(EditCommands::queryCommandText(page.doc, "Undo"), "Can't Undo");
    EXPECT_EQ(selectionOf(page.doc).type(), "None");
}

} // namespace
