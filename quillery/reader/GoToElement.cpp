/*
 * Resolves a go-to request to a document y and moves the view there. NamedTarget tries the two
 * names in order. A usable scroll position wins over the names, and it is also the fallback when
 * no name is found in paging mode or without a source index. Without paging an element or source
 * index is selected; in paging ("PM") the reader then shifts so that its first line sits at
 * PageTopMargin.
 */
#include "quillery/reader/GoToElement.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <QString>
#include <cmath>

namespace {

// The document y of the first name that is found, -1 when neither is.
int NamedTarget(PageSurface &view, const GoToRequest &request)
{
    for (const QString &name : {request.primaryName, request.secondaryName}) {
        if (name.isEmpty())
            continue;
        const int top = view.namedElementTop(name);
        if (top >= 0)
            return top;
    }
    return -1;
}

} // namespace

bool GoToElement(PageSurface &view, const GoToRequest &request)
{
    const bool paging = ScrollMode == QLatin1String("PM");
    bool position = request.useScrollPos && request.scrollPos >= 1;
    int target = position ? request.scrollPos : NamedTarget(view, request);
    // Without paging, a missing name with a source index still goes on: selecting that index
    // places the view.
    if (target < 0 && (paging || request.srcIndex < 1)) {
        if (request.scrollPos < 1)
            return false;
        target = request.scrollPos;
        position = true;
    }
    if (!paging) {
        if (request.useElement) {
            const int top = view.selectElementText(request.element);
            if (request.centerSelection && top >= 0)
                view.scrollBy(RecentringShift(top, view.pageHeight()));
            return true;
        }
        if (target >= 0)
            view.scrollTo(target);
        if (!position && request.srcIndex >= 1)
            view.selectSourceIndex(request.srcIndex);
        return true;
    }
    view.scrollTo(target);
    if (ReaderMode) {
        const LineBand line = view.lineAt(0);
        if (line.found)
            MeasuredLineTop = line.top;
        // When no line is found at the top, the line top measured last is reused.
        view.scrollBy(MeasuredLineTop - PageTopMargin);
    }
    return true;
}

int RecentringShift(int top, int height)
{
    if (top < 1 || top > height)
        return 0;
    // Example: in a view 1000 high a top of 900 gives 400, while 700 is within 300 of the middle
    // and gives 0.
    const double d = top - 0.5 * height;
    if (std::fabs(d) <= 0.3 * height)
        return 0;
    return static_cast<int>(std::nearbyint(d));
}
