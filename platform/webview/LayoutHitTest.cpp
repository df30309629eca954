// Hit tests, caret places and the rectangles of text ranges.

#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutAttributes.h"

#include <QTextLine>
#include <algorithm>
#include <cmath>

using namespace layout;

// --- hit testing -----------------------------------------------------------

Node *LayoutEngine::hitBox(LayoutBox &box, QPointF p, double top)
{
    // Content may overflow its box sideways (a word too long for the line), so a point beside the box
    // can still hit a line or a child; only the box itself needs the point inside.
    if (p.y() < top || p.y() >= top + box.rect.height())
        return nullptr;
    // Kept for later: children and lines are searched even when x falls outside the box.
    const bool inside = p.x() >= box.rect.x() && p.x() < box.rect.right();
    // Deeper boxes win. Each child's top is this top plus the child's own rect top.
    for (auto &c : box.children) {
        if (Node *hit = hitBox(*c, p, top + c->rect.top()))
            return hit;
    }
    if (box.run) {
        InlineRun &run = *box.run;
        // Floats lie beside the text lines, so they are tested before the lines.
        for (const InlineObject &o : run.objects) {
            if (o.floatSide && objectRect(box, o).contains(p))
                return o.node;
        }
        double localY = p.y() - top;
        for (const LineBox &l : run.lines) {
            if (localY < l.top || localY >= l.top + l.height)
                continue;
            QTextLine line = run.layout().lineAt(l.qtLine);
            QRectF text = line.naturalTextRect();
            double localX = p.x() - box.rect.x();
            // Lines do not overlap in y, so once the point's line is found it is the only
            // candidate; a point beside its text ends the line search.
            if (localX < text.left() || localX >= text.right())
                break;
            int pos = line.xToCursor(localX, QTextLine::CursorOnCharacter);
            // Keeps the position on this line's last character. For example, textStart 10 and
            // length 5 allow 10 to 14; an empty line keeps textStart.
            pos = std::clamp(pos, l.textStart, std::max(l.textStart, l.textStart + l.textLength - 1));
            if (const InlineObject *o = run.objectAt(pos)) {
                if (objectRect(box, *o).contains(p))
                    return o->node;
            }
            int seg = run.segmentAt(pos);
            if (seg >= 0) {
                // Text hits return the element that holds the text node.
                Node *parent = run.segments[size_t(seg)].node->parent;
                if (parent && parent->isElement())
                    return parent;
            }
            break;
        }
    }
    // Past this point only the box itself can be hit: its node, the nearest ancestor box with a
    // node, or body.
    if (!inside)
        return nullptr;
    if (box.node)
        return box.node;
    for (LayoutBox *b = box.parent; b; b = b->parent) {
        if (b->node)
            return b->node;
    }
    return bodyNode();
}

Node *LayoutEngine::elementFromPoint(QPoint c)
{
    // Points outside the client area hit nothing. Otherwise the point is moved to document
    // coordinates at the centre of the pixel.
    if (c.x() < 0 || c.y() < 0 || c.x() >= client.width() || c.y() >= client.height())
        return nullptr;
    QPointF p(c.x() + scroll.x() + 0.5, c.y() + scroll.y() + 0.5);
    Node *hit = nullptr;
    // Only entries spanning this y are tried, and the first hit is kept. A point that hits nothing
    // falls back to body.
    forEachEntry(p.y(), p.y() + 1, [&](LayoutEntry &e) {
        if (!hit)
            hit = hitBox(*e.box, p, e.y);
    });
    return hit ? hit : bodyNode();
}

// --- caret places ----------------------------------------------------------

