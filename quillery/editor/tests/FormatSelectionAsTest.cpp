/*
 * Tests FormatSelectionAsElement, which turns the current selection into a named element kind and
 * reports that kind in the status panel SymNum. The helpers build the expected markup of justified
 * paragraphs, cites and titles, and the fixture finds justified paragraphs by their text and
 * builds ranges over them. Each case selects, formats and compares the body with the saved body
 * after one fragment replacement. It also checks the new selection, the status text, the unsaved
 * flag and that a single undo restores the body.
 */
#include "quillery/editor/FormatSelectionAs.h"

#include "StructureEditingView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"

#include <QString>

namespace {
// Both sample paragraphs as the saved body holds them, used as the fragments to replace.
const QString Snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that year.<A name=uBmk_1>1</A></DIV>";
const QString Look = "<DIV align=justify>" + Indent + "-&nbsp;Look, the river!</DIV>";
QString Paragraph(const QString &text)
{
    return "<DIV align=justify>" + Indent + text + "</DIV>";
}
QString Cite(const QString &text)
{
    return "<SPAN id=cite><FONT color=#008000>" + Paragraph(text) + "</FONT></SPAN>";
}
QString Title(const QString &text)
{
    return "<SPAN id=title><DIV align=center><FONT color=#001950><B>" + text + "</B></FONT></DIV></SPAN>";
}
} // namespace

class FormatSelectionAs : public StructureEditingView
{
protected:
    // Hides the base Element so that a text alone finds a justified paragraph.
    HtmlElement Element(const QString &text) { return EditorBookView::Element("<DIV align=justify>", text); }
    TextRange Whole(const QString &text) { return ElementsRange(Element(text), Element(text)); }
    // A range from the paragraph's start up to just before `to`.
    TextRange FromStartOf(const QString &paragraph, const QString &to)
    {
        TextRange range = Whole(paragraph);
        range.setEndPoint("EndToStart", CaretIn(to));
        return range;
    }
};

TEST_F(FormatSelectionAs, SelectionsBecomeTheKind)
{
    struct Case
    {
        const char *name;
        std::function<TextRange()> selection;
        const char *kind;
        bool around;
        QString before, after;
        // A text that the selection after formatting must contain.
        const char *selectedAfter; // text the selection holds afterwards
    };
    // A whole paragraph between paragraphs with text gets empty paragraphs on both sides. Before
    // an existing empty paragraph, only one is added before it, and setting around adds one after
    // as well. A title loses the dash's non-breaking space. Middle words split their paragraph
    // into three, dropping its bold. Formatting from a paragraph's start gives a cite, then the
    // rest as a paragraph.
    const Case cases[] = {
        {"whole paragraph between paragraphs with text", [&] { return Whole("The snow"); }, "title", false, Snow,
         Empty + Title("The snow melted early that year.<A name=uBmk_1>1</A>") + Empty, "The snow melted"},
        {"whole paragraph before an empty one", [&] { return Whole("Look, the river"); }, "title", false, Look,
         Empty + Title("- Look, the river!"), "Look, the river"},
        {"empty paragraphs around", [&] { return Whole("Look, the river"); }, "title", true, Look,
         Empty + Title("- Look, the river!") + Empty, "Look, the river"},
        {"middle words", [&] { return Over("early that"); }, "cite", false, Snow,
         Paragraph("The snow melted") + "\r\n" + Cite("early that") + "\r\n" + Paragraph("year.<A name=uBmk_1>1</A>"),
         "year."},
        {"from a paragraph's start", [&] { return FromStartOf("Look, the river", "the river"); }, "cite", false, Look,
         Cite("-&nbsp;Look,") + "\r\n" + Paragraph("the river!"), "the river!"},
    };
    for (const Case &c : cases) {
        Select(c.selection());
        Reveal(Sel().createRange().parentElement());
        FormatSelectionAsElement(Context(), c.kind, false, false, c.around, false);
        QString expected = bodyBefore;
        expected.replace(c.before, c.after);
        ExpectBody(expected, c.name);
        EXPECT_FALSE(BookSaved) << c.name;
        EXPECT_TRUE(Sel().createRange().text().contains(c.selectedAfter)) << c.name;
        EXPECT_EQ(status.panels.value("SymNum"), c.kind) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(FormatSelectionAs, NothingForACaretOrAnUnknownKind)
{
    // A caret alone and an unknown kind both leave the body, the saved flag and the status text
    // untouched.
    for (const char *kind : {"title", "no such kind"}) {
        Select(kind == QString("title") ? CaretIn("snow") : Over("snow"));
        FormatSelectionAsElement(Context(), kind, false, false, false, false);
        ExpectBody(bodyBefore, kind);
        EXPECT_TRUE(BookSaved) << kind;
        EXPECT_EQ(status.panels.value("SymNum"), "") << kind;
    }
}

TEST_F(FormatSelectionAs, StatusTexts)
{
    // Kinds whose status text differs from their name; for example, "center" reports "centred".
    const std::pair<const char *, const char *> cases[] = {
        {"paragraphKeepStyles", "paragraph"}, {"center", "centred"}, {"left", "division"}, {"txtaut", "text author"}};
    for (const auto &[kind, text] : cases) {
        Select(Whole("The snow"));
        FormatSelectionAsElement(Context(), kind, false, false, false, false);
        EXPECT_EQ(status.panels.value("SymNum"), text) << kind;
        // Undo restores the body before the next kind is tried.
        UndoRedo(Doc(), "undo");
        ExpectBody(bodyBefore, kind);
    }
}
