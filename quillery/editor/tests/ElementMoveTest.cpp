/*
 * Tests moving complete elements by drag in a structure-editing view over the sample book. A drag
 * is two steps in a fixed order: CopyCutSelectionToClipboard first takes the selection, then
 * MoveCompleteElements drops it at a client point. Each test checks the flattened body, what stays
 * selected and the saved flag, which clears only when something moved. It also checks that one
 * undo restores the body. Refused selections must show a message and leave the book untouched.
 */
#include "quillery/editor/ElementMove.h"

#include "StructureEditingView.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/ElementClipboard.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QString>

class ElementMove : public StructureEditingView
{
protected:
    // Sample elements of the book, each named by its opening tag and a piece of its text.
    HtmlElement Snow() { return Element("<DIV align=justify>", "The snow"); }
    HtmlElement Look() { return Element("<DIV align=justify>", "Look"); }
    HtmlElement Centred() { return Element("<DIV align=center>", "A centred line"); }
    HtmlElement Quoted() { return Element("<DIV align=justify>", "See"); }
    // Starts a drag on `range` and releases it at `drop`.
    void Drag(const TextRange &range, QPoint drop)
    {
        // The copy step must come before the move step; the last test shows that the move drops
        // what this copy took, not the system clipboard's current text.
        Select(range);
        Press('C', [&] { CopyCutSelectionToClipboard(Context(), false, true); });
        Press('C', [&] { MoveCompleteElements(Context(), drop.x(), drop.y()); });
    }
    // The body HTML with every CrLf removed, so containment checks do not depend on where the
    // serialiser breaks lines.
    QString Flat() { return Doc().body().innerHTML().remove(CrLf); }
    // The two adjacent sample paragraphs in order, flattened the same way; a correct move leaves
    // exactly one copy of this run.
    QString Pair() { return Snow().outerHTML().remove(CrLf) + Look().outerHTML().remove(CrLf); }
};

TEST_F(ElementMove, WholeParagraphsMoveAndStaySelected)
{
    const QString pair = Pair();
    struct Case
    {
        const char *name;
        std::function<HtmlElement()> target;
    };
    // One target lies above the selected pair and one below it, so both move directions are
    // covered.
    const Case cases[] = {
        {"up before the centred line", [&] { return Centred(); }},
        {"down before a later paragraph", [&] { return Element("<DIV align=center><IMG"); }},
    };
    for (const Case &c : cases) {
        Reveal(Snow());
        const HtmlElement target = c.target();
        const QString targetHtml = target.outerHTML().remove(CrLf);
        Drag(ElementsRange(Snow(), Look()), ClientPointOf(target, 2));
        // The pair must now stand directly before the target's HTML.
        EXPECT_TRUE(Flat().contains(pair + targetHtml)) << c.name << Flat().toStdString();
        EXPECT_EQ(Flat().count(pair), 1) << c.name;
        // The moved pair is still the selection after the drop.
        EXPECT_EQ(Sel().createRange().text().remove(CrLf), ElementsRange(Snow(), Look()).text().remove(CrLf)) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectOneUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(ElementMove, ASelectionTallerThanTheViewMoves)
{
    // A book of 400 paragraphs, so a selection of paragraphs 20 to 300 is taller than the view.
    LoadLongBook(400);
    Rebase();
    QString moved;
    for (int i = 20; i <= 300; ++i)
        moved += LongBookParagraph(i).outerHTML().remove(CrLf);
    const QString target = LongBookParagraph(2).outerHTML().remove(CrLf);
    // Selecting scrolls the view to the selection's end; the drop is made once it is back at the top.
    Select(ElementsRange(LongBookParagraph(20), LongBookParagraph(300)));
    // Scrolling back to the top brings paragraph 2 into view, so ClientPointOf gives a point on
    // the visible page.
    Doc().body().setScrollTop(0);
    Settle();
    Press('C', [&] { CopyCutSelectionToClipboard(Context(), false, true); });
    const QPoint drop = ClientPointOf(LongBookParagraph(2), 2);
    Press('C', [&] { MoveCompleteElements(Context(), drop.x(), drop.y()); });
    EXPECT_TRUE(Flat().contains(moved + target));
    // The moved run appears only once; it was not duplicated.
    EXPECT_EQ(Flat().count("Paragraph 20 of"), 1);
    // 281 is the count of paragraphs 20 through 300 inclusive, all still selected after the move.
    EXPECT_EQ(Sel().createRange().text().count("Paragraph"), 281);
    ExpectOneUndoRestores("moved up");
}

TEST_F(ElementMove, ADropAtTheSelectionsOwnStartChangesNothing)
{
    Reveal(Snow());
    // The first client rectangle of the first selected paragraph; the drop lands just inside its
    // left edge, which is the selection's own start.
    const QRect start = ElementsRange(Snow(), Snow()).getClientRects().front();
    Drag(ElementsRange(Snow(), Look()), QPoint(start.left() + 1, start.center().y()));
    ExpectBody(bodyBefore, "at the selection's own start");
    // Nothing changed, so the book still counts as saved.
    EXPECT_TRUE(BookSaved);
}

TEST_F(ElementMove, PlainWordsMoveAsText)
{
    Reveal(Snow());
    const QRect river = Over("river").getClientRects().front();
    // Dropping "early" just inside the start of "river" moves it as plain text: the expected
    // result is "earlyriver" with no space added, and the text after the bold no longer holds it.
    Drag(Over("early"), QPoint(river.left() + 1, river.center().y()));
    EXPECT_TRUE(Flat().contains("Look, the earlyriver!")) << Look().outerHTML().toStdString();
    EXPECT_FALSE(Flat().contains("</B> early"));
    ExpectOneUndoRestores("words");
}

TEST_F(ElementMove, OtherSelectionsAreRefused)
{
    Reveal(Snow());
    struct Case
    {
        const char *name;
        std::function<TextRange()> range;
    };
    const Case cases[] = {
        {"words with <", [&] { return Over("2 < 3"); }},
        {"from the middle of one paragraph into the next", [&] { return Between("early", 0, "river", 0); }},
    };
    for (const Case &c : cases) {
        QString shown;
        // The next modal dialog is answered by collecting the text of its labels and rejecting it,
        // so the message can be checked without a user.
        AnswerNextModal([&](QDialog *window) {
            for (QLabel *label : window->findChildren<QLabel *>())
                shown += label->text();
            window->reject();
        });
        Drag(c.range(), PointOn("Look"));
        EXPECT_TRUE(shown.contains("Only complete element(s) can be moved")) << c.name << shown.toStdString();
        ExpectBody(bodyBefore, c.name);
        EXPECT_TRUE(BookSaved) << c.name;
    }
}

TEST_F(ElementMove, AClipboardChangedDuringTheDragIsNotPasted)
{
    Reveal(Snow());
    Select(ElementsRange(Snow(), Look()));
    Press('C', [&] { CopyCutSelectionToClipboard(Context(), false, true); });
    // Another program's text replaces the system clipboard between the copy and the drop.
    QGuiApplication::clipboard()->setText("another program");
    Press('C', [&] { MoveCompleteElements(Context(), ClientPointOf(Centred(), 2).x(), ClientPointOf(Centred(), 2).y()); });
    EXPECT_FALSE(Flat().contains("another program"));
    EXPECT_EQ(Flat().count(Pair()), 1);
    ExpectOneUndoRestores("moved from the drag's own copy");
}
