/*
 * Adapts an HtmlView to the paging's PageSurface. Scroll position, height and page height come
 * from the view's layout engine. The line methods collect line bands from the layout boxes of a
 * document band, sort them by top, and hand them back in client coordinates by subtracting the
 * scroll top. lineAt and lineAfter widen their band until a line turns up or the band passes the
 * scroll height, while lineBefore looks back only once. The other methods find a named element's
 * top, pass the bar value to barValueSink, and select element text through a TextRange.
 */
#include "quillery/reader/ViewPageSurface.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "platform/webview/LayoutBox.h"
#include "platform/webview/LayoutEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a search for the next or the previous line looks at first, in pages.
constexpr int SearchPages = 2;

// A line holds a picture when a non-floating inline object sits in its text span [textStart,
// textStart + textLength). Floating objects do not count.
bool HasPicture(const InlineRun &run, const LineBox &line)
{
    return std::any_of(run.objects.begin(), run.objects.end(), [&](const InlineObject &object) {
        return !object.floatSide && object.position >= line.textStart
            && object.position < line.textStart + line.textLength;
    });
}

// Blanks only (no-break spaces among them) and nothing drawn in the text's place.
bool IsBlankLine(const InlineRun &run, const LineBox &line)
{
    const QStringView text = QStringView(run.text).mid(line.textStart, line.textLength);
    // Unlike HasPicture, any object counts here, floating ones too. An empty span passes all_of,
    // so a zero-length line without objects is blank.
    const bool hasObject = std::any_of(run.objects.begin(), run.objects.end(), [&](const InlineObject &object) {
        return object.position >= line.textStart && object.position < line.textStart + line.textLength;
    });
    return !hasObject && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Walks a box depth-first and adds one band per line in document coordinates, with the top floored
// and the bottom ceiled: a line at 10.4 with height 20.2 becomes 10..31. Rows, rules and runs end
// the descent. Any other box adds its empty-line band, if it has one, and then its children's
// lines.
void CollectLines(LayoutEngine &engine, const LayoutBox &box, std::vector<LineBand> &out)
{
    const double top = engine.boxTop(box);
    const auto band = [&](double from, double height, bool pictureOrTable, bool blank = false) {
        // The fourth value marks the band as found, which lineAfter and lineBefore check before
        // searching on from it.
        out.push_back({int(std::floor(from)), int(std::ceil(from + height)), pictureOrTable, true, blank});
    };
    switch (box.kind) {
    case LayoutBox::Kind::Row:
        band(top, box.rect.height(), true); // a row is read as one line: never cut
        return;
    case LayoutBox::Kind::Rule:
        band(top, box.rect.height(), false);
        return;
    case LayoutBox::Kind::Run:
        if (box.run)
            for (const LineBox &line : box.run->lines)
                band(top + line.top, line.height, HasPicture(*box.run, line), IsBlankLine(*box.run, line));
        return;
    default:
        break;
    }
    // An empty paragraph's line sits inside its border and padding.
    if (box.emptyLine)
        band(top + box.border + box.padding, box.emptyLineHeight, false, true);
    for (const auto &child : box.children)
        CollectLines(engine, *child, out);
}

} // namespace

ViewPageSurface::ViewPageSurface(HtmlView &view)
    : view(view)
{
}

int ViewPageSurface::scrollTop()
{
    return view.layout().scrollPos().y();
}

int ViewPageSurface::scrollHeight()
{
    return view.layout().estimatedHeight();
}

int ViewPageSurface::pageHeight()
{
    return view.layout().clientSize().height();
}

int ViewPageSurface::controlHeight()
{
    return view.height();
}

// A negative y is raised to 0.
void ViewPageSurface::scrollTo(int y)
{
    // Through the document's window, so that the view reports the scroll like any other.
    DomWindow::of(view.document()).scrollTo(0, std::max(0, y));
}

std::vector<LineBand> ViewPageSurface::linesIn(double top, double bottom)
{
    std::vector<LineBand> lines;
    LayoutEngine &engine = view.layout();
    // CollectLines does not clip to the band, so a box reaching past it adds all its lines. The
    // callers filter by their own bounds.
    engine.forEachEntry(top, bottom, [&](LayoutEntry &entry) {
        if (entry.box)
            CollectLines(engine, *entry.box, lines);
    });
    // Stable, so on equal tops the box met first in the walk comes first and wins in the callers'
    // first-match loops.
    std::stable_sort(lines.begin(), lines.end(), [](const LineBand &a, const LineBand &b) { return a.top < b.top; });
    return lines;
}