LayoutLocation LayoutEngine::firstLocationIn(LayoutBox &box, bool last)
{
    // A run gives its start or its end index; an empty-line box gives index 0.
    if (box.run)
        return {&box, last ? int(box.run->text.size()) : 0};
    if (box.emptyLine)
        return {&box, 0};
    // For the last place, children are searched from the end.
    if (last) {
        for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
            if (LayoutLocation l = firstLocationIn(**it, true); !l.isNull())
                return l;
        }
    } else {
        for (auto &c : box.children) {
            if (LayoutLocation l = firstLocationIn(*c, false); !l.isNull())
                return l;
        }
    }
    return {};
}

LayoutLocation LayoutEngine::locateNode(Node *node, bool atEnd, bool firstLinesWillDo)
{
    // Lays out the node's entry first; firstLinesWillDo accepts a partly laid out entry. Layout
    // failure gives a null location.
    if (!ensureEntryLaidOut(entryFor(node), firstLinesWillDo))
        return {};
    if (node->isText()) {
        auto it = textOf.constFind(node);
        if (it == textOf.constEnd())
            return {};
        const TextSegment &s = it->first->run->segments[size_t(it->second)];
        return {it->first, atEnd ? s.start + s.length : s.start};
    }
    if (!node->isElement())
        return {};
    // Blocks give their first or last inner place, and inline elements give their span's start or
    // end. Other nodes search their children in the same direction.
    if (LayoutBox *b = blockBoxOf.value(node))
        return firstLocationIn(*b, atEnd);
    auto it = inlineOf.constFind(node);
    if (it != inlineOf.constEnd()) {
        const InlineElementSpan &s = it->first->run->spans[size_t(it->second)];
        return {it->first, atEnd ? s.end : s.start};
    }
    if (atEnd) {
        for (auto c = node->children.rbegin(); c != node->children.rend(); ++c) {
            if (LayoutLocation l = locateNode(c->get(), true, firstLinesWillDo); !l.isNull())
                return l;
        }
    } else {
        for (auto &c : node->children) {
            if (LayoutLocation l = locateNode(c.get(), false, firstLinesWillDo); !l.isNull())
                return l;
        }
    }
    return {};
}

// A place in the first lines of a long paragraph laid out for the screen (the caret at the top of a
// book) is found there; a place beyond them has the paragraph laid out whole (its boxes stay).
LayoutLocation LayoutEngine::locate(const DomPoint &point)
{
    LayoutLocation l = locateIn(point, true);
    // If the place falls beyond the part laid out so far, the entry is completed.
    if (!isLaidOut(l))
        completePartEntry();
    return l;
}

bool LayoutEngine::isLaidOut(const LayoutLocation &l) const
{
    // With no part run, the entry is fully laid out. Boxes before the part run in run order are
    // laid out. Inside it, the index must come before the end of its last line: for example, with
    // a last line at 120 of length 30, indices below 150.
    if (!l.box || !l.box->entry->partRun)
        return true;
    const LayoutBox *part = l.box->entry->partRun;
    if (l.box != part)
        return l.box->runOrder < part->runOrder;
    const LineBox &last = part->run->lines.back();
    return l.index < last.textStart + last.textLength;
}

LayoutLocation LayoutEngine::locateIn(const DomPoint &point, bool firstLinesWillDo)
{
    Node *node = point.node.get();
    // Points in another document, or with no node, give a null location.
    if (!node || node->ownerDocument() != &doc)
        return {};
    if (node->isText()) {
        if (!ensureEntryLaidOut(entryFor(node), firstLinesWillDo))
            return {};
        auto it = textOf.constFind(node);
        if (it != textOf.constEnd()) {
            const TextSegment &s = it->first->run->segments[size_t(it->second)];
            // Maps the DOM offset to an index in the run's text.
            return {it->first, s.stringIndexOf(point.offset)};
        }
        // Blanks that do not show: stand where the node stands.
        if (Node *parent = node->parent)
            return locateIn({parent->shared_from_this(), node->indexInParent() + (point.offset > 0 ? 1 : 0)},
                            firstLinesWillDo);
        return {};
    }
    int count = int(node->children.size());
    // The offset is clamped to the child count. The first place at or after it is tried, then the
    // end of an earlier child, then the node itself. For example, offset 2 of 4 children tries the
    // starts of children 2 and 3, then the ends of 1 and 0.
    int k = std::clamp(point.offset, 0, count);
    for (int i = k; i < count; ++i) {
        if (LayoutLocation l = locateNode(node->children[size_t(i)].get(), false, firstLinesWillDo); !l.isNull())
            return l;
    }
    for (int i = k - 1; i >= 0; --i) {
        if (LayoutLocation l = locateNode(node->children[size_t(i)].get(), true, firstLinesWillDo); !l.isNull())
            return l;
    }
    return locateNode(node, false, firstLinesWillDo);
}

