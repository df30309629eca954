/*
 * Fills one ElementProperties with text for the properties window. The element is picked either by
 * source index or by client point. The element count and the body's client size are filled in
 * every case. The remaining fields are filled only when an element is found, and its place and
 * size only when it is not the page itself. The HTML falls back to the too-big notice for the page
 * or a very tall element.
 */
#include "quillery/elements/ElementProperties.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"

namespace {
// Its markup can be the whole book.
constexpr int TooTallPx = 1000;
const QString TooBigNotice = QStringLiteral("The element is too big.\nSome calculations have been skipped.");

bool IsWholePage(const QString &tag)
{
    return tag == QLatin1String("BODY") || tag == QLatin1String("HTML") || tag == QLatin1String("BASEFONT");
}
} // namespace

ElementProperties ReadElementProperties(const EditingContext &context, int x, int y, int index)
{
    ElementProperties p;
    const HtmlElement body = context.document.body();
    p.total = QString::number(context.document.all().length());
    p.viewWidth = QString::number(body.clientWidth());
    p.viewHeight = QString::number(body.clientHeight());
    // Index 0 already goes by index; only a negative index falls back to the point (x, y).
    p.element = index >= 0 ? ElementAtIndex(context, index) : ElementFromPoint(context, x, y);
    const HtmlElement &e = p.element;
    // With no element only total, viewWidth and viewHeight are set; every other string stays empty
    // and wholePage stays false.
    if (e.isNull())
        return p;
    p.tag = e.nodeName();
    p.index = QString::number(e.sourceIndex());
    p.id = e.id();
    p.name = e.getAttribute(QStringLiteral("name"));
    p.wholePage = IsWholePage(p.tag);
    if (!p.wholePage) {
        p.left = QString::number(e.offsetLeft());
        p.top = QString::number(e.offsetTop());
        p.width = QString::number(e.offsetWidth());
        p.height = QString::number(e.offsetHeight());
        p.scroll = QString::number(body.scrollTop());
        // Above index 0 the element's own offset stands in for the mouse point; at index 0 the
        // passed x and y are shown as they are.
        p.x = QString::number(index > 0 ? e.offsetLeft() : x);
        p.y = QString::number(index > 0 ? e.offsetTop() : y);
    }
    // Place and size are still filled for a tall element: one 1200 pixels high shows its left,
    // top, width and height but the notice in place of its HTML.
    p.html = p.wholePage || e.offsetHeight() > TooTallPx ? TooBigNotice : e.outerHTML();
    return p;
}
