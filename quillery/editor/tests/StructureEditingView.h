// The editor's test book with "keep book format" on, for the operations that
// change the book: each is run inside a document keydown handler, as the key
// handler runs it, and one undo command must bring the original back.
#pragma once

#include "EditorBookView.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QString>
#include <functional>

// The paragraph indent and the empty paragraph as the book holds them.
inline const QString Indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
inline const QString Empty = "<DIV align=justify>" + Indent + "</DIV>";

class StructureEditingView : public EditorBookView
{
protected:
    void SetUp() override
    {
        EditorBookView::SetUp();
        Rebase();
    }

    // The current body becomes the original an undo must restore.
    void Rebase()
    {
        bodyBefore = Doc().body().innerHTML().remove(CrLf);
        unitsBefore = DocumentEditing::of(Doc()).undoStack().undoCount();
        BookSaved = true;
    }

    // Fires a keydown for `keyCode` with `operation` as the document's handler;
    // true when the key's default action would still run.
    bool Press(int keyCode, const std::function<void()> &operation)
    {
        DomWindow &window = DomWindow::of(Doc());
        window.setDocumentHandler(QStringLiteral("onkeydown"), [&](DomEvent &) {
            operation();
            return true;
        });
        DomEvent event;
        event.type = QStringLiteral("keydown");
        event.keyCode = keyCode;
        const bool runs = window.fire(event);
        window.setDocumentHandler(QStringLiteral("onkeydown"), {});
        return runs;
    }

    // The body equals `expected`, the serialiser's line breaks aside; a failure
    // shows both from where they differ.
    void ExpectBody(QString expected, const char *what)
    {
        const QString body = Doc().body().innerHTML().remove(CrLf);
        expected.remove(CrLf);
        if (body == expected)
            return;
        int at = 0;
        while (at < body.size() && at < expected.size() && body[at] == expected[at])
            ++at;
        const int from = std::max(0, at - 80);
        ADD_FAILURE() << what << "\n  body:     " << body.mid(from, 300).toStdString()
                      << "\n  expected: " << expected.mid(from, 300).toStdString();
    }

    int UnitsMade() { return DocumentEditing::of(Doc()).undoStack().undoCount() - unitsBefore; }

    // The operation made one undo step, and the undo command takes it back.
    void ExpectOneUndoRestores(const char *what)
    {
        EXPECT_EQ(UnitsMade(), 1) << what;
        UndoRedo(Doc(), QStringLiteral("undo"));
        ExpectBody(bodyBefore, what);
    }

    // The caret stands where `expected` starts.
    void ExpectCaretAt(const TextRange &expected, const char *what)
    {
        const TextRange caret = Sel().createRange();
        EXPECT_EQ(Sel().type(), "None") << what;
        EXPECT_EQ(caret.compareEndPoints("StartToStart", expected), 0) << what;
    }

    int unitsBefore = 0;
    RecordingStatusServices status;
    ScopedChange<SettingInt16> keepFormat{KeepBookFormat, 1};
    ScopedChange<SettingInt16> reformat{ReformatHtml, 0};
    ScopedChange<bool> saved{BookSaved};
};