QRectF LayoutEngine::caretRect(const LayoutLocation &location)
{
    LayoutBox *box = location.box;
    if (!box)
        return {};
    double top = boxTop(*box);
    // A box without a run is an empty line: its caret sits inside the border and padding, with
    // height emptyLineHeight.
    if (!box->run) {
        double x = box->rect.x() + box->border + box->padding;
        return QRectF(x, top + box->border, 0, box->emptyLineHeight);
    }
    InlineRun &run = *box->run;
    // The index is clamped to the text; the caret is zero wide and as tall as its line.
    int index = std::clamp(location.index, 0, int(run.text.size()));
    const LineBox &l = run.lines[size_t(run.lineIndexAt(index))];
    QTextLine line = run.layout().lineAt(l.qtLine);
    double x = line.isValid() ? line.cursorToX(index) : 0;
    return QRectF(box->rect.x() + x, top + l.top, 0, l.height);
}

int LayoutEngine::runOrder(const LayoutBox &box)
{
    return box.runOrder;
}

int LayoutEngine::compareLocations(const LayoutLocation &a, const LayoutLocation &b)
{
    // Negative, zero or positive. Locations in one box compare by index, in different entries by
    // entry order, and otherwise by run order.
    if (a.box == b.box)
        return a.index - b.index;
    int ea = entryIndex(a.box->entry);
    int eb = entryIndex(b.box->entry);
    if (ea != eb)
        return ea - eb;
    return runOrder(*a.box) - runOrder(*b.box);
}

DomPoint LayoutEngine::domPointAt(const LayoutLocation &location)
{
    LayoutBox *box = location.box;
    if (!box)
        return {};
    // A box without a run maps to offset 0 of its node.
    if (!box->run)
        return {box->node->shared_from_this(), 0};
    InlineRun &run = *box->run;
    int pos = std::clamp(location.index, 0, int(run.text.size()));
    auto before = [](Node *n) { return DomPoint {n->parent->shared_from_this(), n->indexInParent()}; };
    int seg = run.segmentAt(pos);
    // Inside text, the place is the offset in the text node.
    if (seg >= 0) {
        const TextSegment &s = run.segments[size_t(seg)];
        return {s.node->shared_from_this(), s.dataOffsetAt(pos)};
    }
    // At a BR or object (or the end): before it, or just after what precedes it.
    if (pos < int(run.text.size())) {
        for (const auto &span : run.spans) {
            if (span.start == pos && span.end == pos + 1 && span.node->parent)
                return before(span.node);
        }
    }
    // Otherwise the place is the end of the preceding text, or just after a one-character span
    // ending here.
    if (pos > 0) {
        int prev = run.segmentAt(pos - 1);
        if (prev >= 0) {
            const TextSegment &s = run.segments[size_t(prev)];
            return {s.node->shared_from_this(), s.dataEnd()};
        }
        for (const auto &span : run.spans) {
            if (span.start == pos - 1 && span.end == pos && span.node->parent)
                return {span.node->parent->shared_from_this(), span.node->indexInParent() + 1};
        }
    }
    LayoutEntry *entry = box->entry;
    // As a last resort, the place is before the entry's first node; it is null if there is none or
    // that node has no parent.
    Node *first = entry && !entry->nodes.empty() ? entry->nodes.front() : nullptr;
    return first && first->parent ? before(first) : DomPoint {};
}

