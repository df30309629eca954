// Geometry: box positions in the document, element boxes for the object model, scrolling.

#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutAttributes.h"

#include <QTextLine>
#include <algorithm>
#include <cmath>

using namespace layout;

// Sums the rect tops of the box and all its ancestors, then adds the y of the box's own entry,
// which places that chain in the document. For example, a box at top 10 inside a parent at top 20,
// in an entry at y 500, lies at 530.
double LayoutEngine::boxTop(const LayoutBox &box) const
{
    double top = 0;
    for (const LayoutBox *b = &box; b; b = b->parent)
        top += b->rect.top();
    return top + (box.entry ? box.entry->y : 0);
}

// Floats keep a rectangle relative to their run box, so they are only shifted to the document.
// Inline objects take x from their caret position on their line plus hspace. Width and height
// include the border on both sides. The bottom is either centred about a third of the ascent above
// the baseline, or vspace above it. For example, size 20x10 with border 1 gives 22x12; with
// baseline 30 and vspace 2 the bottom is 28 and the top is 16 below the box top.
QRectF LayoutEngine::objectRect(LayoutBox &runBox, const InlineObject &o)
{
    InlineRun &run = *runBox.run;
    if (o.floatSide)
        return o.floatRect.translated(runBox.rect.x(), boxTop(runBox));
    const LineBox &l = run.lines[size_t(run.lineIndexAt(o.position))];
    QTextLine line = run.layout().lineAt(l.qtLine);
    double w = o.size.width() + 2 * o.border;
    double h = o.size.height() + 2 * o.border;
    double x = runBox.rect.x() + line.cursorToX(o.position) + o.hspace;
    double top = boxTop(runBox);
    double bottom = o.middle ? l.baseline - line.ascent() / 3 + h / 2 : l.baseline - o.vspace;
    return QRectF(x, top + bottom - h, w, h);
}

QRectF LayoutEngine::spanRect(LayoutBox &runBox, const InlineElementSpan &span)
{
    InlineRun &run = *runBox.run;
    // A span that starts at an object owned by its own node is that object, so it is measured like
    // one.
    if (const InlineObject *o = run.objectAt(span.start); o && o->node == span.node)
        return objectRect(runBox, *o);
    const LineBox &l = run.lines[size_t(run.lineIndexAt(span.start))];
    QTextLine line = run.layout().lineAt(l.qtLine);
    double x1 = line.cursorToX(span.start);
    // Only the line holding the span's start is measured: the end is clipped to that line, and a
    // BR gets zero width.
    int lineEnd = l.textStart + l.textLength;
    double x2 = span.node->is(u"BR") ? x1 : line.cursorToX(std::min(span.end, lineEnd));
    return QRectF(runBox.rect.x() + x1, boxTop(runBox) + l.top, std::max(0.0, x2 - x1), l.height);
}

QRectF LayoutEngine::documentRect(Node &element)
{
    // The viewport element covers the outer size at the origin. Non-elements and nodes without a
    // document have no place.
    if (isViewportElement(element))
        return QRectF(0, 0, outer.width(), outer.height());
    if (!element.isElement() || !element.ownerDocument())
        return {};
    // An inline element holding blocks (a SPAN around paragraphs) lies in no
    // entry of its own: its place is the union of its children's below.
    LayoutEntry *entry = entryFor(&element);
    if (entry && !ensureEntryLaidOut(entry))
        return {};
    if (!entry && !isTransparentInline(&element))
        return {};
    // A block box gives its own rect, moved to document coordinates.
    if (LayoutBox *b = blockBoxOf.value(&element))
        return QRectF(b->rect.x(), boxTop(*b), b->rect.width(), b->rect.height());
    QRectF fragment;
    auto it = inlineOf.constFind(&element);
    if (it != inlineOf.constEnd()) {
        fragment = spanRect(*it->first, it->first->run->spans[size_t(it->second)]);
        // An inline element that opens before the blocks it holds has an empty
        // fragment of its own; then its children give its place.
        if (!fragment.isEmpty())
            return fragment;
    }
    // An inline element holding blocks: the union of its children.
    QRectF united;
    for (const auto &c : element.children) {
        if (!c->isElement())
            continue;
        QRectF r = documentRect(*c);
        // Children with no size at the origin are skipped; the others are joined.
        if (!r.isNull() || r.height() > 0)
            united = united.isNull() ? r : united.united(r);
    }
    // With no child to join, the possibly empty fragment of the element itself is returned.
    return united.isNull() ? fragment : united;
}

