// The picture tests' book in an offscreen view in design mode, with its
// pictures in a temporary work folder: pic.jpg (240 x 180, shown 120 x 90 in
// a centred DIV), one.png and two.png in one paragraph, and gone.jpg missing.
#pragma once

#include "EditorBookView.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditorUndo.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

class PictureBookView : public EditorBookView
{
protected:
    PictureBookView() : EditorBookView(QStringLiteral("PictureBook.html0")) {}

    void SetUp() override
    {
        EditorBookView::SetUp();
        QImage(240, 180, QImage::Format_RGB32).save(work.filePath("pic.jpg"));
        QImage(10, 10, QImage::Format_RGB32).save(work.filePath("one.png"));
        QImage(30, 20, QImage::Format_RGB32).save(work.filePath("two.png"));
        Rebase();
    }

    // The current body becomes the original an undo must restore.
    void Rebase()
    {
        bodyBefore = Body();
        unitsBefore = DocumentEditing::of(Doc()).undoStack().undoCount();
        BookSaved = true;
    }
    QString Body() { return Doc().body().innerHTML().remove(CrLf); }
    int UnitsMade() { return DocumentEditing::of(Doc()).undoStack().undoCount() - unitsBefore; }

    // One command made one undo step, and the undo command takes it back.
    void ExpectOneUndoRestores(const std::string &what)
    {
        EXPECT_EQ(UnitsMade(), 1) << what;
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Body(), bodyBefore) << what;
    }

    QTemporaryDir work;
    ScopedChange<QString> workFolder{BookWorkFolder, work.path()};
    ScopedChange<bool> saved{BookSaved};
    int unitsBefore = 0;
};
