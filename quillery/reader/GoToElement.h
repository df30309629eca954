#pragma once

// The common "go to" of the book view: one place of the book, given by a name
// or id or a scroll position, brought into view. In the reader's own paging
// the first line of the view is then lined up with the page's top margin; in
// the view's own scrolling an element given whole, or by its source index,
// is selected.

#include "platform/web/HtmlElement.h"

#include <QString>

class PageSurface;

struct GoToRequest
{
    QString primaryName; // looked up first ("" for none)
    QString secondaryName; // looked up when the first is empty or missing
    int scrollPos = -1; // a scroll position; below 1 means none
    bool useScrollPos = false; // go to scrollPos without looking names up
    // The view's own scrolling only:
    int srcIndex = -1; // the element at this source index is selected; below 1 means none
    bool useElement = false; // select `element`, and move it towards the middle when asked
    HtmlElement element;
    bool centerSelection = false;
};

// False when there was nothing to go to and the view did not move.
bool GoToElement(PageSurface &view, const GoToRequest &request);

// How far a selection whose top is `top` moves towards the middle of a view `height` high
// (0 when it is near the middle already or outside the view).
int RecentringShift(int top, int height);
