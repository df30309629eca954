/*
 * Tests the word-shift command of the corrector. A left shift rotates the selected words by one
 * and keeps the markup between them. An empty selection is refused, a single word is left alone,
 * and the command is undone as one step.
 */
#include "quillery/corrector/WordShift.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditorUndo.h"

#include <QString>

class WordShift : public CorrectorBookView
{
};

TEST_F(WordShift, RotatesTheSelectedWordsOneUnitEach)
{
    SelectText("one two three");
    ShiftSelectedWords(Context(), "left");
    EXPECT_TRUE(Body().contains(Indent + "two three one</DIV>"));
    EXPECT_EQ(Sel().createRange().text(), "two three one");
    // A rotation changes the book, so it is no longer marked saved.
    EXPECT_FALSE(BookSaved);
    ExpectUndoRestores("rotation");
}

TEST_F(WordShift, WordsKeepTheMarkupBetweenThem)
{
    SelectText("snow melted early");
    ShiftSelectedWords(Context(), "left");
    EXPECT_TRUE(Body().contains("The melted <B>early</B> snow that"));
    ShiftSelectedWords(Context(), "left");
    ShiftSelectedWords(Context(), "left");
    EXPECT_EQ(Body(), bodyBefore); // three turns of three words
}

TEST_F(WordShift, RefusesWithoutTextAndIgnoresOneWord)
{
    PutCaret("two");
    // A caret with no text selected is refused with one message and one beep.
    ExpectMessage();
    ShiftSelectedWords(Context(), "left");
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(beeps, 1);
    SelectText("two");
    ShiftSelectedWords(Context(), "left");
    EXPECT_EQ(Body(), bodyBefore);
    // One word has nothing to rotate, so the book stays marked saved.
    EXPECT_TRUE(BookSaved);
}

TEST_F(WordShift, TypingAfterTheCommandIsUndoneFirst)
{
    SelectText("one two three");
    {
        // The group closes at the end of this block, so the typing that follows is undone as a
        // separate step.
        const CommandUndoGroup step(Doc());
        ShiftSelectedWords(Context(), "left");
    }
    const QString rotated = Body();
    PutCaret("Second");
    EditCommands::typeText(Doc(), "x");
    ASSERT_NE(Body(), rotated);
    UndoRedo(Doc(), "undo");
    EXPECT_EQ(Body(), rotated);
    UndoRedo(Doc(), "undo");
    EXPECT_EQ(Body(), bodyBefore);
    UndoRedo(Doc(), "redo");
    EXPECT_EQ(Body(), rotated);
}
