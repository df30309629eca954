// Answering a save dialog in a test as a user does, with a note of any question
// the dialog asks on its own.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

// Accepts the save dialog `window` with the file `name` (and the file type
// `filter` when given), as its save button does. A question of the dialog's
// own about replacing comes up inside its accept, over the dialog: it is
// answered Yes and its text kept in `dialogsQuestion`.
inline void AcceptSaveDialog(QDialog *window, const QString &name, QString &dialogsQuestion,
                             const QString &filter = QString())
{
    auto *dialog = qobject_cast<QFileDialog *>(window);
    ASSERT_TRUE(dialog);
    if (!filter.isEmpty())
        dialog->selectNameFilter(filter);
    dialog->selectFile(name);
    QTimer::singleShot(0, dialog, [dialog, &dialogsQuestion] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->parentWidget() == dialog) {
            dialogsQuestion = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    QMetaObject::invokeMethod(dialog, "accept");
}
