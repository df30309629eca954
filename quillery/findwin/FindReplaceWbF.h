// The find and replace window beside a book: find, replace and replace all,
// up or down, in the selection, by whole word and case, with regular
// expressions, and the history lists of both fields. One modeless instance
// (FindReplaceWbF()), owned by the program's main window; what it searches
// and how the program takes the outcome come from FindWindowBook, so every
// program with an HtmlView can open it.
#pragma once

#include "quillery/find/FindEngine.h"
#include "quillery/find/FindHistory.h"
#include "quillery/findwin/FindControls.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class FindField;
class HtmlView;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QLineEdit;
class QTimer;
class StopOnlyInput;

struct FindWindowBook
{
    std::function<HtmlView *()> view; // the searched view, null while there is none
    // A command changed the document by this many undo units.
    std::function<void(int undoUnits)> documentChanged;
    // Scrolls the view so that a found range stands in its middle; may be empty.
    std::function<void(TextRange &range)> centreRange;
    std::function<void()> showHelp; // empty: the help button shows nothing
    QString caption = QStringLiteral(" Find/Replace");
    // The files of the find, replace, regular-expression find and replace histories.
    std::array<QString, 4> historyFiles;
    QString historyFolder;
    // The main window's status bar height (pixels) and how many of them a found
    // range may not reach into at the main window's bottom.
    std::function<int()> statusBarHeight;
    int statusBarsAtBottom = 1;
    std::function<void()> closeHelp; // the window closes: so does the help it showed
};

class FindReplaceWindow : public QWidget, public FindHost, public FindControls
{
    Q_OBJECT

public:
    FindReplaceWindow(FindWindowBook book, QWidget *owner);
    ~FindReplaceWindow() override;

    FindEngine &engine() { return engine_; }
    // The history of the current mode shown in the find or replace list.
    const QStringList &history(bool replaceList) const { return replaceList ? replaceHistory : findHistory; }
    void SaveHistoryToFile(bool replaceList);
    void LoadHistoryFromFile(bool replaceList);
    void ToggleHistoryDropList(bool replaceList);
    void SetFocusToFindWin(int delayMs);

    // FindHost
    HtmlDocument *document() override;
    FindOptions options() const override;
    void setSelectionOption() override;
    QString findText() const override;
    QString replaceText() const override;
    void addToHistory(bool replaceList, const QString &text) override;
    void showReport(const QString &text, bool repaint) override;
    bool replaceEnabled() const override;
    void setReplaceEnabled(bool enabled) override;
    void setButtonsIdle(bool idle) override;
    void setBusyPointer(bool busy) override;
    void beep() override;
    void processEvents() override;
    void showRange(TextRange &range, bool centre) override;
    void documentChanged(int undoUnits) override;
    void focusFindField() override;

    QLabel *FindL = nullptr;
    FindField *FindCB = nullptr;
    QToolButton *DropF = nullptr;
    QListWidget *ListF = nullptr;
    QLabel *ReplaceL = nullptr;
    FindField *ReplaceCB = nullptr;
    QToolButton *DropR = nullptr;
    QListWidget *ListR = nullptr;
    QCheckBox *RegExpB = nullptr;
    QCheckBox *MarkReplacedB = nullptr;
    QMenu *MnFind = nullptr;
    QMenu *MnRepl = nullptr;
    QAction *FPasteHex = nullptr;
    QTimer *TimerFindFocus = nullptr; // the delayed focus of the find field

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QMenu *fieldMenu(FindField *field, bool findField);
    void listMenu(bool replaceList, const QPoint &globalPos);
    void fillList(bool replaceList);
    HistoryKind kind(bool replaceList) const;
    void LoadFindHistories();
    void SaveFindHistories();
    void RegExpB_Click();
    void PasteSelectionToField(FindField *field);
    void HideHistoryDropLists();
    void closeListLeftTowardsItsField(QObject *watched, bool entered);
    void moveClearOf(const TextRange &range);

    FindWindowBook book;
    FindEngine engine_;
    QStringList findHistory;
    QStringList replaceHistory;
    bool busy = false;
    std::unique_ptr<StopOnlyInput> runInput; // while a replace-all runs
    QListWidget *enteredList_ = nullptr; // the open list the pointer has been in
};

// The single instance, created and placed under `owner` on first use.
FindReplaceWindow *FindReplaceWbF(const FindWindowBook &book, QWidget *owner);
// The open window, or null.
FindReplaceWindow *OpenFindReplaceWbF();
// The book view's key-down: F3 finds and F4 replaces while the window is open
// and none of Shift, Ctrl and Alt is held.
bool HandleFindKeys(int keyCode, bool shift, bool ctrl, bool alt);
// The book view's left-button release: the next find starts at the click.
void EnableFindButtonAfterSelection();