// Valid only for the scroll position at the time of the call, since the current scrollTop is
// subtracted.
LineBand ViewPageSurface::toClient(LineBand line)
{
    const int s = scrollTop();
    line.top -= s;
    line.bottom -= s;
    return line;
}

LineBand ViewPageSurface::lineAt(int y)
{
    const double at = scrollTop() + y;
    const int reach = std::max(1, pageHeight()) * SearchPages;
    // With a page of 600 the reach is 1200. The band ends at at+1200, then at+6000, at+10800 and
    // so on up to at+73200: at most 16 tries, each starting at at-1.
    for (double bottom = at + reach; bottom < at + 64.0 * reach; bottom += 4.0 * reach) {
        // The first band ending below the point is the line that holds y, or else the nearest line
        // below it.
        for (const LineBand &line : linesIn(at - 1, bottom))
            if (line.bottom > at)
                return toClient(line);
        // The scroll height is the layout's estimate, so a band past it cannot gain lines.
        if (bottom >= scrollHeight())
            break;
    }
    // A default band, which lineAfter and lineBefore treat as not found.
    return {};
}

LineBand ViewPageSurface::lineAfter(const LineBand &line)
{
    if (!line.found)
        return {};
    // With the scroll at 1000, a line at client 580..600 searches from document 1600 for the first
    // band starting at or below it.
    const double from = scrollTop() + line.bottom;
    const int reach = std::max(1, pageHeight()) * SearchPages;
    for (double bottom = from + reach; bottom < from + 64.0 * reach; bottom += 4.0 * reach) {
        for (const LineBand &next : linesIn(from, bottom))
            if (next.top >= from)
                return toClient(next);
        if (bottom >= scrollHeight())
            break;
    }
    return {};
}

LineBand ViewPageSurface::lineBefore(const LineBand &line)
{
    if (!line.found)
        return {};
    const double to = scrollTop() + line.top;
    const int reach = std::max(1, pageHeight()) * SearchPages;
    // Only one band, reaching two pages back, is searched. The reverse walk gives the nearest band
    // ending at or above the line's top.
    const std::vector<LineBand> lines = linesIn(std::max(0.0, to - reach), to + 1);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->bottom <= to)
            return toClient(*it);
    return {};
}

int ViewPageSurface::namedElementTop(const QString &name)
{
    HtmlDocument &doc = view.document();
    const HtmlElement element = doc.getElementsByName(name).item(0);
    // -1 when no element has the name or indexOf puts it below 1.
    if (element.isNull() || doc.indexOf(*element.node()) < 1)
        return -1;
    LayoutEngine &engine = view.layout();
    Node &node = *element.node();
    if (node.children.empty() && node.parent) {
        // An empty anchor has no box of its own: the caret place before it stands on its line.
        const LayoutLocation place =
            engine.locate(DomPoint {node.parent->shared_from_this(), node.indexInParent()});
        if (!place.isNull())
            return int(std::floor(engine.caretRect(place).top()));
    }
    // Also the fallback when the anchor has children or no caret place is found.
    return int(std::floor(engine.documentRect(node).top()));
}

void ViewPageSurface::setBarValue(int value)
{
    if (barValueSink)
        barValueSink(value);
}

int ViewPageSurface::selectElementText(const HtmlElement &element)
{
    // -1 when there is no element or the range cannot take its text. Otherwise the result is the
    // range's offsetTop after the selection.
    if (element.isNull())
        return -1;
    TextRange range = TextRange::create(view.document());
    if (!range.moveToElementText(element))
        return -1;
    if (range.boundingWidth() <= 0) // no visible text: the character after it shows where it is
        range.moveEnd(QStringLiteral("character"), 1);
    range.select();
    return range.offsetTop();
}

void ViewPageSurface::selectSourceIndex(int sourceIndex)
{
    HtmlDocument &doc = view.document();
    // The element at that index in document.all(). Nothing is selected when there is none.
    const HtmlElement element = doc.all().item(sourceIndex);
    if (element.isNull())
        return;
    TextRange range = TextRange::create(doc);
    if (range.moveToElementText(element))
        range.select();
}