LayoutLocation LayoutEngine::locationAtPoint(QPointF p)
{
    // Lays out at least down to the point.
    ensureLaidOutTo(p.y() + 1);
    // Candidates: the lines of the entries around y.
    struct Best
    {
        LayoutBox *box = nullptr;
        const LineBox *line = nullptr;
        double dy = 1e18;
        double dx = 1e18;
    } best;
    auto consider = [&](LayoutBox &box, const LineBox *line, double top, double height) {
        // dy is 0 on the line. A point at or below the line's bottom counts at least 1 away, so
        // the line below, which starts there, wins.
        double dy = p.y() < top ? top - p.y() : p.y() >= top + height ? p.y() - (top + height) + 1 : 0;
        double left = box.rect.x();
        double right = box.rect.right();
        double dx = p.x() < left ? left - p.x() : p.x() > right ? p.x() - right : 0;
        // The nearer line wins; on a tie the following one.
        if (dy < best.dy || (dy == best.dy && dx <= best.dx))
            best = {&box, line, dy, dx};
    };
    std::function<void(LayoutBox &)> walk = [&](LayoutBox &box) {
        if (box.run) {
            double top = boxTop(box);
            for (const LineBox &l : box.run->lines)
                consider(box, &l, top + l.top, l.height);
        } else if (box.emptyLine) {
            consider(box, nullptr, boxTop(box) + box.border, box.emptyLineHeight);
        }
        for (auto &c : box.children)
            walk(*c);
    };
    if (validCount == 0)
        return {};
    auto end = entries.begin() + long(validCount);
    // Entries are in y order, so the first entry whose bottom lies below y is found by bisection.
    // It is searched together with the entry before it and the one after it. For example, a hit at
    // entry 5 walks entries 4 to 6.
    auto it = std::partition_point(entries.begin(), end, [&](const std::unique_ptr<LayoutEntry> &e) {
        return e->y + e->box->rect.height() <= p.y();
    });
    auto from = it == entries.begin() ? it : it - 1;
    auto to = end - it >= 2 ? it + 2 : end;
    for (auto e = from; e != to; ++e)
        walk(*(*e)->box);
    if (!best.box) {
        // Nothing with a caret place near: search the whole laid-out part.
        for (auto e = entries.begin(); e != end; ++e)
            walk(*(*e)->box);
    }
    if (!best.box)
        return {};
    // An empty-line box has only index 0.
    if (!best.line)
        return {best.box, 0};
    InlineRun &run = *best.box->run;
    QTextLine line = run.layout().lineAt(best.line->qtLine);
    int pos = line.xToCursor(p.x() - best.box->rect.x(), QTextLine::CursorBetweenCharacters);
    int start = best.line->textStart;
    int end2 = start + best.line->textLength;
    // A click past a line that ends in a forced break, or in a wrapping space on any line but the
    // last, stays before that character. This keeps the caret on the clicked line instead of at
    // the next line's start.
    if (pos >= end2 && end2 > start) {
        QChar last = run.text.at(end2 - 1);
        bool lastLine = best.line == &run.lines.back();
        if (last == QChar::LineSeparator || (last == u' ' && !lastLine))
            pos = end2 - 1; // the end of the line, before its break
    }
    return {best.box, std::clamp(pos, start, end2)};
}

// --- RangeGeometry ---------------------------------------------------------

int LayoutEngine::positionAtPoint(QPoint c)
{
    // Client coordinates move to document coordinates; -1 means no DOM point was found there.
    LayoutLocation l = locationAtPoint(QPointF(c.x() + scroll.x(), c.y() + scroll.y()));
    DomPoint p = domPointAt(l);
    if (p.isNull())
        return -1;
    return DocumentEditing::of(doc).units().positionOf(p);
}

