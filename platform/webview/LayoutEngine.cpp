/*
 * Keeps the body's content as a list of top-level entries and lays them out lazily, in order, only
 * as far as a question needs. ensureEntries builds the list through collectFlow; placeEntries lays
 * out and positions entries from validCount on, driven by layoutMore, ensureLaidOutTo and
 * documentSize, and a paragraph cut short for the screen is finished by completePartEntry before
 * anything is placed behind it. Mutations drop the boxes of the entries they touch and lower
 * validCount, or mark the list for a rebuild, so ensureEntries runs before entries is indexed.
 * Construction registers the engine with the document as its geometry, mutation listener and range
 * geometry; destruction unregisters it.
 */
#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/InlineLayout.h"
#include "platform/webview/LayoutAttributes.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace layout;

namespace {

// Indexed by zoom level 0..4; level 2, the default, is 1.0.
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
    // An invalid outer size takes the client size. Only a change of width drops the boxes, since
    // lines break by width; a new height only clamps the scroll position again.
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
    // At least 1: a client width of 10 with margins of 8 and 8 gives 1.
    return std::max(1, client.width() - s.marginLeft - s.marginRight);
}

// --- mutations -------------------------------------------------------------

void LayoutEngine::resetAll()
{
    // Unlike dropBoxes, forgets the entries themselves and the widest line, so the next question
    // rebuilds the list from the new body.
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
    // The entry stays in the list without boxes; being dirty, it will not be reused when the list
    // is rebuilt.
    forgetRegistered(entry);
    entry.box.reset();
    entry.partRun = nullptr;
    entry.dirty = true;
}

void LayoutEngine::dropBoxes()
{
    // Keeps the list of entries but drops every computed style and box; validCount 0 has every
    // entry laid out and placed again.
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
        // Depth-first over the node's subtree, dropping each entry met without descending below
        // it; the list is then marked for a rebuild.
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
    // The entries behind it move, so they are placed again: an entry at index 5 with 12 placed
    // leaves 5.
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
    // Any change inside a STYLE or LINK element, the target itself or one of its ancestors,
    // reloads the sheets and drops every box.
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
        // For instance a DIV added into a SPAN of a run: the run becomes two runs with a block
        // between them, so the list must be rebuilt.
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
    // entryOfNode holds only an entry's own nodes, the block element or the run's inline nodes, so
    // a descendant finds its entry through its nearest mapped ancestor.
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

// An inline element is transparent when a child element is block-level or, recursively,
// transparent itself, as an A holding a DIV; collectFlow then lays its children out at its own
// level.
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
    // The inline nodes gathered so far become one run item, unless InlineLayout::hasContent finds
    // nothing in them.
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
    // Old entries are found by their first node; one is kept, with its boxes, only when its node
    // list is the same, it is not dirty and no earlier item took it.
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
    // Every entry is placed again; reused entries keep their boxes, so placeEntries only
    // recomputes their y.
    validCount = 0;
}

bool LayoutEngine::ensureEntryLaidOut(LayoutEntry *entry, bool firstLinesWillDo)
{
    if (!entry)
        return false;
    ensureEntries();
    size_t index = size_t(entryIndex(entry));
    // Places entries until this one is placed, e.g. index 9 with 4 placed asks for 6; the loop
    // repeats because placing stops after a paragraph cut for the screen.
    while (validCount <= index && validCount < entries.size())
        layoutMore(int(index - validCount + 1));
    if (entry->partRun && !firstLinesWillDo)
        completePartEntry();
    return entry->box != nullptr;
}

bool LayoutEngine::morePending() const
{
    return validCount < entries.size() || (validCount > 0 && entries[validCount - 1]->partRun);
}

// The long paragraph's lines are made whole in the same run, and the boxes after it in its entry
// move down: every box stays where callers hold it, and so does every place in the run's text.
void LayoutEngine::completePartEntry()
{
    // Only the last placed entry can hold a cut paragraph, as placeEntries stops after one. The
    // run sits in a block whose element gives its style, or is the entry itself.
    LayoutEntry &e = *entries[validCount - 1];
    LayoutBox *box = std::exchange(e.partRun, nullptr);
    if (!box)
        return;
    const ComputedStyle &blockStyle = box->parent ? css.styleOf(*box->parent->node) : runBlockStyle(e.nodes);
    const double height = InlineLayout::layoutLines(*box->run, box->rect.width(), blockStyle, zoomFactor(zoom));
    noteRight(*box, blockStyle);
    const double delta = height - box->rect.height();
    box->rect.setHeight(height);
    // Climbs to the root: at each level the siblings after the grown box move down by delta and
    // the parent grows by it, e.g. a run from 120 to 900 moves them 780. No entry is placed behind
    // this one, so none moves.
    for (LayoutBox *child = box, *parent = box->parent; parent; child = parent, parent = parent->parent) {
        auto after = std::find_if(parent->children.begin(), parent->children.end(),
                                  [&](const auto &c) { return c.get() == child; });
        for (++after; after != parent->children.end(); ++after)
            (*after)->rect.translate(0, delta);
        parent->rect.setHeight(parent->rect.height() + delta);
    }
}

