#pragma once

// Printing of a laid-out document: the document is laid out again for the
// page's width, cut into pages that end between lines, and painted page by
// page; the view's own layout and scroll position are put back afterwards.

#include <vector>

class LayoutEngine;
class QPrinter;

namespace ViewPrinting {

// The document y of each page's top, for pages `pageHeight` pixels tall: a
// line that would cross a page's bottom starts the next page.
std::vector<int> pageTops(LayoutEngine &engine, int pageHeight);

// Prints the whole document on `printer`; false when the printer could not be opened.
bool print(LayoutEngine &engine, QPrinter &printer);

} // namespace ViewPrinting
