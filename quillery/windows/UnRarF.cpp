/*
 * Builds the archive opener's two modal windows. The book chooser lists each path's file name and
 * keeps the full paths in the same order, so a clicked row's index picks its path.
 * ChooseArchiveBook shows the chooser modally and reads ChosenBook once it closes.
 * AskArchivePassword shows a plain-text input box and returns its text only when the box is
 * accepted.
 */
#include "quillery/windows/UnRarF.h"

#include "platform/forms/ModalSeam.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"

#include <QInputDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

UnRarFWindow::UnRarFWindow(const QStringList &bookPaths) : bookPaths_(bookPaths)
{
    setObjectName(QStringLiteral("UnRarF"));
    setWindowTitle(SwitchOn(RussianInterface) ? QStringLiteral(" для загрузки книги кликните на файл")
                                              : QStringLiteral(" click on the file name to load it"));
    // Rows are added in the order of bookPaths, so row n always names bookPaths_[n].
    ListBooks = new QListWidget(this);
    ListBooks->setObjectName(QStringLiteral("ListBooks"));
    for (const QString &path : bookPaths)
        ListBooks->addItem(FileOperation(FoFileName, path));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBooks);
    resize(420, 260);
    connect(ListBooks, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBooks_Click(ListBooks->row(item));
    });
}

void UnRarFWindow::ListBooks_Click(int row)
{
    // value() gives an empty text for a row outside the list, so a row of -1 chooses nothing,
    // though the window still closes.
    ChosenBook = bookPaths_.value(row);
    accept();
}

QString ChooseArchiveBook(const QStringList &bookPaths)
{
    UnRarFWindow window(bookPaths);
    ShowModal(&window);
    return window.ChosenBook;
}

QString AskArchivePassword()
{
    QInputDialog box;
    box.setObjectName(QStringLiteral("ArchivePassword"));
    box.setWindowTitle(QStringLiteral("Quillery"));
    box.setLabelText(QStringLiteral("Please Enter The Password!"));
    box.setTextEchoMode(QLineEdit::Normal);
    // Rejecting or closing the box returns an empty text, the same as accepting it empty.
    if (ShowModal(&box) != QDialog::Accepted)
        return QString();
    return box.textValue();
}
