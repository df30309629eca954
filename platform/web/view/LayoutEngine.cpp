/*
 * Lays out an HTML document's body as a vertical list of entries and answers geometry questions
 * about it: element rectangles, scrolling, hit testing, caret places and the rectangles of a
 * range. Each entry is either one top-level block element or a run of inline content between
 * blocks. Entries get box trees lazily, from the top down, as callers need positions further down
 * the page; validCount marks how many leading entries are laid out and positioned. Box trees keep
 * x in document coordinates but y relative to their parent box, and the top box's y is relative to
 * its entry's y. Lookups from nodes to boxes go through blockBoxOf, textOf and inlineOf, which
 * registerBox fills and dropEntry empties. Document mutations either drop single entries, lowering
 * validCount, or mark the whole entry list for rebuilding; ensureEntries must run before any entry
 * index is used.
 */
#include "platform/web/view/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/view/InlineLayout.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {

// Indexed by zoom level 0 to 4; level 2 is unscaled. Every reader clamps the level first.
const double ZoomFactors[5] = {0.8, 0.9, 1.0, 1.2, 1.4};

// Any display other than Inline and None counts as block, so list items and tables start their own
// boxes.
bool isBlockDisplay(BoxDisplay d)
{
    return d != BoxDisplay::Inline && d != BoxDisplay::None;
}

// Parses an integer with an optional case-insensitive "px" suffix. For example "12px" gives 12,
// while "12%", "" or "abc" give the fallback because toInt fails.
int intAttribute(const Node &e, QStringView name, int fallback)
{
    bool ok = false;
    QString v = e.attributeValue(name).trimmed();
    if (v.endsWith(u"px", Qt::CaseInsensitive))
        v.chop(2);
    int n = v.toInt(&ok);
    return ok ? n : fallback;
}

// A width attribute: px, or % of `available`; -1 when absent.
double widthAttribute(const Node &e, double available)
{
    QString v = e.attributeValue(u"width").trimmed();
    if (v.isEmpty())
        return -1;
    bool ok = false;
    // For example "50%" with available 600 gives 300, and "abc%" gives -1. A negative percentage
    // gives a negative value, which every caller tests with >= 0 and so treats as absent.
    if (v.endsWith(u'%')) {
        double p = v.chopped(1).toDouble(&ok);
        return ok ? available * p / 100.0 : -1;
    }
    if (v.endsWith(u"px", Qt::CaseInsensitive))
        v.chop(2);
    double n = v.toDouble(&ok);
    return ok && n >= 0 ? n : -1;
}

// Edges are rounded, not sizes, so that adjacent boxes stay adjacent.
QRect toRect(const QRectF &r)
{
    // For example a box spanning 0.4 to 10.6 becomes left 0, width 11, and a neighbour starting at
    // 10.6 also starts at 11, so no gap opens between them.
    int left = int(std::lround(r.left()));
    int top = int(std::lround(r.top()));
    return QRect(left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top);
}

} // namespace

// Registers as the document's geometry, mutation listener and range geometry, then loads style
// sheets and pictures before any layout can ask for them.
LayoutEngine::LayoutEngine(HtmlDocument &document, QObject *parent)
    : QObject(parent)
    , doc(document)
    , css(document)
    , pictures(document)
{
    doc.setGeometry(this);
    doc.addMutationListener(this);
    DocumentEditing::of(doc).setRangeGeometry(this);
    css.reloadSheets();
    pictures.loadAll();
}

// Clears the document's geometry pointers only while they still point here, so another engine that
// has since registered keeps its place.
LayoutEngine::~LayoutEngine()
{
    if (doc.geometry() == this)
        doc.setGeometry(nullptr);
    doc.removeMutationListener(this);
    DocumentEditing &editing = DocumentEditing::of(doc);
    if (editing.rangeGeometry() == this)
        editing.setRangeGeometry(nullptr);
}

// Out-of-range levels clamp: 7 gives 1.4, -1 gives 0.8.
double LayoutEngine::zoomFactor(int level)
{
    return ZoomFactors[std::clamp(level, 0, 4)];
}

// An invalid outer size falls back to the client size. Only a width change drops boxes, because
// lines wrap to the width; a height change only affects scroll clamping, which scrollTo redoes.
void LayoutEngine::setViewport(QSize clientArea, QSize outerArea)
{
    if (!outerArea.isValid())
        outerArea = clientArea;
    bool widthChanged = clientArea.width() != client.width();
    client = clientArea;
    outer = outerArea;
    if (widthChanged)
        dropBoxes();
    // The old position is clamped again against the new size; scrollTo emits scrolled only if it
    // moves.
    scrollTo(scroll);
    emit changed();
}

void LayoutEngine::setZoomLevel(int level)
{
    // Clamping before the comparison makes a request for 9 while already at 4 a no-op.
    level = std::clamp(level, 0, 4);
    if (level == zoom)
        return;
    zoom = level;
    dropBoxes();
    scrollTo(scroll);
    emit changed();
}

// Fonts change every line's metrics, so every box tree is dropped; the entry list stays.
void LayoutEngine::setDefaultFont(const QString &family, double pointSize)
{
    css.setDefaultFont(family, pointSize);
    dropBoxes();
    emit changed();
}

Node *LayoutEngine::bodyNode() const
{
    return doc.body().node();
}

// The body and any HTML element stand for the viewport: their rectangle is the outer area and
// their scroll position is the engine's own.
bool LayoutEngine::isViewportElement(const Node &element) const
{
    return &element == bodyNode() || element.is(u"HTML");
}

// Without a body, a default-constructed style supplies the margins, so callers always get a style.
const ComputedStyle &LayoutEngine::bodyStyle()
{
    static const ComputedStyle none;
    Node *body = bodyNode();
    return body ? css.styleOf(*body) : none;
}

double LayoutEngine::contentLeft()
{
    return bodyStyle().marginLeft;
}

// Never below 1, so line layout always gets a positive width; for example client width 800 with
// body margins 8 and 8 gives 784.
double LayoutEngine::contentWidth()
{
    const ComputedStyle &s = bodyStyle();
    return std::max(1, client.width() - s.marginLeft - s.marginRight);
}

// --- mutations -------------------------------------------------------------

void LayoutEngine::resetAll()
{
    for (auto &e : entries)
        dropEntry(*e);
    entries.clear();
    entryOfNode.clear();
    entriesValid = false;
    validCount = 0;
    maxRight = 0;
}

void LayoutEngine::dropEntry(LayoutEntry &entry)
{
    // Every node this entry registered is removed from the lookup maps before its boxes are freed,
    // so no map keeps a pointer into a freed tree.
    for (Node *n : entry.registered) {
        blockBoxOf.remove(n);
        textOf.remove(n);
        inlineOf.remove(n);
    }
    entry.registered.clear();
    if (entry.box) {
        // Run-order numbers are keyed by box address and are forgotten for the whole subtree for
        // the same reason.
        std::function<void(LayoutBox &)> forget = [&](LayoutBox &b) {
            runOrderInEntry.remove(&b);
            for (auto &c : b.children)
                forget(*c);
        };
        forget(*entry.box);
    }
    entry.box.reset();
    // A dirty entry is never reused by ensureEntries, so it gets new nodes and a new tree.
    entry.dirty = true;
}

// Keeps the entry list but frees every tree and clears the style cache; maxRight restarts at 0 and
// grows again as boxes are rebuilt.
void LayoutEngine::dropBoxes()
{
    css.clear();
    maxRight = 0;
    for (auto &e : entries)
        dropEntry(*e);
    validCount = 0;
}

