// The "Book Organizer" window: files the Leafwright books of a folder tree into
// genre folders of a library and keeps a log of the last run.
#pragma once

#include "quillery/bookwin/WindowSearch.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class BookOrganizerWindow : public QWidget
{
    Q_OBJECT

public:
    BookOrganizerWindow();

    QLineEdit *SearchPathT = nullptr;
    QPushButton *SearchPathB = nullptr;
    QLineEdit *LibraryPathT = nullptr;
    QPushButton *LibraryPathB = nullptr;
    QCheckBox *MoveBooksB = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *StopB = nullptr;
    QPushButton *ShowLogFileB = nullptr;
    QLabel *InfoLab = nullptr;

    void FindB_Click();
    void StopB_Click();
    void ShowLogFileB_Click();
    void SearchPathB_Click();
    void LibraryPathB_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCounts();

    WindowSearch search_{this};
};

// The window's single instance, created and loaded on first use.
BookOrganizerWindow *BookOrganizerF();
