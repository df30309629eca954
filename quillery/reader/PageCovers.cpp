#include "quillery/reader/PageCovers.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int CoverLeft = 2;
constexpr int TopOfBookScroll = 5;
constexpr int EditorCoverNarrowing = 20;

CoverPlace Shown(int top, int width, int height)
{
    return {CoverPlace::Action::Place, QRect(CoverLeft, top, width, height)};
}

CoverPlace TopMarginCover(const CoverFrame &frame)
{
    TopCoverHeight = frame.border + PageTopMargin;
    return Shown(frame.viewTop, frame.width, TopCoverHeight);
}

CoverPlace BottomCoverFrom(const CoverFrame &frame, int y)
{
    const int height = frame.statusTop - y;
    if (height < 0) {
        // Nothing shows below that edge. A cover left where it was would lie over the page: the
        // view has grown since it was placed, or the book has moved under it.
        BottomCoverHeight = 0;
        return {CoverPlace::Action::Hide, {}};
    }
    BottomCoverHeight = height;
    const int width = ReaderMode ? frame.width : frame.width - EditorCoverNarrowing;
    return Shown(y - HScrollBarHeight, width, height);
}

CoverPlace BottomMarginCover(const CoverFrame &frame, int pageHeight)
{
    if (!ReaderMode) {
        BottomCoverHeight = 0;
        return {CoverPlace::Action::Hide, {}};
    }
    return BottomCoverFrom(frame, frame.viewTop + frame.border + pageHeight + HScrollBarHeight);
}

CoverPlace PlaceTopCover(PageSurface &view, const CoverFrame &frame, int pageHeight)
{
    if (!ReaderMode)
        return {CoverPlace::Action::Hide, {}};
    const int t = PageTopMargin;
    if (view.scrollTop() <= TopOfBookScroll)
        return TopMarginCover(frame);
    const LineBand line = view.lineAt(t);
    if (line.found) {
        MeasuredLineTop = line.top;
        MeasuredLineBottom = line.bottom;
    }
    const int h = MeasuredLineBottom - MeasuredLineTop;
    if (pageHeight - t <= MeasuredLineBottom || pageHeight - t <= h || IsTallPictureOrTable(h, line.pictureOrTable))
        return TopMarginCover(frame);
    // A line that starts at or below the margin is whole: only the margin is hidden.
    if (MeasuredLineTop >= t)
        MeasuredLineBottom = t;
    TopCoverHeight = MeasuredLineBottom;
    return Shown(frame.viewTop, frame.width, MeasuredLineBottom + frame.border);
}

CoverPlace PlaceBottomCover(PageSurface &view, const CoverFrame &frame, int pageHeight)
{
    // On the last page the view cannot move on: the lines below the page area stay readable.
    const int edge = AtDocumentEnd(view) && ReaderMode ? pageHeight : pageHeight - PageTopMargin;
    const LineBand line = view.lineAt(edge);
    if (!line.found)
        return BottomMarginCover(frame, pageHeight);
    MeasuredLineTop = line.top;
    MeasuredLineBottom = line.bottom;
    const int h = std::abs(line.height());
    if (edge <= h || IsTallPictureOrTable(h, line.pictureOrTable))
        return BottomMarginCover(frame, pageHeight);
    if (MeasuredLineTop == edge) {
        // The cover starts right below the last whole line.
        const LineBand before = view.lineBefore(line);
        if (before.found)
            MeasuredLineTop = before.bottom;
    }
    const int lowest = frame.viewTop + HScrollBarHeight + frame.border;
    int y = frame.viewTop + MeasuredLineTop + HScrollBarHeight + frame.border;
    if (!ReaderMode && lowest >= y)
        y = lowest;
    return BottomCoverFrom(frame, y);
}

} // namespace

CoverPlan UpdatePageMasks(PageSurface &view, const CoverFrame &frame, bool autoScrolling)
{
    if (ScrollMode == QLatin1String("MS") || autoScrolling)
        return {};
    const int pageHeight = static_cast<int>(std::lround(VScrollPageSize));
    CoverPlan plan;
    plan.top = PlaceTopCover(view, frame, pageHeight);
    plan.bottom = PlaceBottomCover(view, frame, pageHeight);
    return plan;
}