std::vector<QRect> LayoutEngine::clientRects(int from, int to)
{
    CaretUnits &units = DocumentEditing::of(doc).units();
    LayoutLocation a = locate(units.startPointAt(from));
    if (a.isNull())
        return {};
    QPointF offset(-scroll.x(), -scroll.y());
    // An empty range gives a single zero-width caret rectangle in client coordinates.
    if (from >= to) {
        QRectF r = caretRect(a).translated(offset);
        return {QRect(int(std::lround(r.x())), int(std::lround(r.y())), 0, int(std::lround(r.height())))};
    }
    LayoutLocation b = locate(units.endPointAt(to));
    // An end that cannot be placed collapses the range to its start.
    if (b.isNull())
        b = a;
    std::vector<QRect> out;
    bool inside = false;
    std::function<bool(LayoutBox &)> walk = [&](LayoutBox &box) -> bool {
        if (box.run) {
            InlineRun &run = *box.run;
            double top = boxTop(box);
            int s = &box == a.box ? a.index : 0;
            if (&box == a.box)
                inside = true;
            if (inside) {
                int e = &box == b.box ? b.index : int(run.text.size());
                for (const LineBox &l : run.lines) {
                    int ls = l.textStart;
                    int le = l.textStart + l.textLength;
                    // Lines outside [s, e] are skipped. A line ending exactly at the start is
                    // skipped too, unless it is empty or the run's last line, so a range starting
                    // after a soft wrap adds no empty rect on the line above.
                    if (le < s || ls > e || (le == s && l.textLength > 0 && &l != &run.lines.back()))
                        continue;
                    QTextLine line = run.layout().lineAt(l.qtLine);
                    double x1 = line.cursorToX(std::max(s, ls));
                    double x2 = line.cursorToX(std::min(e, le));
                    out.push_back(toRect(
                        QRectF(box.rect.x() + x1, top + l.top, std::max(0.0, x2 - x1), l.height).translated(offset)));
                }
            }
            if (&box == b.box)
                return true;
        } else if (box.emptyLine) {
            if (&box == a.box)
                inside = true;
            if (inside)
                out.push_back(toRect(caretRect({&box, 0}).translated(offset)));
            if (&box == b.box)
                return true;
        }
        for (auto &c : box.children) {
            if (walk(*c))
                return true;
        }
        return false;
    };
    // Lays out the end's entry, then walks from the start's entry and stops at the end's box.
    ensureEntryLaidOut(b.box->entry);
    for (int i = entryIndex(a.box->entry); i < int(validCount); ++i) {
        if (walk(*entries[size_t(i)]->box))
            break;
    }
    return out;
}

void LayoutEngine::ensureVisible(int from, int to)
{
    // Uses the caret at to, or at from when to has no place.
    std::vector<QRect> rects = clientRects(to, to);
    if (rects.empty())
        rects = clientRects(from, from);
    if (rects.empty())
        return;
    QRect r = rects.front();
    // Scrolls only when the caret is not wholly in view, and by the least amount. For example, a
    // top at -20 scrolls up 20; a top at 390 with height 20 in a view of 400 scrolls down 10.
    if (r.top() >= 0 && r.bottom() < client.height())
        return;
    int y = r.top() < 0 ? scroll.y() + r.top() : scroll.y() + r.top() + r.height() - client.height();
    scrollTo(QPoint(scroll.x(), y));
}

void LayoutEngine::scrollIntoView(int from, int to, bool alignTop)
{
    Q_UNUSED(to);
    // Only the caret at from is used.
    std::vector<QRect> rects = clientRects(from, from);
    if (rects.empty())
        return;
    QRect r = rects.front();
    int y = alignTop ? scroll.y() + r.top() : scroll.y() + r.top() + r.height() - client.height();
    scrollTo(QPoint(scroll.x(), y));
}
