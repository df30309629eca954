#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/InlineLayout.h"
#include "platform/webview/LayoutAttributes.h"

#include <algorithm>
#include <cmath>

using namespace layout;

namespace {

const double ZoomFactors[5] = {0.8, 0.9, 1.0, 1.2, 1.4};

} // namespace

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

LayoutEngine::~LayoutEngine()
{
    if (doc.geometry() == this)
        doc.setGeometry(nullptr);
    doc.removeMutationListener(this);
    DocumentEditing &editing = DocumentEditing::of(doc);
    if (editing.rangeGeometry() == this)
        editing.setRangeGeometry(nullptr);
}

double LayoutEngine::zoomFactor(int level)
{
    return ZoomFactors[std::clamp(level, 0, 4)];
}

void LayoutEngine::setViewport(QSize clientArea, QSize outerArea)
{
    if (!outerArea.isValid())
        outerArea = clientArea;
    bool widthChanged = clientArea.width() != client.width();
    client = clientArea;
    outer = outerArea;
    if (widthChanged)
        dropBoxes();
    scrollTo(scroll);
    emit changed();
}

void LayoutEngine::setZoomLevel(int level)
{
    level = std::clamp(level, 0, 4);
    if (level == zoom)
        return;
    zoom = level;
    dropBoxes();
    scrollTo(scroll);
    emit changed();
}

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

bool LayoutEngine::isViewportElement(const Node &element) const
{
    return &element == bodyNode() || element.is(u"HTML");
}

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

void LayoutEngine::forgetRegistered(LayoutEntry &entry)
{
    for (Node *n : entry.registered) {
        blockBoxOf.remove(n);
        textOf.remove(n);
        inlineOf.remove(n);
    }
    entry.registered.clear();
}

void LayoutEngine::dropEntry(LayoutEntry &entry)
{
    forgetRegistered(entry);
    entry.box.reset();
    entry.dirty = true;
}

void LayoutEngine::dropBoxes()
{
    css.clear();
    maxRight = 0;
    for (auto &e : entries)
        dropEntry(*e);
    validCount = 0;
}

void LayoutEngine::markDirty(Node *node)
{
    LayoutEntry *entry = builtEntryFor(node);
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
    dropEntry(*entry);
    validCount = std::min(validCount, size_t(entryIndex(entry)));
}

void LayoutEngine::mutated(const MutationRecord &record)
{
    using Kind = MutationRecord::Kind;
    Node *target = record.target.get();
    if (record.kind == Kind::DocumentLoaded) {
        resetAll();
        css.reloadSheets();
        pictures.loadAll();
        scroll = QPoint();
        emit changed();
        return;
    }
    bool sheet = false;
    for (Node *n = target; n; n = n->parent)
        sheet = sheet || n->is(u"STYLE") || n->is(u"LINK");
    if (sheet) {
        css.reloadSheets();
        dropBoxes();
        emit changed();
        return;
    }
    if (record.kind == Kind::Attribute) {
        if (isViewportElement(*target) || target->is(u"HEAD") || target->is(u"BASEFONT")) {
            // Every computed style goes. The list of entries stays: it follows each block's own display,
            // which these elements' attributes cannot reach (the cascade matches no descendant selectors).
            dropBoxes();
        } else {
            css.forget(*target);
            markDirty(target);
        }
        emit changed();
        return;
    }
    if (record.kind == Kind::ChildList) {
        // Only the moved nodes have a new parent chain.
        for (const auto &r : record.removed)
            css.forget(*r);
        for (const auto &a : record.added)
            css.forget(*a);
        // Boxes that show removed nodes go now: those nodes may be freed after
        // this call, and a new node at the same address must not find them.
        std::vector<Node *> stack;
        for (const auto &r : record.removed)
            stack.push_back(r.get());
        while (!stack.empty()) {
            Node *n = stack.back();
            stack.pop_back();
            if (LayoutEntry *e = entryOfNode.take(n)) {
                dropEntry(*e);
                entriesValid = false;
                validCount = std::min(validCount, e->index);
            }
            for (const auto &c : n->children)
                stack.push_back(c.get());
        }
        LayoutEntry *entry = isViewportElement(*target) ? nullptr : builtEntryFor(target);
        bool splits = false; // a block put into inline content changes the entry list
        if (entry && target->isElement() && !isBlockDisplay(css.styleOf(*target).display)) {
            for (auto &a : record.added)
                splits = splits || (a->isElement() && isBlockDisplay(css.styleOf(*a).display));
        }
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
    ensureEntries();
    return builtEntryFor(node);
}

LayoutEntry *LayoutEngine::builtEntryFor(const Node *node) const
{
    for (const Node *n = node; n; n = n->parent) {
        if (LayoutEntry *e = entryOfNode.value(n))
            return e;
    }
    return nullptr;
}

int LayoutEngine::entryIndex(const LayoutEntry *entry) const
{
    return entry ? int(entry->index) : int(entries.size());
}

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

void LayoutEngine::collectFlow(Node *container, std::vector<FlowItem> &out)
{
    std::vector<Node *> pending;
    auto flush = [&] {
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

void LayoutEngine::ensureEntries()
{
    if (entriesValid)
        return;
    entriesValid = true;
    std::vector<FlowItem> items;
    if (Node *body = bodyNode())
        collectFlow(body, items);
    QHash<const Node *, LayoutEntry *> oldByFirst;
    std::vector<std::unique_ptr<LayoutEntry>> old = std::move(entries);
    for (auto &e : old) {
        if (!e->nodes.empty())
            oldByFirst.insert(e->nodes.front(), e.get());
    }
    entries.clear();
    entryOfNode.clear();
    std::vector<bool> reused(old.size(), false); // by an old entry's index, its place in `old`
    for (auto &item : items) {
        std::vector<Node *> nodes = item.block ? std::vector<Node *> {item.block} : item.inlines;
        LayoutEntry *previous = oldByFirst.value(nodes.front());
        std::unique_ptr<LayoutEntry> entry;
        if (previous && previous->nodes == nodes && !previous->dirty && !reused[previous->index]) {
            size_t i = previous->index;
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
    for (size_t i = 0; i < old.size(); ++i) {
        if (!reused[i] && old[i])
            dropEntry(*old[i]);
    }
    validCount = 0;
}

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

bool LayoutEngine::layoutMore(int count)
{
    ensureEntries();
    int topMargin = bodyStyle().marginTop;
    for (; count > 0 && validCount < entries.size(); --count, ++validCount) {
        LayoutEntry &e = *entries[validCount];
        if (!e.box)
            layoutEntry(e);
        if (validCount == 0) {
            e.y = topMargin + e.box->marginTop;
        } else {
            const LayoutEntry &p = *entries[validCount - 1];
            e.y = p.y + p.box->rect.height() + std::max(p.box->marginBottom, e.box->marginTop);
        }
    }
    return validCount < entries.size();
}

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
    while (layoutMore(256)) { }
    const ComputedStyle &s = bodyStyle();
    double height = s.marginTop + s.marginBottom;
    if (!entries.empty()) {
        const LayoutEntry &last = *entries.back();
        height = last.y + last.box->rect.height() + last.box->marginBottom + s.marginBottom;
    }
    int width = std::max(double(client.width()), maxRight + s.marginRight);
    return QSize(width, int(std::ceil(height)));
}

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
