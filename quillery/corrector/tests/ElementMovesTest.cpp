/*
 * Tests for the commands that move the selected book element one place up or down. A move swaps
 * two neighbouring paragraphs, leaves no temporary marker in the body, keeps the moved text
 * selected and undoes as a whole. Selecting part of a paragraph or several elements is refused
 * with a message, and an empty selection only beeps.
 */
#include "quillery/corrector/ElementMoves.h"

#include "CorrectorBookView.h"
#include "quillery/editor/EditorUndo.h"

class ElementMoves : public CorrectorBookView
{
protected:
    // The first two justified paragraphs of the test book as the body holds them; each move in
    // these tests is expected to swap exactly this pair.
    const QString one = "<DIV align=justify>" + Indent + "one two three</DIV>";
    const QString snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that <STRONG>cold</STRONG> year.</DIV>";
};

TEST_F(ElementMoves, MovesOneWholeElementAndUndoesWhole)
{
    SelectElements(Element("<DIV align=justify>", "one two"), Element("<DIV align=justify>", "one two"));
    MoveElementDown(Context());
    QString expected = bodyBefore;
    EXPECT_EQ(Body(), expected.replace(one + snow, snow + one));
    EXPECT_FALSE(Body().contains("MovedElSt"));
    EXPECT_TRUE(Sel().createRange().text().endsWith("one two three"));
    ExpectUndoRestores("down");

    Rebase();
    // Moving the second paragraph up gives the same swap as moving the first one down.
    SelectElements(Element("<DIV align=justify>", "snow"), Element("<DIV align=justify>", "snow"));
    MoveElementUp(Context());
    expected = bodyBefore;
    EXPECT_EQ(Body(), expected.replace(one + snow, snow + one));
    EXPECT_FALSE(Body().contains("MovedElSt"));

    // Typing after the move, then the undo command: the typing goes first, then the whole move.
    const QString moved = Body();
    {
        // The scope closes the undo group before the typing starts, so the two undos below take
        // back the typing first and then the whole second move.
        const CommandUndoGroup step(Doc());
        MoveElementUp(Context());
    }
    const QString movedTwice = Body();
    PutCaret("Second");
    EditCommands::typeText(Doc(), "x");
    UndoRedo(Doc(), "undo");
    EXPECT_EQ(Body(), movedTwice);
    UndoRedo(Doc(), "undo");
    EXPECT_EQ(Body(), moved);
    EXPECT_FALSE(Body().contains("MovedElSt"));
}

TEST_F(ElementMoves, RefusesPartsAndSeveralElements)
{
    SelectText("two");
    ExpectMessage();
    MoveElementUp(Context());
    SelectElements(Element("<DIV align=justify>", "one two"), Element("<DIV align=justify>", "snow"));
    ExpectMessage();
    MoveElementDown(Context());
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(Body(), bodyBefore);
    Sel().empty();
    MoveElementUp(Context());
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(Body(), bodyBefore);
}
