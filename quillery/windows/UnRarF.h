// The archive opener's windows: the choice among the books an archive held, and
// the password box for encrypted entries.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// Lists the unpacked books by file name; a click on one chooses its full path
// and closes the window. Closed otherwise, nothing is chosen.
class UnRarFWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UnRarFWindow(const QStringList &bookPaths);

    QListWidget *ListBooks = nullptr;
    QString ChosenBook;

    void ListBooks_Click(int row);

private:
    QStringList bookPaths_;
};

// Shows UnRarF modally and returns the clicked book's path, or "".
QString ChooseArchiveBook(const QStringList &bookPaths);

// Asks "Please Enter The Password!"; "" when the box was left empty or cancelled.
QString AskArchivePassword();
