/*
 * Tests deleting from the book with EditorDeleteSelection and replacing a selection with
 * RemoveSelectionFormatting. `PressDelete` sends the Delete or Backspace key code through `Press`
 * together with the delete call. Whole selected elements go as elements, characters and words as
 * text, and a selected picture as an object. Each of these changes must clear BookSaved and be
 * undone by a single undo step. A key pressed at either end of the book changes nothing and makes
 * no undo unit.
 */
#include "quillery/editor/StructureDelete.h"

#include "StructureEditingView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/SelectionSpan.h"

#include <QString>

namespace {
constexpr int VkBackspace = 8;
constexpr int VkDelete = 46;
} // namespace

class StructureDelete : public StructureEditingView
{
protected:
    bool PressDelete(bool backspace = false)
    {
        return Press(backspace ? VkBackspace : VkDelete,
                     [&] { EditorDeleteSelection(Context(), true, backspace); });
    }
    HtmlElement Snow() { return Element("<DIV align=justify>", "The snow"); }
    HtmlElement Look() { return Element("<DIV align=justify>", "Look"); }
    HtmlElement EmptyParagraph() { return Element("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>"); }
};

TEST_F(StructureDelete, WholeElementsGoAsElements)
{
    struct Case
    {
        const char *name;
        std::function<HtmlElement()> last;
    };
    const Case cases[] = {
        {"one whole paragraph", [&] { return Snow(); }},
        {"three whole paragraphs", [&] { return EmptyParagraph(); }},
    };
    for (const Case &c : cases) {
        const HtmlElement first = Snow(), last = c.last();
        QString expected = bodyBefore;
        // The expected body is built by removing the outerHTML of each element from `first`
        // through `last`. Each step uses GetNextElementIndex with false, so it does not go into
        // children. In the three-paragraph row this removes Snow, the paragraph after it and the
        // empty paragraph.
        for (HtmlElement e = first;; e = ElementAtIndex(Context(), GetNextElementIndex(Context(), e.sourceIndex(), false))) {
            expected.remove(e.outerHTML().remove(CrLf));
            if (e == last)
                break;
        }
        Select(ElementsRange(first, last));
        Reveal(first);
        // PressDelete returns false in each delete case of this file.
        EXPECT_FALSE(PressDelete()) << c.name;
        ExpectBody(expected, c.name);
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(StructureDelete, CaretLandsAfterTheIndentOfTheNextElement)
{
    // Five leading non-breaking spaces: the caret stops after the fourth.
    Look().setInnerHTML("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Look");
    Rebase();
    Select(ElementsRange(Snow(), Snow()));
    Reveal(Snow());
    PressDelete();
    // With five leading spaces, the caret lands one character before "Look", after the fourth
    // space. With exactly four, it lands directly before "Look".
    ExpectCaretAt(CaretIn("Look", -1), "five spaces");
    ExpectOneUndoRestores("five spaces");

    Look().setInnerHTML("&nbsp;&nbsp;&nbsp;&nbsp;Look");
    Rebase();
    Select(ElementsRange(Snow(), Snow()));
    PressDelete();
    ExpectCaretAt(CaretIn("Look"), "the indent");
}

TEST_F(StructureDelete, TextAndCharactersAtACaret)
{
    struct Case
    {
        const char *name;
        TextRange range;
        bool backspace;
        const char *before, *after;
    };
    const Case cases[] = {
        {"Delete at a caret", CaretIn("snow", 1), false, "The snow <B>", "The sow <B>"},
        {"Backspace at a caret", CaretIn("snow", 1), true, "The snow <B>", "The now <B>"},
        {"a word between blanks", Over("early"), false, "</B> early that", "</B>  that"},
    };
    for (const Case &c : cases) {
        // The start is recorded before the key. Delete leaves the caret there, and Backspace moves
        // it back by one.
        const int at = c.range.startPosition();
        Select(c.range);
        EXPECT_FALSE(PressDelete(c.backspace)) << c.name;
        QString expected = bodyBefore;
        expected.replace(c.before, c.after);
        ExpectBody(expected, c.name);
        EXPECT_EQ(Sel().createRange().startPosition(), c.backspace ? at - 1 : at) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(StructureDelete, ASelectedPictureGoesAsAnObject)
{
    // The picture must be selected as a control for the delete to treat it as an object.
    ASSERT_TRUE(Sel().selectControl(Element("<IMG")));
    EXPECT_FALSE(PressDelete());
    QString expected = bodyBefore;
    expected.remove("<IMG src=\"river.jpg\">");
    ExpectBody(expected, "picture");
    EXPECT_FALSE(BookSaved);
    ExpectOneUndoRestores("picture");
}

TEST_F(StructureDelete, NothingBeyondTheBooksEnds)
{
    for (const bool backspace : {false, true}) {
        TextRange caret = TextRange::create(Doc());
        // collapse(true) moves to the start, so Backspace is tried at the very start of the book
        // and Delete at the very end.
        caret.collapse(backspace);
        Select(caret);
        EXPECT_FALSE(PressDelete(backspace)) << backspace;
        ExpectBody(bodyBefore, backspace ? "Backspace" : "Delete");
        EXPECT_TRUE(BookSaved) << backspace;
        // A refused key makes no undo unit and leaves the book saved.
        EXPECT_EQ(UnitsMade(), 0) << backspace;
    }
}

TEST_F(StructureDelete, ReplacementBySelectionKind)
{
    const QString newHtml = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;New</DIV>";
    int first = 0, last = 0;

    // A part of a paragraph, with whole elements only: refused, nothing touched.
    Select(Over("early that"));
    // With whole elements required, a part of a paragraph is refused: the body is unchanged and
    // BookSaved stays set.
    EXPECT_FALSE(RemoveSelectionFormatting(Context(), newHtml, true, true, first, last));
    ExpectBody(bodyBefore, "");
    EXPECT_TRUE(BookSaved);

    // The same part otherwise: its formatting removed, deleted, the new HTML pasted.
    EXPECT_TRUE(RemoveSelectionFormatting(Context(), "<B>new</B>", false, true, first, last));
    EXPECT_TRUE(Element("<DIV align=justify>", "The snow").innerHTML().contains("</B> <B>new</B> year."))
        << Snow().innerHTML().toStdString();
    ExpectOneUndoRestores("part");
    Rebase();

    // Several whole elements: replaced by the new HTML, which is selected.
    const int snow = Snow().sourceIndex();
    Select(ElementsRange(Snow(), Look()));
    EXPECT_TRUE(RemoveSelectionFormatting(Context(), newHtml, true, true, first, last));
    EXPECT_EQ(first, snow);
    // The inserted paragraph's four non-breaking spaces and "New" are selected, and `first`
    // reports the removed Snow's index.
    EXPECT_TRUE(Sel().createRange().text().startsWith(QString(4, QChar(0xA0)) + "New"));
    ExpectOneUndoRestores("several");
}
