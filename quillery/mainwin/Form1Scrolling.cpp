// The page scroll bar VScroll of the "PM" mode and the document's scroll and
// resize events: the bar, the reading position and the page number follow the
// document. The paging itself belongs to the reader; until it answers, the bar
// spans the view's own scroll range and a move of the bar scrolls there.
#include "quillery/mainwin/Form1.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

namespace {

constexpr int PageStepUnits = 20; // the bar's large change
constexpr int TrackingWaitMs = 50;

bool PageMode()
{
    return ScrollMode == QLatin1String("PM");
}

// Scroll-bar units per document pixel; 1 while the reader has not measured the book.
double BarScale()
{
    return VScrollScale > 0 ? VScrollScale : 1.0;
}

// Calls the paging routine; false when no owner answered.
bool PageBy(const Entry<> &routine)
{
    return CallEntry(routine).available;
}

} // namespace

void Form1Window::BuildScrolling()
{
    VScroll->setTracking(false); // a thumb drag reports its moves as scrolls and its release as one change
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { VScroll_Change(); });
    connect(VScroll, &QScrollBar::sliderMoved, this, [this] { VScroll_Scroll(); });
    connect(HTMLread->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { MirrorViewScrollRange(); });
    connect(TimerScroll, &QTimer::timeout, this, [this] { TimerScroll_Timer(); });
    connect(TimerChangeScrollHeight, &QTimer::timeout, this,
            [this] { UpdateScrollRange(); });
}

void Form1Window::SetPageScrollBarShown(bool shown)
{
    // One scroll bar at a time: the page bar replaces the view's own.
    VScroll->setVisible(shown);
    HTMLread->setVerticalScrollBarHidden(shown);
    MirrorViewScrollRange();
    if (FileDoc)
        SetPageBarValue(FileDoc->body().scrollTop() * BarScale());
}

void Form1Window::UpdateScrollRange()
{
    if (CallEntry(Entries::UpdateScrollRangeAndPages).available)
        pageRangeOwned_ = true;
    else
        MirrorViewScrollRange();
}

void Form1Window::MirrorViewScrollRange()
{
    if (pageRangeOwned_)
        return;
    const QScrollBar *own = HTMLread->verticalScrollBar();
    const QSignalBlocker quiet(VScroll);
    VScroll->setRange(own->minimum(), own->maximum());
    VScroll->setSingleStep(std::max(1, own->singleStep()));
    VScroll->setPageStep(std::max(1, own->pageStep()));
}

void Form1Window::SetPageBarValue(double value)
{
    const QSignalBlocker quiet(VScroll); // the program's own moves are no change of the user's
    VScroll->setValue(static_cast<int>(value));
}

void Form1Window::ScrollViewToBar()
{
    if (HTW)
        HTW->scrollTo(0, static_cast<int>(VScroll->value() / BarScale()));
}

void Form1Window::VScroll_Change()
{
    if (AutoScrollOn || !PageMode()) {
        ScrollBarReset = false;
        return;
    }
    if (PageKeyScrolled) {
        PageKeyScrolled = false;
        ScrollBarReset = false;
        return;
    }
    UpdateScrollRange();
    const int value = VScroll->value();
    if (ScrollBarResync) {
        ScrollBarResync = false;
        LastScrollBarValue = value;
        ScrollBarReset = false;
        return;
    }
    bool paged = true;
    if (ScrollBarReset) {
        ScrollBarReset = false;
        LastScrollBarValue = 0;
    } else if (!ScrollThumbDragged) {
        if (value == 0 || value == VScroll->maximum()) {
            ScrollViewToBar();
            CallEntry(Entries::UpdatePageMasks);
        } else {
            // The sign of the difference decides the direction; no difference pages nothing.
            const int d = static_cast<int>(value - LastScrollBarValue);
            if (d == PageStepUnits)
                paged = PageBy(Entries::ScrollPageDown);
            else if (d == -PageStepUnits)
                paged = PageBy(Entries::ScrollPageUp);
            else if (d >= 1 && d <= 15)
                paged = PageBy(Entries::ScrollLineDown);
            else if (d < 0)
                paged = PageBy(Entries::ScrollLineUp);
            else
                paged = d == 0;
        }
    }
    // Without the reader's paging the bar's new place is scrolled to as it stands.
    if (!paged)
        ScrollViewToBar();
    if (!TemporalBookmarkSet && value == 0)
        CallEntry(Entries::UpdatePageMasks);
    if (++scrollChangeCount_ >= 2) {
        if (!TemporalBookmarkSet)
            CallEntry(Entries::UpdatePageMasks);
        scrollChangeCount_ = 0;
    }
    if (ScrollThumbDragged) {
        ScrollThumbDragged = false;
        CallEntry(Entries::ScrollToVisibleTextTop, false, true);
    }
    LastScrollBarValue = VScroll->value();
    ScrollBarReset = false;
}

