// The corrector's small book in the editor tests' view (offscreen 800 x 600,
// design mode, wholly laid out), for the corrector's commands. Each command
// test compares the body, then takes the command back with one undo and
// expects the body it started from.
#pragma once

#include "EditorBookView.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QDialog>
#include <QString>
#include <utility>

inline const QString Indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

class CorrectorBookView : public EditorBookView
{
protected:
    explicit CorrectorBookView(QString book = QStringLiteral("CorrectorBook.html0"))
        : EditorBookView(std::move(book))
    {
    }

    void SetUp() override
    {
        EditorBookView::SetUp();
        if (HasFatalFailure())
            return;
        SetEditorBeepSeam([this] { ++beeps; });
        Rebase();
    }
    void TearDown() override
    {
        SetEditorBeepSeam({});
        ClearModalAnswers();
    }

    QString Body() { return Doc().body().innerHTML().remove(CrLf); }

    // The current body becomes the one an undo must restore.
    void Rebase()
    {
        bodyBefore = Body();
        doneBefore = DocumentEditing::of(Doc()).undoStack().doneCount();
        BookSaved = true;
    }

    // A range over the first occurrence of `text`, selected.
    TextRange SelectText(const QString &text)
    {
        TextRange range = Over(text);
        range.select();
        return range;
    }
    // A caret `offset` characters into the first occurrence of `text`.
    void PutCaret(const QString &text, int offset = 0) { Select(CaretIn(text, offset)); }
    // From the start of `first`'s element text to the end of `last`'s.
    void SelectElements(const HtmlElement &first, const HtmlElement &last) { Select(ElementsRange(first, last)); }

    // The command made one undo step, and one undo brings back the body of the last Rebase.
    void ExpectUndoRestores(const char *what)
    {
        EXPECT_EQ(DocumentEditing::of(Doc()).undoStack().doneCount() - doneBefore, 1) << what;
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Body().toStdString(), bodyBefore.toStdString()) << what;
    }

    // Queues the answer of one message box and counts it.
    void ExpectMessage()
    {
        AnswerNextModal([this](QDialog *window) {
            ++messages;
            window->reject();
        });
    }

    int doneBefore = 0;
    int beeps = 0;
    int messages = 0;
    RecordingStatusServices status;
    ScopedChange<bool> saved{BookSaved};
};
