#pragma once

// Whole-page moves of the program's own paging: the line cut by the bottom of
// the page area becomes the first line of the next page; going back, the line
// after the one cut by the top margin does.

#include <QString>

class PageSurface;

void ScrollPageDown(PageSurface &view);
void ScrollPageUp(PageSurface &view);
void GoToFirstPage(PageSurface &view);
// Lays out the whole book first: the last page is counted from the exact height.
void GoToLastPage(PageSurface &view);
// Button 1 pages down, any other button up.
void PageByMouseButton(PageSurface &view, int button);

// The page number a page-number box holds: the number its text starts with (the reader's
// "- n -" marks dropped), positive, rounded; 0 when there is none or it is too large.
int TypedPageNumber(const QString &boxText, bool editor);
// Enter in a page-number box: goes to the typed page and answers the box's new text.
QString GoToTypedPage(PageSurface &view, const QString &boxText, bool editor);
