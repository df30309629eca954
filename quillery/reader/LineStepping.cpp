/*
 * Makes line-by-line moves for the paging mode, working from lines probed near the top margin and
 * the shared MeasuredLineTop and MeasuredLineBottom. ScrollLineUp and ScrollLineDown compute a new
 * scroll position and end in CommitScrollPosition. The two aligners end in AlignTo, which can skip
 * the bar and calls the cover callback. Lines too tall to align move the view by TallLineStep
 * instead.
 */
#include "quillery/reader/LineStepping.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int LineUpSnapDistance = 30;

// Aligns the line that starts at `top` with the margin, without the bar when asked.
void AlignTo(PageSurface &view, int scrollTop, int top, bool skipScrollBar, const std::function<void()> &updateCovers)
{
    // A probed line's top is relative to the view, so its document y is scrollTop plus that top,
    // minus the margin. Example: top 45 at scroll 1000 with a margin of 20 gives 1025.
    DocScrollTop = scrollTop + top - PageTopMargin;
    view.scrollTo(static_cast<int>(DocScrollTop));
    UpdateReadingPosition();
    if (!skipScrollBar)
        view.setBarValue(BarValueFor(DocScrollTop));
    if (updateCovers)
        updateCovers();
}

} // namespace

bool IsTallPictureOrTable(int height, bool pictureOrTable)
{
    return std::abs(height) >= TallLineHeight && pictureOrTable;
}

bool AtDocumentEnd(PageSurface &view)
{
    return view.scrollTop() + view.pageHeight() >= view.scrollHeight();
}

void ScrollLineUp(PageSurface &view)
{
    const int s = view.scrollTop();
    const int t = PageTopMargin, p = PageHeightPx();
    double n = 0;
    // Within 30 pixels of the margin, n stays 0 and the view snaps to the start.
    if (s > t + LineUpSnapDistance) {
        LineBand above = view.lineAt(t - 1);
        MeasureLine(above);
        const int h = std::abs(above.height());
        // A line as high as the page minus both margins cannot be aligned, so the view steps 10
        // pixels up.
        if (p - 2 * t <= h || IsTallPictureOrTable(h, above.pictureOrTable)) {
            n = s - TallLineStep;
        } else {
            // A line that already starts at or below the margin is shown: take the one before it.
            if (above.found && above.top >= t)
                MeasureLine(view.lineBefore(above));
            n = s + MeasuredLineTop - t;
        }
    }
    // Any target at or above the margin goes to the very top, so no cut line is left above it.
    if (n <= t)
        n = 0;
    CommitScrollPosition(view, n);
}

void ScrollLineDown(PageSurface &view)
{
    const int s = view.scrollTop();
    const int t = PageTopMargin, p = PageHeightPx();
    // At the end of the book the view stays; only the reading position and the bar follow.
    if (AtDocumentEnd(view)) {
        CommitScrollPosition(view, s);
        return;
    }
    LineBand line = view.lineAt(t);
    MeasureLine(line);
    double n;
    if (IsTallPictureOrTable(line.height(), line.pictureOrTable)) {
        n = s + TallLineStep;
    } else {
        bool stepped = false;
        // This line fills the page between the margins. If the line at the bottom edge has the
        // same height, it is taken as the same tall line and the view steps; otherwise that bottom
        // line is aligned instead.
        if (p - 2 * t <= line.height()) {
            const LineBand bottom = view.lineAt(p - t);
            if (bottom.height() == line.height()) {
                stepped = true;
            } else {
                line = bottom;
                MeasureLine(line);
            }
        }
        if (stepped) {
            n = s + TallLineStep;
        } else {
            // The line already standing at the margin is skipped so the move goes on to the next
            // one; a failed probe leaves its own top and the view stays.
            if (line.found && line.top == t)
                MeasureLine(view.lineAfter(line));
            // When no line was found the position is kept, so the view does not move.
            n = line.found ? s + MeasuredLineTop - t : s;
        }
    }
    if (n >= DocScrollHeight && DocScrollHeight > 0)
        n = DocScrollHeight;
    CommitScrollPosition(view, n);
}

void ScrollToVisibleTextTop(PageSurface &view, bool skipScrollBar, const std::function<void()> &updateCovers)
{
    const int s = view.scrollTop();
    const int t = PageTopMargin;
    LineBand line = view.lineAt(t);
    MeasureLine(line);
    if (IsTallPictureOrTable(line.height(), line.pictureOrTable)) {
        if (updateCovers)
            updateCovers();
        return;
    }
    int top = MeasuredLineTop;
    if (line.found && line.top > t) {
        // A gap at the margin: the line above it, wholly hidden, comes down to the margin.
        const LineBand before = view.lineBefore(line);
        if (before.found)
            top = before.top;
    }
    AlignTo(view, s, top, skipScrollBar, updateCovers);
}

void AlignNextLineToTop(PageSurface &view, bool skipScrollBar, const std::function<void()> &updateCovers)
{
    const int s = view.scrollTop();
    const LineBand line = view.lineAt(PageTopMargin);
    MeasureLine(line);
    if (IsTallPictureOrTable(line.height(), line.pictureOrTable)) {
        if (updateCovers)
            updateCovers();
        return;
    }
    const LineBand next = view.lineAfter(line);
    MeasureLine(next);
    // Without a next line the margin itself is passed, which gives DocScrollTop = scrollTop and
    // leaves the view where it is.
    AlignTo(view, s, next.found ? next.top : PageTopMargin, skipScrollBar, updateCovers);
}
