/*
 * Tests for formatting the element under the last mouse click as a title. A caret there turns the
 * paragraph into title markup, marks the book unsaved and can be undone. A picture selected as an
 * object makes the command return false and leaves the book saved.
 */
#include "quillery/corrector/FormatAsCommand.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"

class FormatAsCommand : public CorrectorBookView
{
};

TEST_F(FormatAsCommand, CaretFormatsTheElementAtTheLastClick)
{
    const HtmlElement paragraph = Element("<DIV align=justify>", "one two");
    // The click is in view coordinates, so the body's scroll offset is taken off the element's
    // page position.
    const QPoint click(paragraph.offsetLeft() + 40, paragraph.offsetTop() + 3 - Doc().body().scrollTop());
    PutCaret("two");
    ASSERT_TRUE(FormatSelectionAs(Context(), click, "title", false, false, false, false));
    EXPECT_TRUE(Body().contains("<SPAN id=title><DIV align=center><FONT color=#001950><B>one two three</B>"))
        << Body().toStdString();
    EXPECT_FALSE(BookSaved);
    ExpectUndoRestores("title at the caret");
}

TEST_F(FormatAsCommand, PictureSelectedAsObjectChangesNothing)
{
    ASSERT_TRUE(Sel().selectControl(Doc().all().tags("IMG").item(0)));
    EXPECT_FALSE(FormatSelectionAs(Context(), QPoint(), "title", false, false, false, false));
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
}
