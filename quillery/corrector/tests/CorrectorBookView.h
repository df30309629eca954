// A small book in an offscreen 800 x 600 view in design mode, wholly laid out,
// for the corrector's commands. Each command test compares the body, then
// undoes ElementChangeCount engine units and expects the body it started from.
#pragma once

#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/web/view/HtmlView.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <gtest/gtest.h>

inline const QString Indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

class CorrectorBookView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        QFile file(QStringLiteral(LW_TEST_DATA "/CorrectorBook.html0"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        view.document().loadBytes(file.readAll());
        view.document().setDesignMode(QStringLiteral("On"));
        view.show();
        Settle();
        view.layout().documentSize();
        SetEditorBeepSeam([this] { ++beeps; });
        Rebase();
    }
    void TearDown() override
    {
        SetEditorBeepSeam({});
        ClearModalAnswers();
    }

    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    EditingContext Context() { return EditingContextOf(view); }
    HtmlDocument &Doc() { return view.document(); }
    Selection &Sel() { return selectionOf(view.document()); }
    QString Body() { return Doc().body().innerHTML().remove(CrLf); }

    // The current body becomes the one an undo must restore.
    void Rebase()
    {
        bodyBefore = Body();
        ElementChangeCount = 0;
        BookSaved = true;
    }

    // A range over the first occurrence of `text`, selected.
    TextRange SelectText(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text)) << text.toStdString();
        range.select();
        return range;
    }
    // A caret `offset` characters into the first occurrence of `text`.
    void PutCaret(const QString &text, int offset = 0)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text)) << text.toStdString();
        range.collapse(true);
        range.move(QStringLiteral("character"), offset);
        range.select();
    }
    // From the start of `first`'s element text to the end of `last`'s.
    void SelectElements(const HtmlElement &first, const HtmlElement &last)
    {
        TextRange range = TextRange::create(Doc());
        range.moveToElementText(first);
        TextRange end = range.duplicate();
        end.moveToElementText(last);
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
        range.select();
    }
    // The innermost element whose outerHTML starts with `start` and whose text holds `text`.
    HtmlElement Element(const QString &start, const QString &text = {})
    {
        const ElementCollection all = Doc().all();
        HtmlElement found;
        for (int i = 0; i < all.length(); ++i) {
            const HtmlElement e = all.item(i);
            if (e.outerHTML().startsWith(start) && e.innerText().contains(text) && (!found || found.contains(e)))
                found = e;
        }
        EXPECT_TRUE(found) << start.toStdString() << " " << text.toStdString();
        return found;
    }

    // ElementChangeCount undos bring back the body of the last Rebase.
    void ExpectUndoRestores(const char *what)
    {
        EXPECT_GT(ElementChangeCount, 0) << what;
        for (int i = 0; i < ElementChangeCount; ++i)
            EditCommands::undo(Doc());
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

    HtmlView view;
    QString bodyBefore;
    int beeps = 0;
    int messages = 0;
    RecordingStatusServices status;
    ScopedChange<bool> saved{BookSaved};
    ScopedChange<int> count{ElementChangeCount};
};
