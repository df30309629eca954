#pragma once

// The page geometry of the view: the page height and the allowance for a
// horizontal scroll bar, the page scroll bar's range and scale, the page
// count and the current page, and the commit that every paging move ends with.

#include <QString>

class PageSurface;
struct LineBand;

// The scroll bar's range and steps as the paging sets them.
struct BarRange
{
    int maximum = 0;
    int largeStep = 20; // the changes the scroll-bar handler turns into a page step
    int smallStep = 1; // and a line step
};

// Page height, horizontal-scroll-bar allowance (VScrollPageSize, HScrollBarShown, HScrollBarHeight).
void MeasureViewHeight(PageSurface &view);
// DocScrollHeight, the bar's maximum and VScrollScale (capped at 32767 units).
BarRange SetScrollBarRange(PageSurface &view);
// The bar's value for a scroll position, halves to even.
int BarValueFor(double scrollTop);
// The page height in whole pixels.
int PageHeightPx();
// MeasuredLineTop and MeasuredLineBottom from a probed line; a failed probe leaves them as they were.
void MeasureLine(const LineBand &line);
// ReadingPosition from DocScrollTop; a zero height keeps the old value.
void UpdateReadingPosition();
// Every move ends here: DocScrollTop, the view, ReadingPosition, the bar's value.
void CommitScrollPosition(PageSurface &view, double position);

// The page count and current page: the editor's whole pages, or the reader's
// reading progress; clamped to 1..PageCount. False when a zero height left them as they were.
bool CountEditorPages(int scrollTop, int scrollHeight, int pageHeight);
// The reader's pages share the way from the top to the last page evenly.
bool CountReaderPages(int scrollTop, int scrollHeight);
// What the reader's last page shows: the page and the blank half page below the book.
int LastPageSpan();
void ClampPageNumbers();
// "- 5 -": the reader's page-number text.
QString ReaderPageNumberText(int page);
// The point size of the reader's page number from the book's base-font size (1 to 7, as the
// BASEFONT element gives it): 8 for the small sizes below 4 and for a book without one, else 10.
int ReaderPageNumberFontSize(const QString &baseFontSize);
// The scroll position whose page number is `page`: (page - 1) x P in the editor; in the
// reader the page's share of the way from the top to the last page.
double TypedPagePosition(int page, bool editor, int scrollHeight, double pageHeight);
