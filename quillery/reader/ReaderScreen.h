#pragma once

// Reader mode on the main window: the switch between editor and reader, the
// reading screen (covers over the view's edges, the reader's page number),
// the paging commands behind the window's keys, scroll bar and menus, the page
// count, and the return to the temporary bookmark after a re-flow. The window
// hands its controls over once; its entries forward to the owners listed here.

#include "quillery/core/MainWindowEntries.h"
#include "quillery/reader/PositionHistory.h"
#include "quillery/reader/ReaderProgressBar.h"
#include "quillery/reader/ViewPageSurface.h"

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

class HtmlView;
struct CoverPlace;
class QLabel;
class QLineEdit;
class QScrollBar;
class QStatusBar;
class QTimer;
class QWidget;

struct ReaderControls
{
    HtmlView *view = nullptr; // HTMLread
    QWidget *toolbar = nullptr; // Toolbar1: hidden in the reader
    QStatusBar *status = nullptr;
    QLabel *pageCountPanel = nullptr; // the status panel "TotPg"
    QLineEdit *pageNumB = nullptr;
    QLineEdit *arPgNumB = nullptr;
    QScrollBar *vScroll = nullptr;
    QLabel *topScreen = nullptr;
    QLabel *bottomScreen = nullptr;
    QLabel *statusCover = nullptr; // ArStatusCover: over the status line in the reader, under the page number
    ProgressControls progress;
    QTimer *autoScrollTimer = nullptr; // TimerAutoScroll: its ticks reach AutoScrollStep
    // Whether the view holds no book worth reading (the window's quiet empty-book check).
    std::function<bool()> bookEmpty;
    // The section marks of a book imported with its sections ("show", "hide", "remove").
    std::function<void(const QString &action)> showSectionMarks;
    // The floating tool window's scroll-type button shows ScrollMode (nothing while the window is off).
    std::function<void()> showScrollTypeOnButton;
};

class ReaderScreen : public QObject
{
    Q_OBJECT

public:
    ReaderScreen(const ReaderControls &controls, QObject *parent = nullptr);

    // The routines the main window calls by name, with their owners.
    std::vector<EntryOwner> entryOwners();

    void SwitchEditorReaderMode(const QString &mode);
    void LayoutReaderScreen();
    // Around long work: "show" takes the reader's status decorations away so the status line
    // can be read, anything else brings them back where they were.
    void ShowEditorCover(const QString &action);
    void SetScrollType(const QString &mode);
    void ApplyScrollType();
    void ToggleScrollType();
    // The tool window's button follows ScrollMode; the page's own paging also re-places the covers.
    void UpdateScrollTypeButton();
    void UpdatePageMasks();
    void UpdatePageCount();
    void UpdateScrollRangeAndPages();
    void SetTemporalBookmark();
    void StartTemporalBookmarkTimer();
    void ReturnToTemporalBookmark();
    // The end of a book's loading: the mode of the last session, then the reading place:
    // "remember" goes back to the stored place, "restore" keeps the view where it stands,
    // "browser" does the same in the browser's own scrolling (the blank page, the first run).
    // `lookFromBook`: the mode's fonts and colours are first read from the book.
    void FinishReaderLoading(const QString &place, bool lookFromBook);
    // Scrolls to ReadingPosition of the book's height and takes the place back from the view.
    void RememberReadingPosition();
    // Applies the scroll type's controls without scrolling and takes the place from the view;
    // forced, the view goes over to the browser's own scrolling first.
    void RestoreReadingPosition(bool forceBrowserScrolling);
    // The mode's stored colours; in the reader the covers and the page number take them.
    void SetViewTextColor(const QString &colour);
    void SetViewBackColor(const QString &colour);
    // Writes the mode's look into the view (its defaults first when asked); the covers, the
    // status cover, the progress boxes and the page number take the mode's colours with it.
    void ApplyReaderPreferences(bool reset);
    void StartStopAutoScroll();
    void AutoScrollTick();

    PageSurface &surface() { return page; }
    HtmlView &view() { return *c.view; }
    ReaderProgressBar &progressBar() { return *progress; }
    const PositionHistory &positionHistory() const { return history; }

    // Runs ReturnToTemporalBookmark once a re-flow has settled.
    QTimer *TmpBookmarkTimer;

signals:
    // A switch between editor and reader starts (an empty book refuses it before this).
    void modeSwitching(bool toReader);

protected:
    // A new width re-flows the book: its place is marked before the view lays it out anew.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasBook() const;
    void applyBarRange(bool withSteps);
    void caretWithTheView(bool toStart);
    void placeCover(QLabel *cover, const CoverPlace &place);
    void UpdateReaderPageNumberBox();
    void paintReaderDecorations();
    void onLayoutCompleted();
    void takePositionFromView();
    void giveKeysToTheBook();

    ReaderControls c;
    ViewPageSurface page;
    ReaderProgressBar *progress;
    PositionHistory history;
    bool readerLaidOut = false;
    bool editorPageBoxShown = false;
    // A reopened book went to its fraction of the estimated height; unless the reader moved
    // since, the exact height places it once more.
    bool exactPlacePending = false;
    double openedPosition = 0;
    int openedTop = 0;
};