void Form1Window::VScroll_Scroll()
{
    if (AutoScrollOn || !FileDoc)
        return;
    if (HTW)
        HTW->scrollTo(0, static_cast<int>(VScroll->sliderPosition() / BarScale()));
    FollowReadingPosition();
    CallEntry(Entries::UpdatePageCount);
    ScrollThumbDragged = true;
}

void Form1Window::FollowReadingPosition()
{
    DocScrollTop = FileDoc->body().scrollTop();
    // A measure the reader has not taken yet leaves the position as it was.
    if (VScrollPixelsPerUnit <= 0)
        return;
    VScrollValue = VScrollValueSaved = DocScrollTop / VScrollPixelsPerUnit;
    if (RecentScrollPositions.isEmpty())
        RecentScrollPositions.append(VScrollValue);
    else
        RecentScrollPositions[0] = VScrollValue;
}

bool Form1Window::HTW_onscroll(DomEvent &)
{
    if (ProgressBarDragging || AutoScrollOn || !FileDoc)
        return true;
    if (!TimerScroll->isActive())
        TimerScroll->start();
    if (!PageMode()) {
        FollowReadingPosition();
        SetPageBarValue(DocScrollTop * BarScale());
    }
    return true;
}

void Form1Window::TimerScroll_Timer()
{
    const auto relayout = [] {
        for (const Entry<> *step : {&Entries::MeasureViewHeight, &Entries::SetScrollBarRange, &Entries::ApplyScrollType,
                                    &Entries::StartTemporalBookmarkTimer})
            CallEntry(*step);
    };
    if (RelayoutAfterZoom) {
        RelayoutAfterZoom = false;
        relayout();
    }
    // While the left button holds the view's scroll bar, only the page count follows.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        if (RelayoutPending) {
            relayout();
            RelayoutPending = false;
        } else if (FileDoc) {
            if (PageMode() && (!ReaderMode || !pageRangeOwned_)) {
                // In the reader, its paging keeps the bar; until the reader is there, the bar follows the view.
                DocScrollTop = FileDoc->body().scrollTop();
                SetPageBarValue(DocScrollTop * BarScale());
            }
            // Where reading stopped goes into the position history; a jump through it does not.
            if (!SkipScrollTracking) {
                WaitWithMessagePump(TrackingWaitMs);
                CallEntry(Entries::TrackScrollPosition, false, false);
            }
        }
        TimerScroll->stop();
        SkipScrollTracking = false;
        if (PageMode())
            CallEntry(Entries::UpdatePageMasks);
    }
    CallEntry(Entries::UpdatePageCount);
}

bool Form1Window::HTW_onresize(DomEvent &)
{
    if (++resizeEventCount_ == 1)
        return true;
    resizeEventCount_ = 0;
    CallEntry(Entries::RestoreScrollTop);
    CallEntry(Entries::StartTemporalBookmarkTimer);
    return true;
}

bool Form1Window::PageControlEvent(QObject *watched, QEvent *event)
{
    if ((watched == PageNumB || watched == ArPgNumB) && event->type() == QEvent::KeyPress) {
        // Enter goes to the typed page; other keys are the box's own.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Return
            && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Enter)
            return false;
        RunCommand(Entries::GoToTypedPage, 13);
        return true;
    }
    if ((watched == TopScreen || watched == BottomScreen) && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && ReaderMode)
            RunCommand(Entries::ShowReaderContextMenu);
        return false;
    }
    if (watched->objectName() == QLatin1String("SymNum") && event->type() == QEvent::MouseButtonRelease) {
        if (!ReaderMode)
            RunCommand(Entries::MnuSymbolCode);
        return false;
    }
    return false;
}
