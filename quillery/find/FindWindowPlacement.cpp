/*
 * Computes a new top for the find window so that it no longer overlaps the found range, choosing
 * the open side above or below that is nearer the present top.
 */
#include "quillery/find/FindWindowPlacement.h"

#include <cstdlib>

int WindowTopClearOfRange(const ClearOfRangeRequest &r)
{
    const int wTop = r.window.top();
    const int wBottom = r.window.top() + r.window.height();
    const int wLeft = r.window.left();
    const int wRight = r.window.left() + r.window.width();
    const int rTop = r.range.top();
    // The range is clipped to the status bar's top and the main window's right edge before the
    // overlap test.
    const int rBottom = std::min(r.range.top() + r.range.height(), r.bottomLimit);
    const int rLeft = r.range.left();
    const int rRight = std::min(r.range.left() + r.range.width(), r.rightLimit);
    // One pixel of tolerance on every side.
    if (wBottom + 1 < rTop || wTop - 1 > rBottom || wLeft + 1 > rRight || wRight - 1 < rLeft)
        return wTop;
    // A sentinel five screens away; its distance from any real top is so large that a real
    // candidate always wins the comparison below.
    const int none = 5 * r.screenHeight;
    int above = rTop - (r.window.height() + 1);
    if (above < 1)
        above = none;
    int below = rBottom + 1;
    if (below < 1 || below > r.screenHeight - 2 * r.titleHeight)
        below = none;
    if (above == none && below == none)
        return wTop;
    // On equal distances the place below the range is taken.
    int top = std::abs(wTop - above) < std::abs(wTop - below) ? above : below;
    if (top < 1)
        top = 1;
    if (top + r.window.height() > r.screenHeight)
        top = r.screenHeight - r.window.height();
    return top;
}
