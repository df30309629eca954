/*
 * Tests for the dialog that edits the characters allowed at a paragraph's end, answering the modal
 * dialog through a callback. Preview shows the resolved list, and Done stores both the typed text
 * and its resolved form. Default resets the stored text even if the dialog is then cancelled, and
 * Cancel stores nothing typed.
 */
#include "quillery/corrector/ValidParEndsF.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"

#include <QLineEdit>
#include <QPushButton>

#include <QString>
#include <gtest/gtest.h>

class ValidParEnds : public ::testing::Test
{
protected:
    void TearDown() override { ClearModalAnswers(); }
    // Shows the dialog; `answer` acts on it.
    void Show(std::function<void(ValidParEndsWindow *)> answer)
    {
        // The answer runs on the dialog once it is shown modally, and TearDown clears any answer
        // left unused.
        AnswerNextModal([answer](QDialog *window) { answer(static_cast<ValidParEndsWindow *>(window)); });
        ShowValidParEndsF(nullptr);
    }
    // Each test starts with the stored end characters at their default value.
    ScopedChange<QString> ends{ParagraphEndChars, DefaultParagraphEndChars};
    ScopedChange<QString> resolved{ParagraphEndCharsResolved};
};

TEST_F(ValidParEnds, PreviewResolvesCodesAndDoneStoresBoth)
{
    QString preview;
    Show([&](ValidParEndsWindow *w) {
        w->PreviewB->click();
        preview = w->GoodParEndsViewT->text();
        w->GoodParEndsT->setText(".!chr(133,187)x");
        w->DoneB->click();
    });
    EXPECT_EQ(preview, QString(". ? ! ; : ") + ByteTextChar(133));
    EXPECT_EQ(ParagraphEndChars, ".!chr(133,187)x");
    // chr(133,187) is resolved into the two characters with those byte codes, and the rest of the
    // text is kept as typed.
    EXPECT_EQ(ParagraphEndCharsResolved, QString(".!") + ByteTextChar(133) + ByteTextChar(187) + "x");
}

TEST_F(ValidParEnds, DefaultStaysAfterCancelAndCancelStoresNothing)
{
    ParagraphEndChars = "abc";
    Show([](ValidParEndsWindow *w) {
        w->DefaultB->click();
        w->CancelB->click();
    });
    EXPECT_EQ(ParagraphEndChars, DefaultParagraphEndChars);
    EXPECT_EQ(ParagraphEndCharsResolved, QString());

    Show([](ValidParEndsWindow *w) {
        w->GoodParEndsT->setText("?");
        w->CancelB->click();
    });
    EXPECT_EQ(ParagraphEndChars, DefaultParagraphEndChars);
}
