#pragma once

#include "HookWinSubs.h"

#include <QList>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStatusBar;
class QTimer;

// The main window of Quillery: its status bar, page-number box, page scroll
// bar and recent-books menu, and the hook that keeps the floating tool window
// docked to it.
class Form1Window : public QMainWindow, public IHookSink
{
    Q_OBJECT

public:
    Form1Window();
    ~Form1Window() override;

    QStatusBar *Status = nullptr;
    // The panel of the status bar with the given key ("msg" holds progress texts).
    QLabel *StatusPanel(const QString &key) const;

    QLineEdit *PageNumB = nullptr; // page-number box, hidden at design time
    QScrollBar *VScroll = nullptr; // the program's own page scroll bar

    // Recent books: item 0 exists at design time, the others are made and destroyed at run time.
    QMenu *MnuRecentBooks = nullptr;
    QList<QAction *> mnuRecDocs;
    QAction *LoadMnuRecDocs(int index); // creates item `index` behind the last one
    void UnloadMnuRecDocs(int index);

    // Reads the body scrollTop of the book view's document; false while the view holds no document.
    std::function<bool(double &scrollTop)> BookViewScrollTop;

    // The floating tool window, when one is open; it follows this window while hooked.
    QWidget *FloatingToolWindow = nullptr;

    QTimer *TimerEndAll = nullptr;
    bool Hooked = false;

    void Form_Load();
    bool WindowProc(QWidget *window, QEvent *event) override;

    // Opens a book in the editor. Until the book pipeline is part of this window it
    // only reports the request (a warning and the signal below).
    void Show_book(QString &path);

signals:
    void BookRequested(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FollowWithToolWindow();
};

// The single main window, created and loaded on first use.
Form1Window *Form1();
// Whether the main window exists, without creating it.
bool Form1Loaded();
// Destroys the main window (the next Form1() makes a fresh one).
void UnloadForm1();
