// The caret-unit map under edits: a map patched change by change must equal
// one built afresh, a replace-all is one undo unit, and deep nesting walks.

#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "QStringPrinter.h"
#include "RangePage.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every answer of the document's (patched) map against a map built now.
testing::AssertionResult sameAsFreshMap(HtmlDocument &doc)
{
    CaretUnits &patched = DocumentEditing::of(doc).units();
    CaretUnits fresh(doc);
    if (patched.length() != fresh.length())
        return testing::AssertionFailure() << "length " << patched.length() << ", afresh " << fresh.length();
    if (patched.flatText() != fresh.flatText())
        return testing::AssertionFailure() << "units " << testing::PrintToString(patched.flatText()) << ", afresh "
                                           << testing::PrintToString(fresh.flatText());
    for (int p = 0; p <= fresh.length(); ++p) {
        if (!(patched.startPointAt(p) == fresh.startPointAt(p)) || !(patched.endPointAt(p) == fresh.endPointAt(p))
            || patched.blockNumberAt(p) != fresh.blockNumberAt(p) || patched.blockElementAt(p) != fresh.blockElementAt(p)
            || patched.isBreakUnit(p) != fresh.isBreakUnit(p))
            return testing::AssertionFailure() << "position " << p;
    }
    std::vector<Node *> stack {doc.body().node()};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        int size = int(n->isElement() ? n->children.size() : n->data().size());
        for (int offset = 0; offset <= size; ++offset) {
            DomPoint point {n->shared_from_this(), offset};
            if (patched.positionOf(point) != fresh.positionOf(point))
                return testing::AssertionFailure() << "point " << n->tag().toStdString() << testing::PrintToString(n->data())
                                                   << " " << offset << ": " << patched.positionOf(point)
                                                   << ", afresh " << fresh.positionOf(point);
        }
        for (const NodePtr &c : n->children)
            stack.push_back(c.get());
    }
    return testing::AssertionSuccess();
}

// Edits of text and markup in random order, each a few changes of the tree,
// with undo and redo among them: after each, the patched map equals a fresh
// one and the range text equals innerText.
TEST(UnitMapPatch, RandomEditsKeepThePatchedMapEqualToAFreshOne)
{
    const QString fixture = "<P>one <B>two</B> three</P><DIV>four <I>five <U>six</U></I> seven<BR>eight </DIV>"
                            "<PRE>pre  text\nline <B>two</B>\n</PRE><P>img <IMG src=a.png> after</P>"
                            "<DIV><SPAN>inline<P>block in span</P>tail </SPAN></DIV> body <!-- c --> text <BR> more"
                            "<P>x</P><!-- between blocks --><P>y</P>"
                            "<TABLE><TR><TD>cell <B>b</B></TD><TD></TD></TR></TABLE><SCRIPT>hidden</SCRIPT>";
    RangePage page(fixture);
    const QString texts[] = {"x", " ", "a ", " b", "x  y", "ё", "", "line\r\nbreak", "\u00A0"};
    const QString snippets[] = {"<B>wolf</B>", "<I> i </I>", "<SPAN>s<U>u</U> </SPAN>", "<BR>", "<IMG src=b.png>",
                                "&nbsp;", " ", "<P>block</P>", "t<BR> ", "<!-- note -->", "q"};
    const QString commands[] = {"Bold", "Italic", "Underline", "RemoveFormat", "Delete", "ForeColor"};
    const QString places[] = {"beforeBegin", "afterBegin", "beforeEnd", "afterEnd"};
    UndoStack &undo = DocumentEditing::of(page.doc).undoStack();
    Selection &selection = selectionOf(page.doc);
    std::mt19937 random(20261214);
    auto pick = [&](int count) { return int(random() % unsigned(count)); };
    for (int step = 0; step < 400; ++step) {
        int length = DocumentEditing::of(page.doc).units().length();
        // Mostly short ranges, so that the page keeps its variety; refilled when it wears thin.
        int a = pick(length + 1);
        int b = std::min(length, a + (pick(8) == 0 ? pick(40) : pick(4)));
        TextRange range = page.span(a, b);
        if (length < 80)
            range.collapse(false);
        int op = pick(11);
        switch (op) {
        case 0:
            if (length < 80) {
                range.pasteHTML(fixture);
                break;
            }
            [[fallthrough]];
        case 1:
            range.setText(texts[pick(std::size(texts))]);
            break;
        case 2:
        case 3:
            range.pasteHTML(snippets[pick(std::size(snippets))]);
            break;
        case 4:
            range.execCommand(commands[pick(std::size(commands))], false, "red");
            break;
        case 5:
            selection.moveCaretTo(a, false);
            EditCommands::typeText(page.doc, texts[pick(6)]);
            break;
        case 6:
            selection.moveCaretTo(a, false);
            pick(2) ? EditCommands::deleteBackward(page.doc) : EditCommands::deleteForward(page.doc);
            break;
        case 7:
            selection.moveCaretTo(a, false);
            pick(2) ? EditCommands::insertParagraph(page.doc) : EditCommands::insertLineBreak(page.doc);
            break;
        case 8:
            undo.undo();
            break;
        case 9:
            undo.redo();
            break;
        case 10: {
            ElementCollection elements = page.doc.body().all();
            if (elements.length() > 0)
                    elements.item(pick(elements.length()))
                    .insertAdjacentHTML(places[pick(std::size(places))], snippets[pick(std::size(snippets))]);
            break;
        }
        }
        ASSERT_TRUE(sameAsFreshMap(page.doc)) << "step " << step << ", operation " << op;
        ASSERT_EQ(page.all().text(), page.doc.body().innerText()) << "step " << step << ", operation " << op;
    }
}

