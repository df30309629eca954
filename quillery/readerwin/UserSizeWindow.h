#pragma once

// The user book-size window: the size of the book page, typed in pixels, made
// the main window's size. The page is the client area less the status bar and
// the view's top margin above and below, so the preset sizes and this window
// speak of the same area, and "apply" of the shown values changes nothing.

#include <QDialog>
#include <QSize>

class QLineEdit;
class QPushButton;

struct BookPageMetrics
{
    int statusHeight = 0; // the main window's status bar
    int viewTopMargin = 0; // the reader's top margin, 0 in the editor
};

// The page a client area gives, and the client area a page needs.
QSize BookPageForClient(const QSize &client, const BookPageMetrics &metrics);
QSize ClientForBookPage(const QSize &page, const BookPageMetrics &metrics);

class UserSizeWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the main window's present page.
    UserSizeWindow(QWidget *mainWindow, const BookPageMetrics &metrics, QWidget *parent = nullptr);

    QLineEdit *WidthT;
    QLineEdit *HeightT;
    QPushButton *ApplyB;
    QPushButton *CancelB;

    // Resizes the main window (restored first when maximised) and closes with "accepted".
    void apply();

private:
    QWidget *mainWindow;
    BookPageMetrics metrics;
};
