#pragma once

// The two covers of the page: the top one hides the line cut by the top
// margin together with the margin, the bottom one everything from the first
// line that does not fit above the bottom of the page area down to the status
// bar. Where no line can be measured safely (pictures, tables, lines as high
// as the page) a cover hides only the margin. In the editor only the bottom
// cover is used. The placement is computed here; the window moves its covers.

#include <QRect>

class PageSurface;

// Where the covers go, in the window's pixels.
struct CoverFrame
{
    int viewTop = 0; // the top of the book view
    int statusTop = 0; // the top of the status bar
    int width = 0; // the reader's cover width (the editor's bottom cover is 20 pixels narrower)
    int border = 0; // EdgePlusBorderPx, added to the cover edges
};

// One cover: hidden or shown at `rect`.
struct CoverPlace
{
    enum class Action { Hide, Place };
    Action action = Action::Hide;
    QRect rect;
};

struct CoverPlan
{
    CoverPlace top;
    CoverPlace bottom;
};

// Both covers for the page on view; hidden while the browser scrolls ("MS") or the text scrolls by itself.
CoverPlan UpdatePageMasks(PageSurface &view, const CoverFrame &frame, bool autoScrolling);