// A replace-all that inserts markup, as the editor runs it: findText, then
// pasteHTML, inside one undo group. Matches sit at block edges, inside
// formatting and next to blanks.
TEST(UnitMapPatch, ReplaceAllWithMarkupIsOneUndoUnit)
{
    RangePage page("<DIV>fox one fox</DIV><DIV><I>fox</I> two <B>a fox b</B></DIV><P> fox </P><P>foxfox<BR>fox</P>");
    const QString original = page.doc.body().innerHTML();
    UndoStack &undo = DocumentEditing::of(page.doc).undoStack();
    int replaced = 0;
    {
        UndoGroup group(undo);
        TextRange r = page.all();
        r.collapse(true);
        while (r.findText("fox")) {
            r.pasteHTML("<B>wolf</B>");
            ++replaced;
            ASSERT_EQ(page.all().text(), page.doc.body().innerText()) << "after replacement " << replaced;
        }
    }
    EXPECT_EQ(replaced, 8);
    EXPECT_TRUE(sameAsFreshMap(page.doc));
    EXPECT_EQ(page.doc.body().innerText(), "wolf one wolf\r\nwolf two a wolf b\r\nwolf\r\nwolfwolf\r\nwolf");
    const QString replacedHtml = page.doc.body().innerHTML();
    EXPECT_EQ(undo.undoCount(), 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(page.doc.body().innerHTML(), original);
    EXPECT_TRUE(sameAsFreshMap(page.doc));
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(page.doc.body().innerHTML(), replacedHtml);
    EXPECT_EQ(page.all().text(), page.doc.body().innerText());
}

// Typing at the end of a line: the caret and what follows move on with the
// typed character, however the line ends.
TEST(UnitMapPatch, TypingAtALineEndMovesTheCaret)
{
    const char *pages[] = {"<P>abc<BR>def</P>", "<P>abc</P><P>def</P>", "<P>abc<IMG src=a.png></P>", "<P>abc</P>"};
    for (const char *html : pages) {
        RangePage page(html);
        Selection &selection = selectionOf(page.doc);
        selection.moveCaretTo(3, false);
        EditCommands::typeText(page.doc, "x");
        EditCommands::typeText(page.doc, "y");
        EXPECT_EQ(selection.focusPosition(), 5) << html;
        EXPECT_TRUE(sameAsFreshMap(page.doc)) << html;
        EXPECT_EQ(page.all().text(), page.doc.body().innerText()) << html;
    }
}

// Nesting deeper than a recursive walk of the tree survives.
TEST(UnitMapPatch, DeeplyNestedInlineSpans)
{
    constexpr int Depth = 100000;
    RangePage page("<P>before</P>");
    // Built from the inside out, so that each step is a change at the top.
    NodePtr text = Node::createText("deep");
    NodePtr top = text;
    for (int i = 0; i < Depth; ++i) {
        NodePtr span = Node::createElement("SPAN");
        DomEdit::replaceChildren(*span, 0, 0, {top});
        top = span;
    }
    Node &body = *page.doc.body().node();
    DomEdit::replaceChildren(body, int(body.children.size()), 0, {top});

    CaretUnits &units = DocumentEditing::of(page.doc).units();
    EXPECT_EQ(units.text(0, units.length()), "before\r\ndeep");
    EXPECT_EQ(units.positionOf({text, 2}), 9);
    TextRange r = page.span(9, 9);
    r.setText("X");
    EXPECT_EQ(text->data(), "deXep");
    EXPECT_EQ(page.all().text(), "before\r\ndeXep");
}

} // namespace