// Finds the nearest enclosing entry of the node. Without one the node sits above the entries, for
// example a transparent inline element or the body, so every entry below it is dropped and the
// entry list is rebuilt.
void LayoutEngine::markDirty(Node *node)
{
    LayoutEntry *entry = entryFor(node);
    if (!entry) {
        // An inline element that holds top-level blocks: its entries show its style.
        std::vector<Node *> stack {node};
        while (!stack.empty()) {
            Node *n = stack.back();
            stack.pop_back();
            if (LayoutEntry *e = entryOfNode.value(n)) {
                dropEntry(*e);
                continue;
            }
            for (const auto &c : n->children)
                stack.push_back(c.get());
        }
        entriesValid = false;
        validCount = 0;
        return;
    }
    // With an entry, only that entry is rebuilt; validCount falls to its index, so for example
    // dirtying entry 5 while 12 are valid leaves 5 valid. The later entries keep their boxes but
    // are positioned again by layoutMore.
    dropEntry(*entry);
    validCount = std::min(validCount, size_t(entryIndex(entry)));
}

void LayoutEngine::mutated(const MutationRecord &record)
{
    using Kind = MutationRecord::Kind;
    Node *target = record.target.get();
    // A new document replaces everything: entries, sheets, pictures and the scroll position.
    if (record.kind == Kind::DocumentLoaded) {
        resetAll();
        css.reloadSheets();
        pictures.loadAll();
        scroll = QPoint();
        emit changed();
        return;
    }
    bool sheet = false;
    // The target and all its ancestors are checked, so text edited inside a STYLE element also
    // counts as a sheet change.
    for (Node *n = target; n; n = n->parent)
        sheet = sheet || n->is(u"STYLE") || n->is(u"LINK");
    if (sheet) {
        css.reloadSheets();
        dropBoxes();
        emit changed();
        return;
    }
    if (record.kind == Kind::Attribute) {
        css.clear();
        // Attributes on the viewport, HEAD or BASEFONT elements can change the look of every box,
        // so all trees go and the entry list is rebuilt; any other attribute dirties only the
        // target's entry.
        if (isViewportElement(*target) || target->is(u"HEAD") || target->is(u"BASEFONT")) {
            dropBoxes();
            entriesValid = false;
        } else {
            markDirty(target);
        }
        emit changed();
        return;
    }
    if (record.kind == Kind::ChildList) {
        css.clear();
        // Boxes that show removed nodes go now: those nodes may be freed after
        // this call, and a new node at the same address must not find them.
        std::vector<Node *> stack;
        for (const auto &r : record.removed)
            stack.push_back(r.get());
        while (!stack.empty()) {
            Node *n = stack.back();
            stack.pop_back();
            if (LayoutEntry *e = entryOfNode.value(n)) {
                dropEntry(*e);
                entriesValid = false;
                // An entry lost this way also ends the valid prefix at its position.
                validCount = std::min(validCount, e->index);
            }
            for (const auto &c : n->children)
                stack.push_back(c.get());
        }
        // A child change on the viewport, or on a node with no entry, changes the entry list
        // itself.
        LayoutEntry *entry = isViewportElement(*target) ? nullptr : entryFor(target);
        bool splits = false; // a block put into inline content changes the entry list
        // Only an inline element inside an entry can be split by a new block child; the added
        // nodes' computed display decides.
        if (entry && target->isElement() && !isBlockDisplay(css.styleOf(*target).display)) {
            for (auto &a : record.added)
                splits = splits || (a->isElement() && isBlockDisplay(css.styleOf(*a).display));
        }
        // Rebuilding the list with validCount 0 positions every entry again, while unchanged
        // entries are still reused by ensureEntries.
        if (!entry || splits) {
            entriesValid = false;
            validCount = 0;
        } else {
            markDirty(target);
        }
        emit changed();
        return;
    }
    markDirty(target); // CharacterData
    emit changed();
}

// --- entries ---------------------------------------------------------------

LayoutEntry *LayoutEngine::entryFor(const Node *node)
{
    // Walks up from the node itself, so a text node resolves to the entry of its run or of its
    // enclosing block. Nodes outside the body's flow, and the body itself, give null.
    ensureEntries();
    for (const Node *n = node; n; n = n->parent) {
        if (LayoutEntry *e = entryOfNode.value(n))
            return e;
    }
    return nullptr;
}

int LayoutEngine::entryIndex(const LayoutEntry *entry) const
{
    // A null entry maps to entries.size(), so it compares after every real entry.
    return entry ? int(entry->index) : int(entries.size());
}

// True for an inline element that holds a block element, directly or through nested inline
// elements. Only element children are examined; text never makes an element transparent.
// collectFlow flattens such elements into their parent's flow.
bool LayoutEngine::isTransparentInline(Node *element)
{
    if (!element->isElement() || isBlockDisplay(css.styleOf(*element).display)
        || css.styleOf(*element).display == BoxDisplay::None)
        return false;
    for (const auto &c : element->children) {
        if (!c->isElement())
            continue;
        if (isBlockDisplay(css.styleOf(*c).display) || isTransparentInline(c.get()))
            return true;
    }
    return false;
}

// Splits a container's children into flow items: each block element becomes its own item, and each
// maximal stretch of inline elements and text between blocks becomes one run. Transparent inline
// elements are descended into, so their blocks become siblings of the container's blocks. For
// example text, a B element, a P element and text again give a run, the P block and, if it has
// content, a second run.
void LayoutEngine::collectFlow(Node *container, std::vector<FlowItem> &out)
{
    std::vector<Node *> pending;
    auto flush = [&] {
        // A stretch is kept only when InlineLayout::hasContent accepts it; otherwise it produces
        // no entry or child box.
        if (!pending.empty() && InlineLayout::hasContent(pending, css))
            out.push_back({nullptr, pending});
        pending.clear();
    };
    for (const auto &child : container->children) {
        Node *c = child.get();
        if (c->isElement()) {
            BoxDisplay d = css.styleOf(*c).display;
            if (isBlockDisplay(d)) {
                flush();
                out.push_back({c, {}});
                continue;
            }
            if (d != BoxDisplay::None && isTransparentInline(c)) {
                flush();
                collectFlow(c, out);
                continue;
            }
        }
        pending.push_back(c);
    }
    flush();
}

