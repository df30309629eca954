/*
 * Keeps the shared paging state in step with the view: DocScrollTop, DocScrollHeight,
 * VScrollPageSize, VScrollScale, ReadingPosition and the page numbers. MeasureViewHeight and
 * SetScrollBarRange supply the page height and the scale that later calls read.
 * CommitScrollPosition ties a new position to the view, the reading position and the bar. The page
 * counters derive CurrentPage and PageCount from the scroll position, and the page-number helpers
 * turn them into text and typed positions.
 */
#include "quillery/reader/PageGeometry.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ReadingProgress.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int BarLimit = 32767;
constexpr int ScrollBarAllowance = 15; // a taller control than page holds a horizontal scroll bar

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void MeasureViewHeight(PageSurface &view)
{
    HScrollBarShown = false;
    HScrollBarHeight = 0;
    // The page ends above the progress bar: a line under the bar would be neither shown nor covered.
    VScrollPageSize = view.pageHeight() - (ReaderMode && HideReadingProgress == 0 ? ProgressStripHeight() : 0);
    const int d = view.controlHeight() - view.pageHeight();
    if (d > ScrollBarAllowance) {
        HScrollBarShown = true;
        // Example: a control 40 pixels taller than the page gives a bar height of 38.
        HScrollBarHeight = d - 2;
    }
}

BarRange SetScrollBarRange(PageSurface &view)
{
    DocScrollHeight = view.scrollHeight();
    BarRange range;
    if (DocScrollHeight <= BarLimit) {
        range.maximum = RoundHalfEven(DocScrollHeight);
        VScrollScale = 1;
    } else {
        range.maximum = BarLimit;
        // Example: a document 65534 pixels high gives a scale of 0.5, so scroll 1000 maps to bar
        // value 500.
        VScrollScale = BarLimit / DocScrollHeight;
    }
    return range;
}

int BarValueFor(double scrollTop)
{
    // A scale of 0 or below is treated as 1, so the bar value equals the scroll position.
    return RoundHalfEven(scrollTop * (VScrollScale > 0 ? VScrollScale : 1.0));
}

int PageHeightPx()
{
    return static_cast<int>(std::lround(VScrollPageSize));
}

void MeasureLine(const LineBand &line)
{
    if (!line.found)
        return;
    MeasuredLineTop = line.top;
    MeasuredLineBottom = line.bottom;
}

void UpdateReadingPosition()
{
    if (DocScrollHeight > 0)
        ReadingPosition = DocScrollTop / DocScrollHeight;
}

void CommitScrollPosition(PageSurface &view, double position)
{
    DocScrollTop = position;
    view.scrollTo(static_cast<int>(std::lround(position)));
    UpdateReadingPosition();
    view.setBarValue(BarValueFor(DocScrollTop));
}

bool CountEditorPages(int scrollTop, int scrollHeight, int pageHeight)
{
    if (pageHeight <= 0)
        return false;
    // Example: scroll 1200 with pages of 500 is page 3, and a document 2400 high counts 4 whole
    // pages; the remainder is dropped.
    CurrentPage = scrollTop / pageHeight + 1;
    PageCount = scrollHeight / pageHeight;
    return true;
}

int LastPageSpan()
{
    return HalfPageHeight + PageHeightPx();
}

bool CountReaderPages(int scrollTop, int scrollHeight)
{
    const int page = static_cast<int>(VScrollPageSize);
    const std::optional<double> fraction = ProgressFraction(scrollTop, scrollHeight, LastPageSpan());
    if (page <= 0 || !fraction)
        return false;
    // At least one page, even for a document shorter than a page.
    PageCount = std::max(1, scrollHeight / page);
    CurrentPage = PageAtFraction(*fraction, PageCount);
    return true;
}

void ClampPageNumbers()
{
    if (PageCount < 1)
        PageCount = 1;
    if (CurrentPage < 1)
        CurrentPage = 1;
    // Runs after PageCount is raised to 1, so CurrentPage also never exceeds that raised count.
    if (CurrentPage >= PageCount)
        CurrentPage = PageCount;
}

QString ReaderPageNumberText(int page)
{
    return QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -");
}

int ReaderPageNumberFontSize(const QString &baseFontSize)
{
    // The leading number counts, as a base font's size is read ("5", "5pt"); no number is small.
    const QString text = baseFontSize.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    // Example: "3pt" reads 3 and gives 8; "" reads 0 and also gives 8; "5" gives 10.
    return text.left(end).toInt() < 4 ? 8 : 10;
}

double TypedPagePosition(int page, bool editor, int scrollHeight, double pageHeight)
{
    if (editor)
        return (page - 1) * pageHeight;
    // The reader scales the page's fraction over the height minus the last page's span, so the
    // last page starts where that span still fits below it.
    return FractionOfPage(page, PageCount) * std::max(0, scrollHeight - LastPageSpan());
}
