/*
 * Lays out the reading progress strip (bar, read part, indicator, page box, clock box), turns
 * scroll positions into fractions and pages and back, and keeps the bar's drag state. A press on
 * the bar or its indicator starts a drag. Moves shift the read width and ask for the timer. Each
 * timer tick turns the read width into a scroll target until release.
 */
#include "quillery/reader/ReadingProgress.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int BarHeight = 6;
constexpr int BarBottomGap = 10;
constexpr int FirstTickMs = 10;
constexpr int TickMs = 100;
constexpr int NearTarget = 50; // pixels: closer than this, a tick does not scroll

} // namespace

int ProgressStripHeight()
{
    return BarHeight + BarBottomGap + 2; // down from the boxes' top
}

ProgressPlaces LayoutProgress(QSize area, QSize box, int edge)
{
    ProgressPlaces places;
    const int left = 2 * edge + box.width();
    // With area width 800, box 60 and edge 4: left is 68 and length is 800 - 136 - 20 = 644.
    const int length = area.width() - 2 * left - 5 * edge;
    const int top = area.height() - BarHeight - BarBottomGap;
    const int boxTop = top - 2;
    places.bar = QRect(left, top, std::max(0, length), BarHeight);
    places.read = QRect(left, top, 0, BarHeight);
    places.indicator = QRect(left - 1, top + 1, 1, BarHeight - 2);
    places.pages = QRect(QPoint(area.width() - box.width() - 4 * edge, boxTop), box);
    places.clock = QRect(QPoint(edge, boxTop), box);
    return places;
}

std::optional<double> ProgressFraction(double scrollTop, double scrollHeight, double lastPageSpan)
{
    if (scrollHeight <= 0)
        return std::nullopt;
    // The last page's span is left out, so a top at the last page's start counts as the end:
    // height 5000, span 800, top 2100 gives 0.5.
    const double range = scrollHeight - lastPageSpan;
    if (range <= 0)
        return 1.0;
    return std::clamp(scrollTop / range, 0.0, 1.0);
}

int PageAtFraction(double fraction, int pageCount)
{
    if (pageCount <= 1)
        return 1;
    // A fraction of 0.5 over 11 pages gives 1 + 5 = page 6.
    return std::clamp(1 + static_cast<int>(std::nearbyint(fraction * (pageCount - 1))), 1, pageCount);
}

double FractionOfPage(int page, int pageCount)
{
    return pageCount > 1 ? std::clamp(double(page - 1) / (pageCount - 1), 0.0, 1.0) : 0.0;
}

std::optional<int> ProgressPageCount(double scrollHeight, double pageHeight)
{
    const long page = std::lrint(pageHeight);
    if (page == 0)
        return std::nullopt;
    // Integer division: 2500 over a page of 1000 gives 2 pages; a page height rounding to 0 gives
    // none.
    return static_cast<int>(std::lrint(scrollHeight) / page);
}

void ProgressDrag::setBar(int barLeft, int barLength)
{
    left = barLeft;
    length = barLength;
    read = 0;
    indicator = left - 1;
}

void ProgressDrag::showFraction(double fraction)
{
    read = std::clamp(static_cast<double>(static_cast<float>(fraction * length)), 0.0, std::max(0.0, length));
    indicator = read + left - 1;
}

void ProgressDrag::showPosition(double fraction)
{
    double width = static_cast<float>(fraction * length);
    // A shown position keeps at least one pixel of read width.
    if (width <= 1)
        width = 1;
    read = width;
    indicator = width + left - 1;
}

bool ProgressDrag::moveTo(double x)
{
    // x is measured from the bar's left end; a point outside the bar changes nothing.
    if (x < 0 || x > length)
        return false;
    read = x;
    indicator = left + read - 1;
    return true;
}

void ProgressDrag::barDown(double x)
{
    dragging = true;
    // The move that arrives right after the press is ignored by barMove.
    skipMove = true;
    read = std::max(0.0, x);
    indicator = left + read - 1;
    intervalMs = FirstTickMs;
    timerOn = true;
}

void ProgressDrag::barMove(double x)
{
    if (!dragging)
        return;
    if (skipMove) {
        skipMove = false;
        return;
    }
    if (moveTo(x))
        timerOn = true;
}

void ProgressDrag::indicatorDown()
{
    dragging = true;
}

void ProgressDrag::indicatorMove(double x)
{
    // x here is an offset from the indicator's own place.
    if (dragging && moveTo(indicator - left + x))
        timerOn = true;
}

void ProgressDrag::up()
{
    dragging = false;
    skipMove = false;
}

std::optional<int> ProgressDrag::tick(double scrollTop, double scrollRange)
{
    intervalMs = TickMs;
    if (!dragging) {
        // The first tick after release turns the timer off.
        timerOn = false;
        return std::nullopt;
    }
    if (length <= 0)
        return std::nullopt;
    const int target = static_cast<int>(std::nearbyint(std::max(0.0, scrollRange) * (read / length)));
    // A target of 50 pixels or less always scrolls; a farther one is skipped when the top is
    // already within 50. Read 322 of 644 over range 4000 gives target 2000, skipped at top 1980.
    if (target > NearTarget && std::abs(scrollTop - target) < NearTarget)
        return std::nullopt;
    return target;
}

int ProgressDrag::dragPage(int pageCount) const
{
    if (pageCount < 1)
        return 0;
    return PageAtFraction(length > 0 ? read / length : 0, pageCount);
}