// Rebuilds the entry list from the body's flow. An old entry, with its box tree, is reused when
// its node list is identical, it is not dirty and no earlier item took it; candidates are found by
// their first node.
void LayoutEngine::ensureEntries()
{
    if (entriesValid)
        return;
    entriesValid = true;
    std::vector<FlowItem> items;
    if (Node *body = bodyNode())
        collectFlow(body, items);
    QHash<const Node *, LayoutEntry *> oldByFirst;
    // The old entries are moved out whole, so pointers held in oldByFirst stay valid while the new
    // list is built.
    std::vector<std::unique_ptr<LayoutEntry>> old = std::move(entries);
    for (auto &e : old) {
        if (!e->nodes.empty())
            oldByFirst.insert(e->nodes.front(), e.get());
    }
    entries.clear();
    entryOfNode.clear();
    std::vector<bool> reused(old.size(), false);
    QHash<const LayoutEntry *, size_t> oldIndex;
    for (size_t i = 0; i < old.size(); ++i)
        oldIndex.insert(old[i].get(), i);
    for (auto &item : items) {
        std::vector<Node *> nodes = item.block ? std::vector<Node *> {item.block} : item.inlines;
        LayoutEntry *previous = oldByFirst.value(nodes.front());
        std::unique_ptr<LayoutEntry> entry;
        // Each old entry can be moved into the new list at most once.
        if (previous && previous->nodes == nodes && !previous->dirty && !reused[oldIndex.value(previous)]) {
            size_t i = oldIndex.value(previous);
            reused[i] = true;
            entry = std::move(old[i]);
        } else {
            entry = std::make_unique<LayoutEntry>();
            entry->nodes = std::move(nodes);
        }
        for (Node *n : entry->nodes)
            entryOfNode.insert(n, entry.get());
        entry->index = entries.size();
        entries.push_back(std::move(entry));
    }
    // Entries that were not carried over lose their map registrations; moved ones are null here
    // and are skipped.
    for (size_t i = 0; i < old.size(); ++i) {
        if (!reused[i] && old[i])
            dropEntry(*old[i]);
    }
    // Indices may have shifted, so every entry is positioned again, although reused entries keep
    // their trees.
    validCount = 0;
}

// Lays out every entry up to and including this one and reports whether it now has a box. For
// example entry 7 with validCount 3 calls layoutMore(5), leaving 8 valid.
bool LayoutEngine::ensureEntryLaidOut(LayoutEntry *entry)
{
    if (!entry)
        return false;
    ensureEntries();
    size_t index = size_t(entryIndex(entry));
    while (validCount <= index && validCount < entries.size())
        layoutMore(int(index - validCount + 1));
    return entry->box != nullptr;
}

// Extends the valid prefix by up to count entries, building trees only for entries that lack one
// and then positioning each. Returns whether entries remain unpositioned.
bool LayoutEngine::layoutMore(int count)
{
    ensureEntries();
    int topMargin = bodyStyle().marginTop;
    for (; count > 0 && validCount < entries.size(); --count, ++validCount) {
        LayoutEntry &e = *entries[validCount];
        if (!e.box)
            layoutEntry(e);
        if (validCount == 0) {
            // The first entry's top margin is added to the body margin rather than collapsed with
            // it.
            e.y = topMargin + e.box->marginTop;
        } else {
            const LayoutEntry &p = *entries[validCount - 1];
            // Adjacent margins collapse to the larger one: with the previous entry at y 100,
            // height 40 and bottom margin 16, and this entry's top margin 10, y becomes 156.
            e.y = p.y + p.box->rect.height() + std::max(p.box->marginBottom, e.box->marginTop);
        }
    }
    return validCount < entries.size();
}

// Lays out in chunks of 16 until the last positioned entry ends below documentY. The bottom used
// excludes the margin, and at least one chunk is done when nothing is laid out yet.
void LayoutEngine::ensureLaidOutTo(double documentY)
{
    ensureEntries();
    while (validCount < entries.size()) {
        if (validCount > 0) {
            const LayoutEntry &p = *entries[validCount - 1];
            if (p.y + p.box->rect.height() > documentY)
                break;
        }
        layoutMore(16);
    }
}

QSize LayoutEngine::documentSize()
{
    ensureEntries();
    // The document size needs every entry, so all are laid out.
    while (layoutMore(256)) { }
    const ComputedStyle &s = bodyStyle();
    double height = s.marginTop + s.marginBottom;
    if (!entries.empty()) {
        const LayoutEntry &last = *entries.back();
        // The last entry's bottom margin and the body's bottom margin close the height; with no
        // entries only the body's vertical margins remain.
        height = last.y + last.box->rect.height() + last.box->marginBottom + s.marginBottom;
    }
    // Never narrower than the client; wider when a line or table reaches past it, plus the body's
    // right margin.
    int width = std::max(double(client.width()), maxRight + s.marginRight);
    return QSize(width, int(std::ceil(height)));
}

// Extrapolates from the average height per positioned entry instead of laying out everything. For
// example 10 of 100 entries ending at 2000 give 200 each, so 2000 + 200 * 90 = 20000. An empty
// entry list takes the documentSize branch, so the last-entry read below always has an entry.
int LayoutEngine::estimatedHeight()
{
    ensureEntries();
    if (validCount == entries.size())
        return documentSize().height();
    if (validCount == 0)
        layoutMore(1);
    const LayoutEntry &last = *entries[validCount - 1];
    double bottom = last.y + last.box->rect.height();
    double perEntry = bottom / double(validCount);
    return int(bottom + perEntry * double(entries.size() - validCount));
}

void LayoutEngine::forEachEntry(double top, double bottom, const std::function<void(LayoutEntry &)> &visit)
{
    // Entries are laid out far enough to cover the band, then each positioned entry whose top is
    // above bottom is visited in order.
    ensureLaidOutTo(bottom);
    auto begin = entries.begin();
    auto end = entries.begin() + long(validCount);
    // Entries are in y order: find the first that ends below `top`.
    auto it = std::partition_point(
        begin, end, [&](const std::unique_ptr<LayoutEntry> &e) { return e->y + e->box->rect.height() < top; });
    if (it != begin)
        --it; // a float or a tall margin may reach back
    for (; it != end && (*it)->y < bottom; ++it)
        visit(**it);
}

// --- block layout ----------------------------------------------------------

void LayoutEngine::layoutEntry(LayoutEntry &entry)
{
    // Registrations from an earlier tree are removed before the new tree registers, so stale boxes
    // cannot be found.
    for (Node *n : entry.registered) {
        blockBoxOf.remove(n);
        textOf.remove(n);
        inlineOf.remove(n);
    }
    entry.registered.clear();
    double x = contentLeft();
    double width = contentWidth();
    // A single block element gets a block tree; a run takes its block style from the parent
    // element, or from the body when the parent is not an element.
    if (entry.nodes.size() == 1 && entry.nodes.front()->isElement()
        && isBlockDisplay(css.styleOf(*entry.nodes.front()).display)) {
        entry.box = layoutBlock(entry.nodes.front(), x, width, entry);
    } else {
        Node *parent = entry.nodes.front()->parent;
        const ComputedStyle &blockStyle = parent && parent->isElement() ? css.styleOf(*parent) : bodyStyle();
        entry.box = makeRunBox(entry.nodes, blockStyle, x, width, entry);
    }
    // The top box sits at 0 so that boxTop can add entry.y to get document coordinates.
    entry.box->rect.moveTop(0);
    // Numbering restarts per entry, which is enough because compareLocations uses run order only
    // inside one entry.
    boxCounter = 0;
    // Run boxes and empty-line boxes, the boxes that hold caret places, are numbered in
    // depth-first tree order for comparing locations.
    std::function<void(LayoutBox &)> number = [&](LayoutBox &b) {
        if (b.run || b.emptyLine)
            runOrderInEntry.insert(&b, boxCounter++);
        for (auto &c : b.children)
            number(*c);
    };
    number(*entry.box);
    registerBox(*entry.box, entry);
    entry.dirty = false;
}

