#pragma once

// Whole-line moves of the program's own paging: every move ends with a whole
// line standing at the page's top margin (PageTopMargin). Lines of a picture
// or a table row of 80 pixels or more, and lines as high as the page, cannot
// be aligned; the view then moves by 10 pixels.

#include <functional>

class PageSurface;

void ScrollLineUp(PageSurface &view);
void ScrollLineDown(PageSurface &view);
// Puts the line at the margin (the one cut by it, else the one just above) at the margin.
void ScrollToVisibleTextTop(PageSurface &view, bool skipScrollBar, const std::function<void()> &updateCovers = {});
// Puts the line after the one at the margin at the margin.
void AlignNextLineToTop(PageSurface &view, bool skipScrollBar, const std::function<void()> &updateCovers = {});

// Shared with the page steps and the covers.
constexpr int TallLineHeight = 80; // lines this high are tested for a picture or a table
constexpr int TallLineStep = 10; // how far a line that cannot be aligned moves the view
bool IsTallPictureOrTable(int height, bool pictureOrTable);
// True when the view cannot scroll any further down.
bool AtDocumentEnd(PageSurface &view);
