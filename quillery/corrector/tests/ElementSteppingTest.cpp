/*
 * Tests for stepping the selection from element to element through the document's all collection.
 * The globals CurrentElementIndex and CurrentElementScrollTop hold the position between calls. The
 * tests check the order of elements taken going down, turning round, the beeps at both ends,
 * restarting from the view's top when the stored scroll position no longer matches, and dropping
 * the last element of a selection.
 */
#include "quillery/corrector/ElementStepping.h"

#include "CorrectorBookView.h"
#include "quillery/core/ElementSelection.h"

#include <QString>
#include <QStringList>

class ElementStepping : public CorrectorBookView
{
protected:
    // What the last step selected: the element before (or after) the index it left.
    QString Stepped(bool down)
    {
        // After a step down the index already stands past the element it selected, so that element
        // is at index minus one; after a step up it is at index plus one.
        const HtmlElement e = Doc().all().item(CurrentElementIndex + (down ? -1 : 1));
        return e.tagName() + (e.id().isEmpty() ? QString() : "#" + e.id());
    }
    // The tests and the commands both change these globals, so each one is held in a ScopedChange
    // member for the test's lifetime.
    ScopedChange<int> index{CurrentElementIndex};
    ScopedChange<int> scroll{CurrentElementScrollTop};
};

TEST_F(ElementStepping, DownPassesInlineElementsAndCentredLines)
{
    CurrentElementIndex = IndexOf("<H2 id=BookAuthor");
    CurrentElementScrollTop = Doc().body().scrollTop();
    QStringList steps;
    for (int i = 0; i < 6; ++i) {
        SelectElementUpDown(Context(), "down");
        steps << Stepped(true);
    }
    EXPECT_EQ(steps, QStringList({"H2#BookAuthor", "H2#BookTitle", "BR", "SPAN#title", "BR", "DIV"}));
    // Both sides are trimmed so only the words are compared; the indent's no-break spaces count as
    // white space for trimmed().
    EXPECT_EQ(Sel().createRange().text().trimmed(), QString::fromUtf8("\u00a0\u00a0\u00a0\u00a0one two three").trimmed());
    EXPECT_EQ(beeps, 0);

    // Turning round takes the element the index already points at.
    SelectElementUpDown(Context(), "up");
    EXPECT_EQ(Stepped(false), "DIV");
    EXPECT_TRUE(Sel().createRange().text().contains("snow"));
}

TEST_F(ElementStepping, EndsOfTheBookBeepAndKeepTheSelection)
{
    const int count = Doc().all().length();
    // Starting at the last index: the first step down selects the last element and beeps once. The
    // next step beeps twice more, leaves the index at count and keeps the selection.
    CurrentElementIndex = count - 1;
    CurrentElementScrollTop = Doc().body().scrollTop();
    SelectElementUpDown(Context(), "down"); // the last paragraph, then past the end
    EXPECT_EQ(beeps, 1);
    const QString selected = Sel().createRange().htmlText();
    SelectElementUpDown(Context(), "down");
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(CurrentElementIndex, count);
    EXPECT_EQ(Sel().createRange().htmlText(), selected);

    CurrentElementIndex = 1;
    SelectElementUpDown(Context(), "up");
    EXPECT_EQ(CurrentElementIndex, 0);
    EXPECT_GE(beeps, 5);
}

TEST_F(ElementStepping, AScrolledViewRestartsAtItsTopLeftCorner)
{
    // A short view, so that the book scrolls.
    view.resize(800, 150);
    Settle();
    const HtmlElement second = Element("<SPAN id=title>", "Chapter Two");
    Doc().body().setScrollTop(second.offsetTop());
    Settle();
    CurrentElementIndex = IndexOf("<H2 id=BookAuthor");
    // A stored scroll top of -1 can never equal the body's, so the step starts again from what the
    // view shows rather than from the stored index.
    CurrentElementScrollTop = -1;
    ASSERT_GT(Doc().body().scrollTop(), 0);
    SelectElementUpDown(Context(), "down");
    // Taken from the view's top, just above the second title, not from the book author.
    EXPECT_GT(CurrentElementIndex, IndexOf("<DIV align=center><IMG"));
    EXPECT_LE(CurrentElementIndex, second.sourceIndex() + 1);
    EXPECT_EQ(CurrentElementScrollTop, Doc().body().scrollTop());
}

TEST_F(ElementStepping, UnselectLastElementEndsTheSelectionWhereItStarts)
{
    const HtmlElement third = Element("<DIV align=justify>", "Second");
    TextRange range = ElementsRange(Element("<DIV align=justify>", "one two"), third);
    // The end is pulled back into the third paragraph, so that paragraph is only partly selected
    // and is the one UnselectLastElement drops.
    range.setEndPoint("EndToStart", CaretIn("paragraph"));
    Select(range);
    UnselectLastElement(Context());
    TextRange selected = Sel().createRange();
    EXPECT_TRUE(selected.text().contains("cold year.")) << selected.text().toStdString();
    EXPECT_FALSE(selected.text().contains("Second")) << selected.text().toStdString();
    TextRange thirdStart = selected.duplicate();
    thirdStart.moveToElementText(third);
    EXPECT_LE(selected.compareEndPoints("EndToStart", thirdStart), 0);
    EXPECT_EQ(beeps, 0);

    Select(CaretIn("snow"));
    UnselectLastElement(Context());
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(Sel().createRange().isCollapsed());
}