// Sets each box's entry and parent pointers and maps block nodes to boxes, text nodes to their run
// box and segment index, and inline elements to their run box and span index. Each mapped node is
// recorded in entry.registered so it can be removed later.
void LayoutEngine::registerBox(LayoutBox &box, LayoutEntry &entry)
{
    box.entry = &entry;
    if (box.node) {
        blockBoxOf.insert(box.node, &box);
        entry.registered.push_back(box.node);
    }
    if (box.run) {
        for (int i = 0; i < int(box.run->segments.size()); ++i) {
            Node *t = box.run->segments[size_t(i)].node;
            // A node that appears in several runs keeps the first, in depth-first order.
            if (!textOf.contains(t)) {
                textOf.insert(t, {&box, i});
                entry.registered.push_back(t);
            }
        }
        for (int i = 0; i < int(box.run->spans.size()); ++i) {
            Node *e = box.run->spans[size_t(i)].node;
            if (!inlineOf.contains(e)) {
                inlineOf.insert(e, {&box, i});
                entry.registered.push_back(e);
            }
        }
    }
    for (auto &c : box.children) {
        // Parent pointers are set only here, after the tree is complete; boxTop and the hitBox
        // fallback walk them.
        c->parent = &box;
        registerBox(*c, entry);
    }
}

// Builds the inline run for the nodes at the current zoom and wraps it to the width; the height
// comes from the line layout. Each line's natural right edge widens maxRight, which feeds the
// document width.
std::unique_ptr<LayoutBox> LayoutEngine::makeRunBox(const std::vector<Node *> &nodes, const ComputedStyle &blockStyle,
                                                    double x, double width, LayoutEntry &entry)
{
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Run;
    box->entry = &entry;
    double factor = zoomFactor(zoom);
    box->run = InlineLayout::build(nodes, blockStyle, css, pictures, factor);
    double height = InlineLayout::layoutLines(*box->run, width, blockStyle, factor);
    box->rect = QRectF(x, 0, width, height);
    for (const LineBox &l : box->run->lines)
        maxRight = std::max(maxRight, x + box->run->layout.lineAt(l.qtLine).naturalTextRect().right());
    return box;
}

std::unique_ptr<LayoutBox> LayoutEngine::layoutBlock(Node *element, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*element);
    // Tables have their own layout with columns and rows.
    if (s.display == BoxDisplay::Table)
        return layoutTable(element, x, width, entry);
    auto box = std::make_unique<LayoutBox>();
    box->node = element;
    box->entry = &entry;
    box->marginTop = s.marginTop;
    box->marginBottom = s.marginBottom;
    // Content is inset by the horizontal margins and never narrower than 1.
    double bx = x + s.marginLeft;
    double bw = std::max(1.0, width - s.marginLeft - s.marginRight);
    // A horizontal rule narrower than the content is placed by its align attribute, centred by
    // default. For example content width 600 and width="50%" give 300, centred at an offset of
    // 150. Its height comes from the size attribute, default 2, at least 1.
    if (element->is(u"HR")) {
        box->kind = LayoutBox::Kind::Rule;
        double w = widthAttribute(*element, bw);
        if (w >= 0 && w < bw) {
            QString align = element->attributeValue(u"align").toLower();
            bx += align == u"left" ? 0 : align == u"right" ? bw - w : (bw - w) / 2;
            bw = w;
        }
        box->rect = QRectF(bx, 0, bw, std::max(1, intAttribute(*element, u"size", 2)));
        return box;
    }
    box->kind = LayoutBox::Kind::Block;
    // List numbers: -1 without a UL or OL parent, 0 inside UL, otherwise the 1-based count of LI
    // children up to and including this element, so the third LI of an OL gets 3.
    if (s.display == BoxDisplay::ListItem) {
        box->listNumber = -1;
        if (Node *list = element->parent) {
            if (list->is(u"UL"))
                box->listNumber = 0;
            else if (list->is(u"OL")) {
                int n = 0;
                for (const auto &c : list->children) {
                    if (c->is(u"LI"))
                        ++n;
                    if (c.get() == element)
                        break;
                }
                box->listNumber = n;
            }
        }
    }
    // The content is inset by the border and the left padding only, and its width shrinks by both
    // borders and the left padding.
    box->border = s.borderWidth;
    box->padding = s.paddingLeft;
    box->rect = QRectF(bx, 0, bw, 0);
    layoutChildren(*box, element, bx + s.borderWidth + s.paddingLeft,
                   std::max(1.0, bw - 2 * s.borderWidth - s.paddingLeft), entry);
    return box;
}

// Stacks the element's flow items vertically from the top border. The first child's top margin
// stays inside the box, siblings are separated by the larger of the two facing margins, and the
// last child's bottom margin is added. For example children with margins 8/8 and 12/4 and heights
// 20 and 30 under no border end at 8 + 20 + 12 + 30 + 4 = 74.
void LayoutEngine::layoutChildren(LayoutBox &box, Node *element, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*element);
    std::vector<FlowItem> items;
    collectFlow(element, items);
    double y = box.border;
    int previousMargin = 0;
    bool first = true;
    for (auto &item : items) {
        std::unique_ptr<LayoutBox> child
            = item.block ? layoutBlock(item.block, x, width, entry) : makeRunBox(item.inlines, s, x, width, entry);
        y += first ? child->marginTop : std::max(previousMargin, child->marginTop);
        child->rect.moveTop(y);
        y += child->rect.height();
        previousMargin = child->marginBottom;
        first = false;
        box.children.push_back(std::move(child));
    }
    // An empty block, but not an empty cell, gets one line of its font's height so a caret can
    // stand in it; empty cells get no caret place.
    if (items.empty() && box.kind != LayoutBox::Kind::Cell) {
        box.emptyLine = true;
        QFontMetricsF metrics(InlineLayout::fontFor(s, zoomFactor(zoom)));
        box.emptyLineHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
        y += box.emptyLineHeight;
    } else if (!items.empty()) {
        y += previousMargin;
    }
    // A negative CSS height means none was given; otherwise the content height plus bottom border
    // is raised to at least that height.
    int h = s.height >= 0 ? s.height : -1;
    box.rect.setHeight(std::max(y + box.border, double(h)));
}

// Lays the cell's content out in a scratch entry 100000 wide, so nothing wraps, and measures the
// widest natural line or table or rule edge. maxRight is restored because this trial must not
// widen the document. The scratch boxes are never registered and are freed on return.
double LayoutEngine::maxContentWidth(Node *element)
{
    LayoutEntry scratch;
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Cell;
    box->rect = QRectF(0, 0, 100000, 0);
    double savedRight = maxRight;
    layoutChildren(*box, element, 0, 100000, scratch);
    maxRight = savedRight;
    double widest = 0;
    std::function<void(LayoutBox &)> walk = [&](LayoutBox &b) {
        if (b.run) {
            for (const LineBox &l : b.run->lines)
                widest = std::max(widest, b.rect.x() + b.run->layout.lineAt(l.qtLine).naturalTextWidth());
        } else if (b.kind == LayoutBox::Kind::Table || b.kind == LayoutBox::Kind::Rule) {
            widest = std::max(widest, b.rect.right());
        }
        for (auto &c : b.children)
            walk(*c);
    };
    walk(*box);
    return std::ceil(widest);
}