// --- ElementGeometry -------------------------------------------------------

Node *LayoutEngine::offsetParent(const Node &element)
{
    if (isViewportElement(element))
        return nullptr;
    // The nearest TD, TH, TABLE or body ancestor; body when there is none.
    for (Node *p = element.parent; p; p = p->parent) {
        if (p->is(u"TD") || p->is(u"TH") || p->is(u"TABLE"))
            return p;
        if (p == bodyNode())
            return p;
    }
    return bodyNode();
}

QRect LayoutEngine::offsetBox(const Node &element)
{
    Node &e = const_cast<Node &>(element);
    QRectF r = documentRect(e);
    if (isViewportElement(element))
        return toRect(r);
    Node *parent = offsetParent(element);
    // The box is made relative to the offset parent, unless that parent is the viewport. For
    // example, an element at (40,300) in a TD at (10,250) gives (30,50).
    if (parent && !isViewportElement(*parent)) {
        QRectF p = documentRect(*parent);
        r.translate(-p.topLeft());
    }
    return toRect(r);
}

QRect LayoutEngine::clientBox(const Node &element)
{
    if (isViewportElement(element))
        return QRect(0, 0, client.width(), client.height());
    Node &e = const_cast<Node &>(element);
    QRectF r = documentRect(e);
    int border = 0;
    if (LayoutBox *b = blockBoxOf.value(&e))
        border = b->border;
    // The client area starts inside the border and shrinks by it on both sides, never below zero.
    // The border is known only for block boxes. For example, 100x50 with border 2 gives
    // (2,2,96,46).
    return QRect(border, border, std::max(0, int(std::lround(r.width())) - 2 * border),
                 std::max(0, int(std::lround(r.height())) - 2 * border));
}

QSize LayoutEngine::scrollSize(const Node &element)
{
    // Only the viewport scrolls; another element's scroll size is its offset size.
    if (isViewportElement(element))
        return documentSize();
    return offsetBox(element).size();
}

QPoint LayoutEngine::scrollPosition(const Node &element)
{
    // Other elements always report no scroll, and setting their scroll position does nothing.
    return isViewportElement(element) ? scroll : QPoint();
}

void LayoutEngine::setScrollPosition(const Node &element, QPoint position)
{
    if (isViewportElement(element))
        scrollTo(position);
}

QPoint LayoutEngine::clampScroll(QPoint p)
{
    // Negative positions become 0.
    p.setX(std::max(0, p.x()));
    p.setY(std::max(0, p.y()));
    if (p.y() > 0) {
        // The whole book is laid out only when the position may lie beyond its end.
        ensureLaidOutTo(p.y() + client.height() + 1);
        bool beyond = !morePending();
        if (!beyond) {
            const LayoutEntry &last = *entries[validCount - 1];
            beyond = last.y + last.box->rect.height() < p.y() + client.height();
        }
        if (beyond)
            p.setY(std::min(p.y(), std::max(0, documentSize().height() - client.height())));
    }
    if (p.x() > 0)
        p.setX(std::min(p.x(), std::max(0, documentSize().width() - client.width())));
    return p;
}

bool LayoutEngine::scrollTo(QPoint position)
{
    QPoint p = clampScroll(position);
    // Returns true and emits scrolled only when the clamped position differs from the current one.
    if (p == scroll)
        return false;
    scroll = p;
    emit scrolled();
    return true;
}

void LayoutEngine::scrollIntoView(const Node &element, bool alignTop)
{
    QRectF r = documentRect(const_cast<Node &>(element));
    // alignTop puts the element's top at the view's top; otherwise its bottom goes at the view's
    // bottom. For example, bottom 730.2 with view 400 gives ceil 731 - 400 = 331. scrollTo clamps
    // the result.
    int y = alignTop ? int(std::floor(r.top())) : int(std::ceil(r.bottom())) - client.height();
    scrollTo(QPoint(scroll.x(), y));
}
