#include "quillery/reader/PageStepping.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <QString>
#include <cmath>

namespace {

constexpr int PageUpSnapDistance = 30;
constexpr int LargestPageNumber = 32767;

// The first line that shows whole below the margin: `line`, the one at the margin,
// unless the margin cuts it, which leaves the one after it.
LineBand FirstWholeLine(PageSurface &view, const LineBand &line)
{
    return line.top >= PageTopMargin ? line : view.lineAfter(line);
}

} // namespace

void ScrollPageDown(PageSurface &view)
{
    const int s = view.scrollTop();
    const int t = PageTopMargin, p = PageHeightPx();
    // At the end the view stays: when the last line with something to read already shows above
    // the bottom edge of the page area, only blank lines and the body's blank bottom margin are
    // left below it. A line cut by that edge is still brought up, or the cover would hide it.
    const LineBand cut = view.lineAt(p - t);
    LineBand rest = cut;
    while (rest.found && rest.blank)
        rest = view.lineAfter(rest);
    if (!rest.found || AtDocumentEnd(view)) {
        CommitScrollPosition(view, s);
        return;
    }
    MeasureLine(cut);
    double n;
    if (p - 2 * t <= cut.height())
        n = s + p - t;
    else
        n = s + MeasuredLineTop - t;
    // A page that reaches the end shows the end; the line that starts it stays below the margin.
    if (n + p >= DocScrollHeight && DocScrollHeight > 0)
        n = DocScrollHeight;
    CommitScrollPosition(view, n);
}

void ScrollPageUp(PageSurface &view)
{
    const int s = view.scrollTop();
    const int t = PageTopMargin, p = PageHeightPx();
    if (s <= p + PageUpSnapDistance + t) {
        DocScrollTop = 0;
        view.scrollTo(0);
    } else {
        view.scrollBy(-(p - 2 * t));
        const LineBand line = view.lineAt(t);
        MeasureLine(line);
        if (p - 2 * t <= std::abs(line.height())) {
            DocScrollTop = s - (p - t);
            view.scrollTo(static_cast<int>(DocScrollTop));
        } else if (line.found) {
            // The line cut by the margin stays hidden: the one after it starts the page.
            const LineBand first = FirstWholeLine(view, line);
            MeasureLine(first);
            if (first.found)
                view.scrollBy(first.top - t);
        }
        DocScrollTop = view.scrollTop();
    }
    UpdateReadingPosition();
    view.setBarValue(BarValueFor(DocScrollTop));
}

void GoToFirstPage(PageSurface &view)
{
    CommitScrollPosition(view, 0);
    ReadingPosition = 0;
}

void GoToLastPage(PageSurface &view)
{
    DocScrollHeight = view.scrollHeight();
    DocScrollTop = DocScrollHeight - (HalfPageHeight + VScrollPageSize);
    view.scrollTo(static_cast<int>(std::lround(DocScrollTop)));
    AlignNextLineToTop(view, false);
    UpdateReadingPosition();
    view.setBarValue(BarValueFor(DocScrollTop));
}

void PageByMouseButton(PageSurface &view, int button)
{
    if (button == 1)
        ScrollPageDown(view);
    else
        ScrollPageUp(view);
}

int TypedPageNumber(const QString &boxText, bool editor)
{
    QString text = boxText;
    if (!editor)
        text = text.remove(QLatin1Char('-')).trimmed();
    // The number the text starts with; blanks, tabs and line feeds inside it do not end it.
    QString digits;
    bool seenSign = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (!seenSign && digits.isEmpty() && (c == u'+' || c == u'-')) {
            seenSign = true;
            continue;
        }
        if (c.isDigit() || (c == u'.' && !digits.contains(u'.')))
            digits.append(c);
        else
            break;
    }
    bool ok = false;
    const double value = std::fabs(digits.toDouble(&ok));
    if (!ok || value > LargestPageNumber)
        return 0;
    return static_cast<int>(std::nearbyint(value));
}

QString GoToTypedPage(PageSurface &view, const QString &boxText, bool editor)
{
    const int old = CurrentPage;
    int n = TypedPageNumber(boxText, editor);
    if (n == 0)
        return editor ? QString::number(old) : ReaderPageNumberText(old);
    if (n > PageCount)
        n = PageCount;
    CurrentPage = n;
    DocScrollHeight = view.scrollHeight();
    if (n == 1)
        DocScrollTop = 0;
    else if (n == PageCount)
        DocScrollTop = DocScrollHeight;
    else
        DocScrollTop = TypedPagePosition(n, editor, static_cast<int>(DocScrollHeight), VScrollPageSize);
    if (DocScrollTop > DocScrollHeight) {
        DocScrollTop = DocScrollHeight;
        CurrentPage = PageCount;
    }
    CommitScrollPosition(view, DocScrollTop);
    // A page inside the book starts with a whole line. The editor counts its pages from where
    // the view stands, so there a line cut by the page's top edge stays above it: brought down
    // to the margin, it would start the page before the one typed.
    if (n > 1 && n < PageCount) {
        if (!editor) {
            ScrollToVisibleTextTop(view, false);
        } else {
            const LineBand first = FirstWholeLine(view, view.lineAt(PageTopMargin));
            MeasureLine(first);
            if (first.found && first.top - PageTopMargin < PageHeightPx())
                CommitScrollPosition(view, view.scrollTop() + first.top - PageTopMargin);
        }
    }
    return QString::number(CurrentPage);
}