std::unique_ptr<LayoutBox> LayoutEngine::layoutTable(Node *table, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*table);
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Table;
    box->node = table;
    box->entry = &entry;
    box->marginTop = s.marginTop;
    box->marginBottom = s.marginBottom;
    const Attribute *borderAttr = table->attribute(u"border");
    // An absent border attribute gives 0, an empty one gives 1, and an unparsable one also gives
    // 1; negatives clamp to 0. Cells get a 1-pixel border only when the table has one.
    int border = borderAttr ? (borderAttr->value.trimmed().isEmpty() ? 1 : intAttribute(*table, u"border", 1)) : 0;
    border = std::max(0, border);
    int spacing = std::max(0, intAttribute(*table, u"cellspacing", 2));
    int padding = std::max(0, intAttribute(*table, u"cellpadding", 1));
    int cellBorder = border > 0 ? 1 : 0;
    box->border = border;
    box->padding = padding;

    Node *caption = nullptr;
    std::vector<Node *> rows;
    // Rows come from direct TR children and from TBODY, THEAD and TFOOT, at any nesting depth;
    // only the first CAPTION is kept.
    std::function<void(Node *)> gather = [&](Node *n) {
        for (const auto &c : n->children) {
            if (c->is(u"TR"))
                rows.push_back(c.get());
            else if (c->is(u"TBODY") || c->is(u"THEAD") || c->is(u"TFOOT"))
                gather(c.get());
            else if (c->is(u"CAPTION") && !caption)
                caption = c.get();
        }
    };
    gather(table);
    std::vector<std::vector<Node *>> cells(rows.size());
    std::vector<std::vector<size_t>> firstColumn(rows.size()); // a cell with colspan covers several columns
    // colspan is clamped to 1 through 1000.
    auto spanOf = [](const Node *cell) { return size_t(std::clamp(intAttribute(*cell, u"colspan", 1), 1, 1000)); };
    size_t columns = 0;
    // The column count is the largest sum of spans over all rows, so every cell's spanned columns
    // lie inside it.
    for (size_t r = 0; r < rows.size(); ++r) {
        size_t column = 0;
        for (const auto &c : rows[r]->children) {
            if (c->is(u"TD") || c->is(u"TH")) {
                cells[r].push_back(c.get());
                firstColumn[r].push_back(column);
                column += spanOf(c.get());
            }
        }
        columns = std::max(columns, column);
    }

    double available = std::max(1.0, width - s.marginLeft - s.marginRight);
    double specifiedTable = widthAttribute(*table, available);
    // A CSS width overrides the width attribute.
    if (s.width >= 0)
        specifiedTable = s.width;
    // Both outer borders plus spacing before, between and after the columns: border 1, spacing 2
    // and 3 columns give 2 + 8 = 10.
    double extras = 2 * border + double(columns + 1) * spacing;
    std::vector<double> preferred(columns, 0);
    std::vector<bool> fixed(columns, false);
    double cellExtra = 2 * (padding + cellBorder);
    // Pass 0 handles cells without span, pass 1 the spanning cells.
    for (int pass = 0; pass < 2; ++pass) {
        // Single cells first; then spanning cells widen their columns evenly where they need more.
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < cells[r].size(); ++c) {
                size_t span = spanOf(cells[r][c]);
                size_t first = firstColumn[r][c];
                if ((span == 1) != (pass == 0))
                    continue;
                // Cell percentages refer to the specified table width when there is one, otherwise
                // to the available width.
                double w = widthAttribute(*cells[r][c], specifiedTable >= 0 ? specifiedTable : available);
                if (span == 1) {
                    if (w >= 0) {
                        // An explicit cell width fixes its column; the largest explicit width
                        // wins, and content widths no longer change a fixed column.
                        preferred[first] = std::max(preferred[first], w);
                        fixed[first] = true;
                    } else if (!fixed[first]) {
                        preferred[first] = std::max(preferred[first], maxContentWidth(cells[r][c]) + cellExtra);
                    }
                    continue;
                }
                // A spanning cell spreads its shortfall evenly. For example spanning columns of
                // 100 and 60 with spacing 2 and need 200: have is 162, so each column gains 19,
                // giving 119 + 2 + 79 = 200.
                double need = w >= 0 ? w : maxContentWidth(cells[r][c]) + cellExtra;
                double have = double(span - 1) * spacing;
                for (size_t k = first; k < first + span; ++k)
                    have += preferred[k];
                for (size_t k = first; k < first + span && need > have; ++k)
                    preferred[k] += (need - have) / double(span);
            }
        }
    }
    double sum = 0;
    for (double p : preferred)
        sum += p;
    // With a specified width the columns fill it exactly; otherwise they keep their preferred
    // total, capped to what fits in the available width.
    double inner = specifiedTable >= 0 ? std::max(0.0, specifiedTable - extras) : std::min(sum, available - extras);
    if (columns > 0 && sum != inner) {
        double flexible = 0;
        for (size_t c = 0; c < columns; ++c)
            flexible += fixed[c] ? 0 : preferred[c];
        // The difference goes to the columns without explicit width, in proportion to their
        // widths. All columns share it instead when none is flexible, or when shrinking the
        // flexible ones could not absorb the excess; with base 0 each column gets an equal share.
        // For example fixed 100 and flexible 200 growing to 400 make the flexible column 300.
        bool scaleAll = flexible <= 0 || (sum > inner && flexible < sum - inner);
        double base = scaleAll ? sum : flexible;
        double delta = inner - sum;
        for (size_t c = 0; c < columns; ++c) {
            if (scaleAll || !fixed[c])
                preferred[c] += base > 0 ? delta * preferred[c] / base : delta / double(columns);
            // No column is narrower than its cell padding and borders, so the final width may
            // exceed the target.
            preferred[c] = std::max(preferred[c], cellExtra);
        }
    }
    double tableWidth = extras;
    for (double p : preferred)
        tableWidth += p;
    double tx = x + s.marginLeft;
    // align center or right shifts the table within the available width, never to the left of the
    // margin.
    QString align = table->attributeValue(u"align").toLower();
    if (align == u"center")
        tx += std::max(0.0, (available - tableWidth) / 2);
    else if (align == u"right")
        tx += std::max(0.0, available - tableWidth);
    box->rect = QRectF(tx, 0, tableWidth, 0);

    double y = 0;
    // The caption spans the table width above the rows and adds its height.
    if (caption) {
        auto cap = std::make_unique<LayoutBox>();
        cap->kind = LayoutBox::Kind::Caption;
        cap->node = caption;
        cap->entry = &entry;
        cap->rect = QRectF(tx, y, tableWidth, 0);
        layoutChildren(*cap, caption, tx, tableWidth, entry);
        y += cap->rect.height();
        box->children.push_back(std::move(cap));
    }
    // Rows start below the top border and the first spacing.
    y += border + spacing;
    for (size_t r = 0; r < rows.size(); ++r) {
        auto row = std::make_unique<LayoutBox>();
        row->kind = LayoutBox::Kind::Row;
        row->node = rows[r];
        row->entry = &entry;
        double rowHeight = 0;
        for (size_t c = 0; c < cells[r].size(); ++c) {
            size_t first = firstColumn[r][c];
            // A cell's x skips the border, the first spacing and each earlier column with its
            // spacing.
            double cx = tx + border + spacing;
            for (size_t k = 0; k < first; ++k)
                cx += preferred[k] + spacing;
            // A spanning cell covers its columns and the spacings between them; the span is cut at
            // the last column. For example span 3 starting at column 1 of 3 covers columns 1 and 2
            // and one spacing.
            double cellWidth = double(std::min(spanOf(cells[r][c]), columns - first) - 1) * spacing;
            for (size_t k = first; k < std::min(columns, first + spanOf(cells[r][c])); ++k)
                cellWidth += preferred[k];
            auto cell = std::make_unique<LayoutBox>();
            cell->kind = LayoutBox::Kind::Cell;
            cell->node = cells[r][c];
            cell->entry = &entry;
            cell->border = cellBorder;
            cell->padding = padding;
            cell->rect = QRectF(cx, 0, cellWidth, 0);
            layoutChildren(*cell, cells[r][c], cx + cellBorder + padding, std::max(1.0, cellWidth - cellExtra), entry);
            // The cell's content height includes its borders; padding is added above and below,
            // and a height attribute acts as a minimum.
            double h = cell->rect.height() + 2 * padding;
            h = std::max(h, double(intAttribute(*cells[r][c], u"height", 0)));
            cell->rect.setHeight(h);
            rowHeight = std::max(rowHeight, h);
            row->children.push_back(std::move(cell));
        }
        for (auto &cell : row->children) {
            // Content sits in the middle of a taller row, below the top border and padding.
            double shift = padding + (rowHeight - cell->rect.height()) / 2;
            for (auto &child : cell->children)
                child->rect.translate(0, shift);
            cell->rect.setHeight(rowHeight);
        }
        // The row lies inside the outer border and spacing; its cells have top 0 relative to it.
        row->rect = QRectF(tx + border + spacing, y, std::max(0.0, tableWidth - 2 * (border + spacing)), rowHeight);
        y += rowHeight + spacing;
        box->children.push_back(std::move(row));
    }
    y += border;
    // A table without rows is the caption plus border, spacing and border, or just the two borders
    // when there is no caption either.
    if (rows.empty())
        y = caption ? y : 2 * border;
    box->rect.setHeight(y);
    maxRight = std::max(maxRight, box->rect.right());
    return box;
}

