/*
 * Prints a document through the layout engine. `print` turns the printer's page area into 96-dpi
 * screen pixels, lays the document out at that size and gets page breaks from `pageTops`. It then
 * paints each page's slice with `LayoutPainter`, scaled up to the printer's resolution. `pageTops`
 * scrolls the engine while it probes lines. `KeptView` puts back the viewport and scroll position
 * when `print` returns, on success or failure.
 */
#include "platform/webview/ViewPrinting.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutEngine.h"
#include "platform/webview/LayoutPainter.h"

#include <QPainter>
#include <QPrinter>

namespace ViewPrinting {

namespace {

constexpr double ScreenDpi = 96.0;
constexpr int LineProbeX = 12; // inside the body's margin, where every line begins

// Puts the engine's viewport and scroll position back when printing ends.
class KeptView
{
public:
    // Records the viewport and scroll position on construction; the destructor restores them.
    explicit KeptView(LayoutEngine &engine)
        : engine(engine)
        , client(engine.clientSize())
        , outer(engine.outerSize())
        , scroll(engine.scrollPos())
    {
    }
    ~KeptView()
    {
        engine.setViewport(client, outer);
        engine.scrollTo(scroll);
    }
    KeptView(const KeptView &) = delete;
    KeptView &operator=(const KeptView &) = delete;

private:
    LayoutEngine &engine;
    QSize client;
    QSize outer;
    QPoint scroll;
};

} // namespace

std::vector<int> pageTops(LayoutEngine &engine, int pageHeight)
{
    // The first page always starts at 0; a page height of zero or less gives that single page.
    std::vector<int> tops{0};
    if (pageHeight <= 0)
        return tops;
    const int total = engine.documentSize().height();
    RangeGeometry *geometry = DocumentEditing::of(engine.document()).rangeGeometry();
    // A new page is started only while the document reaches past the current page's bottom.
    for (int top = 0; top + pageHeight < total;) {
        int bottom = top + pageHeight;
        // The line under the page's bottom edge, when it crosses it, begins the next page.
        if (geometry) {
            engine.scrollTo(QPoint(0, bottom - pageHeight / 2)); // the probe lies inside the viewport
            // `positionAtPoint` takes view coordinates, so the scroll offset is taken off the
            // document y.
            const int position = geometry->positionAtPoint(QPoint(LineProbeX, bottom - engine.scrollPos().y()));
            const std::vector<QRect> line = position >= 0 ? geometry->clientRects(position, position) : std::vector<QRect>();
            if (!line.empty()) {
                const QRect r = line.front().translated(0, engine.scrollPos().y());
                // The break moves up only for a line that starts below the page's top and reaches
                // the bottom edge: top 0, height 1000 and a line from 980 to 1010 make the next
                // page begin at 980. A line starting at the top is left to be cut, so no page is
                // empty.
                if (r.top() > top && r.top() < bottom && r.bottom() >= bottom)
                    bottom = r.top();
            }
        }
        tops.push_back(bottom);
        top = bottom;
    }
    // Leaves the scroll at 0, which `print` relies on when it hands document rectangles to
    // `paint`.
    engine.scrollTo(QPoint(0, 0));
    return tops;
}

bool print(LayoutEngine &engine, QPrinter &printer)
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // A 600-dpi printer gives a scale of 6.25, so a page 4800 printer pixels wide is laid out 768
    // px wide.
    const double scale = printer.resolution() / ScreenDpi;
    const QSize pageSize(static_cast<int>(page.width() / scale), static_cast<int>(page.height() / scale));
    if (pageSize.isEmpty())
        return false;

    // Constructed before the viewport changes, so it records the view as it was.
    const KeptView kept(engine);
    engine.setViewport(pageSize, pageSize);
    engine.scrollTo(QPoint(0, 0));
    const std::vector<int> tops = pageTops(engine, pageSize.height());
    const int total = engine.documentSize().height();

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (size_t i = 0; i < tops.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const int top = tops[i];
        // The last page runs to the document's end.
        const int height = (i + 1 < tops.size() ? tops[i + 1] : total) - top;
        painter.save();
        painter.scale(scale, scale);
        // The clip stops the start of the next page, such as a line moved down by `pageTops`, from
        // showing below this page's break.
        painter.setClipRect(QRect(0, 0, pageSize.width(), height));
        painter.translate(0, -top);
        // The client rectangle is the page's slice in document coordinates, which works because
        // the scroll is 0; an empty selection means no highlight, frame or caret.
        LayoutPainter::paint(painter, engine, QRect(0, top, pageSize.width(), height), PaintSelection());
        painter.restore();
    }
    // The result of `end` is what the caller gets back.
    return painter.end();
}

} // namespace ViewPrinting
