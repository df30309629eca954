#pragma once

// The reading-progress bar as a model: where its parts stand, the read share
// from the scroll position, and a click or drag along it. A drag does not
// scroll on every mouse move: moves set the read part and the page under it,
// and the view follows on a timer, first after 10 ms, then every 100 ms,
// skipping a tick while the view is within 50 pixels of the target.

#include <QRect>
#include <QSize>
#include <optional>

struct ProgressPlaces
{
    QRect bar; // the whole bar, the unread colour
    QRect read; // the read part, width 0
    QRect indicator; // 1 px at the read part's right end
    QRect clock; // the boxes at the two ends, each of the template's size
    QRect pages;
};

// The strip at the bottom of the view that the bar and its boxes cover: no part of the page.
int ProgressStripHeight();
// The places inside an area of `area` size; `box` is the boxes' size, `edge` the edge metric.
ProgressPlaces LayoutProgress(QSize area, QSize box, int edge);
// The read share: 0 at the top, 1 where the last page shows the end of the book. `lastPageSpan`
// is what that page shows: the page and the blank margin below the book. A book that fits
// one page is wholly shown: 1. None for an empty view.
std::optional<double> ProgressFraction(double scrollTop, double scrollHeight, double lastPageSpan);
// Whole pages of `pageHeight` in `scrollHeight`; none for a page of 0.
std::optional<int> ProgressPageCount(double scrollHeight, double pageHeight);
// The pages share the scroll range evenly: page 1 at the top, the last page at the end.
int PageAtFraction(double fraction, int pageCount);
double FractionOfPage(int page, int pageCount);

class ProgressDrag
{
public:
    void setBar(int left, int length);
    // Sets the read part for a share, kept within the bar; the indicator follows.
    void showFraction(double fraction);
    // The read part for a scroll position about to be applied: at least 1 px wide.
    void showPosition(double fraction);

    // x in pixels from the bar's left edge, or from the indicator's for its own move.
    void barDown(double x);
    void barMove(double x);
    void indicatorDown();
    void indicatorMove(double x);
    void up();
    // One tick of the timer: the scroll position to go to, or none. `scrollRange` is where the
    // last page stands: the read part maps onto the way there as the share does.
    std::optional<int> tick(double scrollTop, double scrollRange);

    // The page under the read part's end, 1..pageCount (0 when there are no pages).
    int dragPage(int pageCount) const;

    double readWidth() const { return read; }
    double indicatorLeft() const { return indicator; }
    bool active() const { return dragging; }
    bool timerRunning() const { return timerOn; }
    int timerInterval() const { return intervalMs; }

private:
    bool moveTo(double x);

    double left = 0, length = 0;
    double read = 0, indicator = -1;
    bool dragging = false, skipMove = false;
    bool timerOn = false;
    int intervalMs = 100;
};