// --- coordinates -----------------------------------------------------------

double LayoutEngine::boxTop(const LayoutBox &box) const
{
    double top = 0;
    for (const LayoutBox *b = &box; b; b = b->parent)
        top += b->rect.top();
    return top + (box.entry ? box.entry->y : 0);
}

// Floats keep a rectangle relative to the run box. Other objects sit at the cursor x of their
// position plus hspace; middle-aligned objects are centred a third of the ascent above the
// baseline, the rest end vspace above it. Widths and heights include the border on both sides.
QRectF LayoutEngine::objectRect(LayoutBox &runBox, const InlineObject &o)
{
    InlineRun &run = *runBox.run;
    if (o.floatSide)
        return o.floatRect.translated(runBox.rect.x(), boxTop(runBox));
    const LineBox &l = run.lines[size_t(run.lineIndexAt(o.position))];
    QTextLine line = run.layout.lineAt(l.qtLine);
    double w = o.size.width() + 2 * o.border;
    double h = o.size.height() + 2 * o.border;
    double x = runBox.rect.x() + line.cursorToX(o.position) + o.hspace;
    double top = boxTop(runBox);
    double bottom = o.middle ? l.baseline - line.ascent() / 3 + h / 2 : l.baseline - o.vspace;
    return QRectF(x, top + bottom - h, w, h);
}

// A span that is itself an object uses the object's rectangle. Otherwise only the span's first
// line is used, from its start to its end or to the end of that line; BR gives zero width.
QRectF LayoutEngine::spanRect(LayoutBox &runBox, const InlineElementSpan &span)
{
    InlineRun &run = *runBox.run;
    if (const InlineObject *o = run.objectAt(span.start); o && o->node == span.node)
        return objectRect(runBox, *o);
    const LineBox &l = run.lines[size_t(run.lineIndexAt(span.start))];
    QTextLine line = run.layout.lineAt(l.qtLine);
    double x1 = line.cursorToX(span.start);
    int lineEnd = l.textStart + l.textLength;
    double x2 = span.node->is(u"BR") ? x1 : line.cursorToX(std::min(span.end, lineEnd));
    return QRectF(runBox.rect.x() + x1, boxTop(runBox) + l.top, std::max(0.0, x2 - x1), l.height);
}

// Returns the element's rectangle in document coordinates: the outer area for the viewport, empty
// for non-elements, detached nodes or elements without layout. The element's entry is laid out
// first.
QRectF LayoutEngine::documentRect(Node &element)
{
    if (isViewportElement(element))
        return QRectF(0, 0, outer.width(), outer.height());
    if (!element.isElement() || !element.ownerDocument())
        return {};
    if (!ensureEntryLaidOut(entryFor(&element)))
        return {};
    if (LayoutBox *b = blockBoxOf.value(&element))
        return QRectF(b->rect.x(), boxTop(*b), b->rect.width(), b->rect.height());
    auto it = inlineOf.constFind(&element);
    if (it != inlineOf.constEnd())
        return spanRect(*it->first, it->first->run->spans[size_t(it->second)]);
    // An inline element holding blocks: the union of its children.
    QRectF united;
    for (const auto &c : element.children) {
        if (!c->isElement())
            continue;
        QRectF r = documentRect(*c);
        if (!r.isNull() || r.height() > 0)
            united = united.isNull() ? r : united.united(r);
    }
    return united;
}

// --- ElementGeometry -------------------------------------------------------

Node *LayoutEngine::offsetParent(const Node &element)
{
    if (isViewportElement(element))
        return nullptr;
    for (Node *p = element.parent; p; p = p->parent) {
        if (p->is(u"TD") || p->is(u"TH") || p->is(u"TABLE"))
            return p;
        if (p == bodyNode())
            return p;
    }
    return bodyNode();
}

// The rectangle is relative to the offset parent, except that a viewport parent leaves it in
// document coordinates. Edges are rounded after translating.
QRect LayoutEngine::offsetBox(const Node &element)
{
    Node &e = const_cast<Node &>(element);
    QRectF r = documentRect(e);
    if (isViewportElement(element))
        return toRect(r);
    Node *parent = offsetParent(element);
    if (parent && !isViewportElement(*parent)) {
        QRectF p = documentRect(*parent);
        r.translate(-p.topLeft());
    }
    return toRect(r);
}

// The element's size without its block border on each side; inline elements have no border here.
// For example 100 by 40 with border 2 gives (2, 2, 96, 36).
QRect LayoutEngine::clientBox(const Node &element)
{
    if (isViewportElement(element))
        return QRect(0, 0, client.width(), client.height());
    Node &e = const_cast<Node &>(element);
    QRectF r = documentRect(e);
    int border = 0;
    if (LayoutBox *b = blockBoxOf.value(&e))
        border = b->border;
    return QRect(border, border, std::max(0, int(std::lround(r.width())) - 2 * border),
                 std::max(0, int(std::lround(r.height())) - 2 * border));
}

// Only the viewport scrolls, so any other element's scroll size is its own size.
QSize LayoutEngine::scrollSize(const Node &element)
{
    if (isViewportElement(element))
        return documentSize();
    return offsetBox(element).size();
}

QPoint LayoutEngine::scrollPosition(const Node &element)
{
    // Elements other than the viewport always report the origin and ignore new positions.
    return isViewportElement(element) ? scroll : QPoint();
}

void LayoutEngine::setScrollPosition(const Node &element, QPoint position)
{
    if (isViewportElement(element))
        scrollTo(position);
}