void LayoutEngine::placeEntries(int count, double screenBottom)
{
    int topMargin = bodyStyle().marginTop;
    for (; count > 0 && validCount < entries.size(); --count) {
        LayoutEntry &e = *entries[validCount];
        const LayoutEntry *p = validCount > 0 ? entries[validCount - 1].get() : nullptr;
        if (e.partRun)
            dropEntry(e); // placed once for a screen, then moved by a change above it
        if (!e.box) {
            // The room counts down from the previous entry's bottom, or the body's top margin: a
            // screen bottom of 600 and a previous entry ending at 450 leave 150. It is infinite
            // again for any later layout.
            partRoom = screenBottom - (p ? p->y + p->box->rect.height() : topMargin);
            layoutEntry(e);
            partRoom = std::numeric_limits<double>::infinity();
        }
        // Margins between entries collapse to the larger: previous y 100 and height 50, with 12
        // below and 8 above, give y 162. The first entry sits at the body's top margin plus its
        // own.
        e.y = p ? p->y + p->box->rect.height() + std::max(p->box->marginBottom, e.box->marginTop)
                : topMargin + e.box->marginTop;
        ++validCount;
        if (e.partRun)
            break; // nothing is placed behind lines that end early
    }
}

bool LayoutEngine::layoutMore(int count)
{
    ensureEntries();
    if (count > 0 && validCount > 0 && entries[validCount - 1]->partRun) {
        completePartEntry();
        --count;
    }
    placeEntries(count, std::numeric_limits<double>::infinity());
    return morePending();
}

void LayoutEngine::ensureLaidOutTo(double documentY)
{
    ensureEntries();
    // Stops once the last placed entry reaches below documentY. A cut paragraph ending above it is
    // finished first; otherwise up to 16 more are placed, with documentY as the screen bottom, so
    // one paragraph may be cut near it.
    while (morePending()) {
        if (validCount > 0) {
            const LayoutEntry &p = *entries[validCount - 1];
            if (p.y + p.box->rect.height() > documentY)
                break;
            if (p.partRun) {
                completePartEntry();
                continue;
            }
        }
        placeEntries(16, documentY);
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
        // Adds the last entry's and the body's bottom margins; a page without entries is only the
        // body's two margins.
        height = last.y + last.box->rect.height() + last.box->marginBottom + s.marginBottom;
    }
    int width = std::max(double(client.width()), maxRight + s.marginRight);
    return QSize(width, int(std::ceil(height)));
}

// The estimate rests on at least a screen of placed entries. Made from a short first entry alone,
// it could say the page fits the screen: the scroll bar then hides, the page widens and is laid out
// again, the bar comes back, narrows the page, and so on for ever.
int LayoutEngine::estimatedHeight()
{
    ensureLaidOutTo(client.height());
    if (!morePending())
        return documentSize().height();
    const LayoutEntry &last = *entries[validCount - 1];
    double bottom = last.y + last.box->rect.height();
    if (const InlineRun *part = last.partRun ? last.partRun->run.get() : nullptr) {
        const LineBox &l = part->lines.back();
        // A cut paragraph is scaled by its share of text laid out: 200 px for 1000 of 5000
        // characters adds 200 × (5 − 1) = 800.
        bottom += (last.partRun->rect.height()) * (double(part->text.size()) / (l.textStart + l.textLength) - 1);
    }
    // The rest is estimated at the average placed entry: a bottom of 1000 over 10 of 40 entries
    // gives 1000 + 100 × 30 = 4000.
    double perEntry = bottom / double(validCount);
    return int(bottom + perEntry * double(entries.size() - validCount));
}

void LayoutEngine::forEachEntry(double top, double bottom, const std::function<void(LayoutEntry &)> &visit)
{
    ensureLaidOutTo(bottom);
    // Only placed entries are searched; their y grows with the index, so a binary search finds the
    // first whose bottom is not above top.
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
