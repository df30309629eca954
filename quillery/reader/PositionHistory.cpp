/*
 * Keeps a history of reading places, each stored as a share of the document height, and moves the
 * view between them. record adds a share after the current entry, or starts the list when it is
 * empty. step only moves the current index and returns that share. StepPositionHistory turns the
 * share back into a scroll position at the current height.
 */
#include "quillery/reader/PositionHistory.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageSurface.h"

#include <cmath>

void PositionHistory::reset(double scrollTop, double scrollHeight)
{
    // A zero or negative height gives share 0, the top, so there is no division by zero.
    places = {scrollHeight > 0 ? scrollTop / scrollHeight : 0.0};
    current = 0;
}

bool PositionHistory::record(double scrollTop, double scrollHeight)
{
    if (scrollHeight <= 0)
        return false;
    // A history never started (a page shown without a book load) starts with this place.
    if (places.isEmpty()) {
        reset(scrollTop, scrollHeight);
        return true;
    }
    // The check is against the last entry, in pixels at the current height. With height 2000 and a
    // last share of 0.25, a top of 500.4 adds nothing.
    if (std::fabs(scrollHeight * places.last() - scrollTop) < 1)
        return false;
    const double place = scrollTop / scrollHeight;
    if (places.size() < Capacity) {
        places.insert(current + 1, place);
        ++current;
    } else if (current + 1 > Capacity / 2) {
        // Full, reading far down the list: the oldest entry goes and the current index stays.
        places.removeFirst();
        // After removeFirst every entry moves down one. With current 30, inserting at 30 puts the
        // place right after the old current entry (now at 29), and it becomes current.
        places.insert(current, place);
    } else {
        places.removeLast();
        places.insert(current + 1, place);
        ++current;
    }
    return true;
}

std::optional<double> PositionHistory::step(bool forward)
{
    const int next = current + (forward ? 1 : -1);
    if (next < 0 || next >= places.size())
        return std::nullopt;
    current = next;
    return places[current];
}

bool StepPositionHistory(PositionHistory &history, PageSurface &view, bool forward, bool alignToLines)
{
    // The share is converted with today's height. Share 0.25 recorded at height 2000 scrolls to
    // 750 once the book is 3000 high.
    DocScrollHeight = view.scrollHeight();
    const std::optional<double> place = history.step(forward);
    if (!place)
        return false;
    SkipScrollTracking = true;
    view.scrollTo(static_cast<int>(std::nearbyint(DocScrollHeight * *place)));
    if (alignToLines && ScrollMode == QLatin1String("PM"))
        ScrollToVisibleTextTop(view, false);
    if (alignToLines) {
        DocScrollTop = view.scrollTop();
        UpdateReadingPosition();
        view.setBarValue(BarValueFor(DocScrollTop));
    }
    return true;
}