// Negative positions clamp to 0. Vertically, content is laid out only far enough to see whether
// the viewport would pass the laid-out part; only then does documentSize lay out everything to
// clamp the position. For example client height 600 and document height 2000 turn 1800 into 1400.
QPoint LayoutEngine::clampScroll(QPoint p)
{
    p.setX(std::max(0, p.x()));
    p.setY(std::max(0, p.y()));
    if (p.y() > 0) {
        // The whole book is laid out only when the position may lie beyond its end.
        ensureLaidOutTo(p.y() + client.height() + 1);
        bool beyond = validCount == entries.size();
        if (!beyond) {
            const LayoutEntry &last = *entries[validCount - 1];
            beyond = last.y + last.box->rect.height() < p.y() + client.height();
        }
        if (beyond)
            p.setY(std::min(p.y(), std::max(0, documentSize().height() - client.height())));
    }
    // Any horizontal scroll needs the full document width, so it always lays out everything.
    if (p.x() > 0)
        p.setX(std::min(p.x(), std::max(0, documentSize().width() - client.width())));
    return p;
}

// Emits scrolled only when the clamped position differs; the result says whether it moved.
bool LayoutEngine::scrollTo(QPoint position)
{
    QPoint p = clampScroll(position);
    if (p == scroll)
        return false;
    scroll = p;
    emit scrolled();
    return true;
}

void LayoutEngine::scrollIntoView(const Node &element, bool alignTop)
{
    QRectF r = documentRect(const_cast<Node &>(element));
    // alignTop puts the element's top at the viewport top; otherwise its bottom goes to the
    // viewport bottom. clampScroll deals with positions past either end.
    int y = alignTop ? int(std::floor(r.top())) : int(std::ceil(r.bottom())) - client.height();
    scrollTo(QPoint(scroll.x(), y));
}

// --- hit testing -----------------------------------------------------------

Node *LayoutEngine::hitBox(LayoutBox &box, QPointF p, double top)
{
    QRectF r(box.rect.x(), top, box.rect.width(), box.rect.height());
    if (!r.contains(p))
        return nullptr;
    for (auto &c : box.children) {
        if (Node *hit = hitBox(*c, p, top + c->rect.top()))
            return hit;
    }
    if (box.run) {
        InlineRun &run = *box.run;
        // Floats are checked before lines because they do not sit on the line at the point's x.
        for (const InlineObject &o : run.objects) {
            if (o.floatSide && objectRect(box, o).contains(p))
                return o.node;
        }
        double localY = p.y() - top;
        for (const LineBox &l : run.lines) {
            if (localY < l.top || localY >= l.top + l.height)
                continue;
            QTextLine line = run.layout.lineAt(l.qtLine);
            QRectF text = line.naturalTextRect();
            double localX = p.x() - box.rect.x();
            // A point beside the text of its line hits no inline content and falls through to the
            // box's node.
            if (localX < text.left() || localX >= text.right())
                break;
            int pos = line.xToCursor(localX, QTextLine::CursorOnCharacter);
            // The cursor is clamped to the line's last character: a line covering 10 to 19 gives
            // at most 19, and an empty line gives its start.
            pos = std::clamp(pos, l.textStart, std::max(l.textStart, l.textStart + l.textLength - 1));
            if (const InlineObject *o = run.objectAt(pos)) {
                if (objectRect(box, *o).contains(p))
                    return o->node;
            }
            int seg = run.segmentAt(pos);
            // Text hits report the text's parent element, since only elements are returned.
            if (seg >= 0) {
                Node *parent = run.segments[size_t(seg)].node->parent;
                if (parent && parent->isElement())
                    return parent;
            }
            // Only the first line containing the point's y is examined.
            break;
        }
    }
    // Without an inline hit the box's own node answers, else the nearest ancestor box with a node,
    // else the body.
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
    // c is in client coordinates; points outside the client area hit nothing.
    if (c.x() < 0 || c.y() < 0 || c.x() >= client.width() || c.y() >= client.height())
        return nullptr;
    // The point moves into document coordinates at the pixel's centre, and only entries
    // overlapping that row are searched.
    QPointF p(c.x() + scroll.x() + 0.5, c.y() + scroll.y() + 0.5);
    Node *hit = nullptr;
    forEachEntry(p.y(), p.y() + 1, [&](LayoutEntry &e) {
        if (!hit)
            hit = hitBox(*e.box, p, e.y);
    });
    return hit ? hit : bodyNode();
}

// --- caret places ----------------------------------------------------------

LayoutLocation LayoutEngine::firstLocationIn(LayoutBox &box, bool last)
{
    if (box.run)
        return {&box, last ? int(box.run->text.size()) : 0};
    if (box.emptyLine)
        return {&box, 0};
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

// Finds a caret place at the start or end of a node: a text segment's start or end, a block's
// first or last place, or an inline span's start or end. Other elements, such as transparent
// inline ones, are searched through their children in the matching direction.
LayoutLocation LayoutEngine::locateNode(Node *node, bool atEnd)
{
    if (!ensureEntryLaidOut(entryFor(node)))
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
    if (LayoutBox *b = blockBoxOf.value(node))
        return firstLocationIn(*b, atEnd);
    auto it = inlineOf.constFind(node);
    if (it != inlineOf.constEnd()) {
        const InlineElementSpan &s = it->first->run->spans[size_t(it->second)];
        return {it->first, atEnd ? s.end : s.start};
    }
    if (atEnd) {
        for (auto c = node->children.rbegin(); c != node->children.rend(); ++c) {
            if (LayoutLocation l = locateNode(c->get(), true); !l.isNull())
                return l;
        }
    } else {
        for (auto &c : node->children) {
            if (LayoutLocation l = locateNode(c.get(), false); !l.isNull())
                return l;
        }
    }
    return {};
}

// Turns a DOM point into a caret place. Points in other documents, or on nothing, give null.
LayoutLocation LayoutEngine::locate(const DomPoint &point)
{
    Node *node = point.node.get();
    if (!node || node->ownerDocument() != &doc)
        return {};
    if (node->isText()) {
        if (!ensureEntryLaidOut(entryFor(node)))
            return {};
        auto it = textOf.constFind(node);
        if (it != textOf.constEnd()) {
            const TextSegment &s = it->first->run->segments[size_t(it->second)];
            return {it->first, s.stringIndexOf(point.offset)};
        }
        // Blanks that do not show: stand where the node stands.
        if (Node *parent = node->parent)
            return locate({parent->shared_from_this(), node->indexInParent() + (point.offset > 0 ? 1 : 0)});
        return {};
    }
    int count = int(node->children.size());
    // For an element, offset k is a gap between children: the first caret place at or after child
    // k wins, then the last one before it.
    int k = std::clamp(point.offset, 0, count);
    for (int i = k; i < count; ++i) {
        if (LayoutLocation l = locateNode(node->children[size_t(i)].get(), false); !l.isNull())
            return l;
    }
    for (int i = k - 1; i >= 0; --i) {
        if (LayoutLocation l = locateNode(node->children[size_t(i)].get(), true); !l.isNull())
            return l;
    }
    // An element with no located children, such as an empty block, falls back to its own first
    // place.
    return locateNode(node, false);
}

// Returns a zero-width rectangle in document coordinates. A box without a run is an empty line,
// whose caret stands inside its border and padding at the empty-line height; a run's caret stands
// at the index's x on its line.
QRectF LayoutEngine::caretRect(const LayoutLocation &location)
{
    LayoutBox *box = location.box;
    if (!box)
        return {};
    double top = boxTop(*box);
    if (!box->run) {
        double x = box->rect.x() + box->border + box->padding;
        return QRectF(x, top + box->border, 0, box->emptyLineHeight);
    }
    InlineRun &run = *box->run;
    int index = std::clamp(location.index, 0, int(run.text.size()));
    const LineBox &l = run.lines[size_t(run.lineIndexAt(index))];
    QTextLine line = run.layout.lineAt(l.qtLine);
    double x = line.isValid() ? line.cursorToX(index) : 0;
    return QRectF(box->rect.x() + x, top + l.top, 0, l.height);
}

// Boxes without a number, such as block boxes, count as 0.
int LayoutEngine::runOrder(const LayoutBox &box)
{
    return runOrderInEntry.value(&box, 0);
}

// Negative when a comes first, zero when equal. Both boxes must be non-null. Within one box the
// indices decide, across entries the entry indices, and within one entry the run order from
// layoutEntry.
int LayoutEngine::compareLocations(const LayoutLocation &a, const LayoutLocation &b)
{
    if (a.box == b.box)
        return a.index - b.index;
    int ea = entryIndex(a.box->entry);
    int eb = entryIndex(b.box->entry);
    if (ea != eb)
        return ea - eb;
    return runOrder(*a.box) - runOrder(*b.box);
}

// Turns a caret place back into a DOM point. A box without a run gives offset 0 in its node, and
// text under the index gives that text's data offset.
DomPoint LayoutEngine::domPointAt(const LayoutLocation &location)
{
    LayoutBox *box = location.box;
    if (!box)
        return {};
    if (!box->run)
        return {box->node->shared_from_this(), 0};
    InlineRun &run = *box->run;
    int pos = std::clamp(location.index, 0, int(run.text.size()));
    auto before = [](Node *n) { return DomPoint {n->parent->shared_from_this(), n->indexInParent()}; };
    int seg = run.segmentAt(pos);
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
    if (pos > 0) {
        int prev = run.segmentAt(pos - 1);
        if (prev >= 0) {
            const TextSegment &s = run.segments[size_t(prev)];
            // The point goes to the end of the preceding text, taken from the segment's map when
            // it has one.
            return {s.node->shared_from_this(), s.map.empty() ? s.dataStart + s.length : s.map.back()};
        }
        for (const auto &span : run.spans) {
            // After a preceding one-character span, the point goes just after it in its parent.
            if (span.start == pos - 1 && span.end == pos && span.node->parent)
                return {span.node->parent->shared_from_this(), span.node->indexInParent() + 1};
        }
    }
    // Nothing before or at the index: the point goes before the entry's first node.
    LayoutEntry *entry = box->entry;
    Node *first = entry && !entry->nodes.empty() ? entry->nodes.front() : nullptr;
    return first && first->parent ? before(first) : DomPoint {};
}

// Finds the caret place nearest a point in document coordinates. Lines are candidates; the
// vertically nearest one wins, then the horizontally nearest.
LayoutLocation LayoutEngine::locationAtPoint(QPointF p)
{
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
        // A line occupies top up to but not including top + height, so a point on its bottom edge
        // is 1 away.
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
    // With no positioned entries there is nowhere to place a caret.
    if (validCount == 0)
        return {};
    auto end = entries.begin() + long(validCount);
    auto it = std::partition_point(entries.begin(), end, [&](const std::unique_ptr<LayoutEntry> &e) {
        return e->y + e->box->rect.height() <= p.y();
    });
    // The entry containing y, or the first below it, is searched with its neighbours on either
    // side, covering margins between entries.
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
    if (!best.line)
        return {best.box, 0};
    InlineRun &run = *best.box->run;
    QTextLine line = run.layout.lineAt(best.line->qtLine);
    // The cursor is taken between characters, so the caret lands on the nearer side of the
    // character under x.
    int pos = line.xToCursor(p.x() - best.box->rect.x(), QTextLine::CursorBetweenCharacters);
    int start = best.line->textStart;
    int end2 = start + best.line->textLength;
    // Past the end of a wrapped line, the caret stops before its trailing space or line separator
    // instead of landing at the start of the next line. The last line keeps a trailing space, but
    // a line separator always pulls the caret back.
    if (pos >= end2 && end2 > start) {
        QChar last = run.text[end2 - 1];
        bool lastLine = best.line == &run.lines.back();
        if (last == QChar::LineSeparator || (last == u' ' && !lastLine))
            pos = end2 - 1; // the end of the line, before its break
    }
    return {best.box, std::clamp(pos, start, end2)};
}

// --- RangeGeometry ---------------------------------------------------------

int LayoutEngine::positionAtPoint(QPoint c)
{
    // Client coordinates become document coordinates, then a caret place, a DOM point and finally
    // a caret unit position; -1 when any step finds nothing.
    LayoutLocation l = locationAtPoint(QPointF(c.x() + scroll.x(), c.y() + scroll.y()));
    DomPoint p = domPointAt(l);
    if (p.isNull())
        return -1;
    return DocumentEditing::of(doc).units().positionOf(p);
}

// Returns client-coordinate rectangles covering caret units from up to to. When from is not before
// to the result is one zero-width caret rectangle. Otherwise boxes are walked in tree order from
// from's entry: output starts at from's box and stops after to's box. An unlocatable end collapses
// to the start.
std::vector<QRect> LayoutEngine::clientRects(int from, int to)
{
    CaretUnits &units = DocumentEditing::of(doc).units();
    LayoutLocation a = locate(units.startPointAt(from));
    if (a.isNull())
        return {};
    QPointF offset(-scroll.x(), -scroll.y());
    if (from >= to) {
        QRectF r = caretRect(a).translated(offset);
        return {QRect(int(std::lround(r.x())), int(std::lround(r.y())), 0, int(std::lround(r.height())))};
    }
    LayoutLocation b = locate(units.endPointAt(to));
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
                    // A non-empty line that ends exactly where the range starts is skipped unless
                    // it is the run's last line, so a range starting at a wrap adds no empty
                    // rectangle at the end of the previous line.
                    if (le < s || ls > e || (le == s && l.textLength > 0 && &l != &run.lines.back()))
                        continue;
                    QTextLine line = run.layout.lineAt(l.qtLine);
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
            // An empty line inside the range contributes its caret rectangle so the line still
            // shows.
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
    // Laying out through the end's entry lets the walk below reach it within validCount.
    ensureEntryLaidOut(b.box->entry);
    for (int i = entryIndex(a.box->entry); i < int(validCount); ++i) {
        if (walk(*entries[size_t(i)]->box))
            break;
    }
    return out;
}

// Scrolls as little as possible to show the caret at to, or at from when to has no place. A caret
// above the viewport moves to its top; one below moves its bottom to the viewport bottom. For
// example top 650, height 20, client height 600 and scroll 100 give 170.
void LayoutEngine::ensureVisible(int from, int to)
{
    std::vector<QRect> rects = clientRects(to, to);
    if (rects.empty())
        rects = clientRects(from, from);
    if (rects.empty())
        return;
    QRect r = rects.front();
    if (r.top() >= 0 && r.bottom() < client.height())
        return;
    int y = r.top() < 0 ? scroll.y() + r.top() : scroll.y() + r.top() + r.height() - client.height();
    scrollTo(QPoint(scroll.x(), y));
}

// Only the caret at from is used; alignTop puts it at the viewport top, otherwise at the bottom.
void LayoutEngine::scrollIntoView(int from, int to, bool alignTop)
{
    Q_UNUSED(to);
    std::vector<QRect> rects = clientRects(from, from);
    if (rects.empty())
        return;
    QRect r = rects.front();
    int y = alignTop ? scroll.y() + r.top() : scroll.y() + r.top() + r.height() - client.height();
    scrollTo(QPoint(scroll.x(), y));
}
