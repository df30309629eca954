/*
 * Holds one HTML document's tree under a document node and keeps caches over that tree in step
 * with every change. Loading parses bytes or a string into new top-level children and reports a
 * DocumentLoaded change. DomEdit reports each later change to notifyMutation, which bumps the
 * version, splices or drops the document-order list of elements and its per-element summaries, and
 * notes in a ring where the change began. It then tells the listeners and the undo keeper.
 * Look-ups by id, name, tag and link read that list, renumbering positions behind a splice only as
 * far as they are asked for. Saving writes the head and body under a fresh charset declaration and
 * encodes the result.
 */
#include "platform/web/HtmlDocument.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/SpanReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

HtmlDocument::HtmlDocument(QObject *parent)
    : QObject(parent)
    , root(std::make_shared<Node>(NodeType::Document))
{
    // The document node links back to this object so that nodes can find their owning document;
    // the destructor clears the link.
    root->document = this;
    // Parsing an empty string gives the initial tree, and replaceContent reports it as a
    // DocumentLoaded change, which marks the element order invalid.
    replaceContent(HtmlParser::parseDocument(QString()));
    // Ranges, the selection and undo must see every change from the start.
    DocumentEditing::of(*this);
}

HtmlDocument::~HtmlDocument()
{
    // Collections may keep the document node alive; it must not point here any more.
    root->document = nullptr;
}

void HtmlDocument::replaceContent(std::vector<NodePtr> nodes)
{
    // Old top-level nodes lose their parent link first, so handles that still hold them see
    // themselves as detached.
    for (auto &old : root->children)
        old->parent = nullptr;
    root->children = std::move(nodes);
    for (auto &n : root->children)
        n->parent = root.get();
    // One DocumentLoaded record stands for the whole replacement; notifyMutation then drops the
    // element order instead of splicing it.
    MutationRecord record;
    record.kind = MutationRecord::Kind::DocumentLoaded;
    record.target = root;
    notifyMutation(std::move(record));
}

bool HtmlDocument::loadFile(const QString &filePath)
{
    QFile file(filePath);
    // An unreadable file leaves the current content, URL and path untouched.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    bytes.squeeze(); // read with room to grow; a UTF-8 page is parsed from these bytes
    QString absolute = QFileInfo(filePath).absoluteFilePath();
    loadBytes(bytes, QStringLiteral("file:///") + (absolute.startsWith(u'/') ? absolute.mid(1) : absolute));
    // The path is set only after loadBytes, because loadHtml clears it.
    path = absolute;
    return true;
}

void HtmlDocument::loadBytes(const QByteArray &bytes, const QString &documentUrl)
{
    // A UTF-8 page goes to the parser as its bytes: decoding a long book whole costs as much as parsing it.
    if (HtmlCharset::isUtf8Page(bytes)) {
        // A null string tells the private loadHtml to parse the bytes; it still reads the declared
        // charset from their first 4096 bytes.
        loadHtml(QString(), documentUrl, bytes);
        // This replaces whatever loadHtml took from the <meta>, since the bytes were found to be
        // UTF-8.
        charsetName = QStringLiteral("utf-8");
        return;
    }
    QString name;
    // decodePage reports through name the charset it decoded with, and that name again replaces
    // the one loadHtml set.
    QString html = HtmlCharset::decodePage(bytes, &name);
    loadHtml(std::move(html), documentUrl, QByteArray());
    charsetName = name;
}

void HtmlDocument::loadHtml(const QString &html, const QString &documentUrl)
{
    loadHtml(html, documentUrl, QByteArray());
}

void HtmlDocument::loadHtml(QString html, const QString &documentUrl, const QByteArray &utf8)
{
    url = documentUrl;
    // A page loaded here has no file; loadFile sets the path after this returns.
    path.clear();
    // A string page has no bytes; its <meta> still names the charset a save writes in.
    const QByteArray head = html.isNull() ? utf8.left(4096) : html.left(4096).toLatin1();
    // Only the first 4096 characters or bytes are searched, so a declaration further down is not
    // seen; when none is found, or canonicalName yields an empty name, saves use windows-1251.
    QString declared = HtmlCharset::canonicalName(HtmlCharset::declaredCharset(head));
    charsetName = declared.isEmpty() ? QStringLiteral("windows-1251") : declared;
    replaceContent(HtmlParser::parseDocument(std::move(html), utf8));
}

QString HtmlDocument::documentHTML() const
{
    HtmlElement html = documentElement();
    // A document without an HTML element gives a null string.
    return html ? html.outerHTML() : QString();
}

Node *HtmlDocument::findChildElement(Node *parent, QStringView tag) const
{
    if (!parent)
        return nullptr;
    // Only direct children are searched, and the first match wins.
    for (auto &c : parent->children) {
        if (c->is(tag))
            return c.get();
    }
    return nullptr;
}

HtmlElement HtmlDocument::documentElement() const
{
    return HtmlElement(findChildElement(root.get(), u"HTML"));
}

HtmlElement HtmlDocument::head() const
{
    // When the HTML element is missing, the inner search returns null and the outer one returns
    // null too, so the result is a null handle.
    return HtmlElement(findChildElement(findChildElement(root.get(), u"HTML"), u"HEAD"));
}

HtmlElement HtmlDocument::body() const
{
    return HtmlElement(findChildElement(findChildElement(root.get(), u"HTML"), u"BODY"));
}

HtmlElement HtmlDocument::createElement(const QString &tagName) const
{
    // An empty tag name gives a null handle rather than a nameless element.
    if (tagName.isEmpty())
        return {};
    return HtmlElement(Node::createElement(tagName));
}

ElementCollection HtmlDocument::all() const
{
    return ElementCollection(root, ElementCollection::Filter::All);
}

ElementCollection HtmlDocument::getElementsByName(const QString &name) const
{
    // A few names are asked for again and again (title, subtitle); others once.
    constexpr qsizetype KeptNames = 32;
    // Returning the cached collection keeps repeated calls for one name on the same live object.
    if (auto hit = byNameCollections.constFind(name); hit != byNameCollections.constEnd())
        return *hit;
    // Once 32 names are held, the whole cache is dropped at once, not just its oldest entry.
    if (byNameCollections.size() >= KeptNames)
        byNameCollections.clear();
    return *byNameCollections.insert(name, ElementCollection(root, ElementCollection::Filter::IdOrName, name));
}

ElementCollection HtmlDocument::getElementsByTagName(const QString &tagName) const
{
    return ElementCollection(root, ElementCollection::Filter::Tag, tagName);
}

ElementCollection HtmlDocument::anchors() const
{
    return ElementCollection(root, ElementCollection::Filter::Anchors);
}

ElementCollection HtmlDocument::links() const
{
    return ElementCollection(root, ElementCollection::Filter::Links);
}

namespace {

// Appends the elements of the subtrees `roots` in document order to `out`,
// numbering them from out.size() (+ `base`), each with its last descendant.
void appendOrder(const std::vector<NodePtr> &roots, std::vector<Node *> &out, int base)
{
    struct Frame
    {
        const std::vector<NodePtr> *children;
        size_t next;
        Node *owner; // the element whose children these are, null for the roots
    };
    std::vector<Frame> stack;
    // An explicit stack replaces recursion, so a deeply nested page cannot exhaust the call stack.
    stack.push_back({&roots, 0, nullptr});
    while (!stack.empty()) {
        Frame &top = stack.back();
        // A frame whose children are all visited closes its owner's subtree: the last index handed
        // out is its last descendant. For roots [HTML] with children HEAD and BODY, HTML gets 0,
        // HEAD gets 1 (last 1) and BODY gets 2 (last 2), and HTML then gets last 2.
        if (top.next >= top.children->size()) {
            if (top.owner)
                top.owner->lastDescendantIndex = base + int(out.size()) - 1;
            stack.pop_back();
            continue;
        }
        Node *child = (*top.children)[top.next++].get();
        // Text, comments and other non-element nodes are skipped together with anything beneath
        // them.
        if (!child->isElement())
            continue;
        child->sourceIndex = base + int(out.size());
        out.push_back(child);
        // The child's frame goes on top, so its subtree is numbered before its next sibling.
        stack.push_back({&child->children, 0, child});
    }
}

} // namespace

const std::vector<Node *> &HtmlDocument::elementOrder() const
{
    // A public look-up resets the splice budget, so splicing resumes after it.
    spliceWork = 0;
    return currentOrder();
}

const std::vector<Node *> &HtmlDocument::currentOrder() const
{
    // After a load or a failed splice, the order is walked again from scratch.
    if (!orderValid)
        rebuildOrder();
    return order;
}

void HtmlDocument::rebuildOrder() const
{
    order.clear();
    appendOrder(root->children, order, 0);
    // Summaries are rebuilt index for index beside the order, and every position is numbered, so
    // numberedUpTo covers the whole order.
    orderSummary.assign(order.size(), ElementSummary {});
    summarise(0, order.size());
    orderValid = true;
    numberedUpTo = order.size();
}

namespace {

constexpr quint32 HasId = 1;
constexpr quint32 HasName = 2;
constexpr quint32 HasHref = 4;
constexpr int TagShift = 3;

quint16 summaryKey(const QString &value)
{
    // The hash is folded into 16 bits. Equal strings always give equal keys, but different strings
    // may share one, so a key match is only a candidate to be checked against the real value.
    const size_t hash = qHash(value);
    return quint16(hash ^ (hash >> 16) ^ (hash >> 32));
}

} // namespace

HtmlDocument::ElementSummary HtmlDocument::summaryOf(const Node &element) const
{
    auto hit = tagNumbers.constFind(element.tag());
    // Tags are numbered from 1 in the order they are first met, so 0 can stand for a tag never
    // seen in this document.
    quint32 tag = hit != tagNumbers.constEnd() ? *hit : *tagNumbers.insert(element.tag(), quint32(tagNumbers.size()) + 1);
    ElementSummary summary;
    // The first of two attributes of one name is the one a look-up finds.
    for (const Attribute &a : element.attributes) {
        if (a.name == u"id" && !(summary.bits & HasId)) {
            summary.bits |= HasId;
            summary.idKey = summaryKey(a.value);
        } else if (a.name == u"name" && !(summary.bits & HasName)) {
            summary.bits |= HasName;
            summary.nameKey = summaryKey(a.value);
        } else if (a.name == u"href") {
            // href needs no first-only guard, since only its presence is recorded.
            summary.bits |= HasHref;
        }
    }
    // Example: a tag numbered 5 with an id and an href gives bits 5 << 3 | 1 | 4 = 45.
    summary.bits |= tag << TagShift;
    return summary;
}

void HtmlDocument::summarise(size_t from, size_t to) const
{
    for (size_t i = from; i < to; ++i)
        orderSummary[i] = summaryOf(*order[i]);
}

size_t HtmlDocument::matchingElements(size_t from, size_t to, ElementCollection::Filter filter, const QString &key,
                                      std::vector<Node *> &out, size_t wanted, std::vector<size_t> *positions) const
{
    using F = ElementCollection::Filter;
    // This makes sure the order is valid and resets the splice budget; the range is then clamped
    // so that from <= to <= order.size().
    elementOrder();
    to = std::min(to, order.size());
    from = std::min(from, to);
    auto tagOf = [this](const QString &name) {
        // An unknown tag maps to 0, which no summary holds, so a Tag filter for a tag absent from
        // the document matches nothing.
        auto hit = tagNumbers.constFind(name.toUpper());
        return hit != tagNumbers.constEnd() ? *hit : 0u;
    };
    const quint32 a = tagOf(QStringLiteral("A"));
    const quint32 area = tagOf(QStringLiteral("AREA"));
    const quint32 wantedTag = filter == F::Tag ? tagOf(key) : 0u;
    const quint16 k = filter == F::IdOrName ? summaryKey(key) : 0;
    const auto passes = [&](size_t i) {
        const ElementSummary &s = orderSummary[i];
        const quint32 tag = s.bits >> TagShift;
        switch (filter) {
        case F::All:
            return true;
        case F::Tag:
            return wantedTag && tag == wantedTag;
        case F::IdOrName: {
            const bool maybeId = (s.bits & HasId) && s.idKey == k;
            const bool maybeName = (s.bits & HasName) && s.nameKey == k;
            if (!maybeId && !maybeName)
                return false;
            // The node itself is read only after a key match. The full string comparison rules out
            // hash collisions; an id match is tried first, but either one passes.
            const Node &e = *order[i];
            const Attribute *id = maybeId ? e.attribute(u"id") : nullptr;
            if (id && id->value == key)
                return true;
            const Attribute *name = maybeName ? e.attribute(u"name") : nullptr;
            return name && name->value == key;
        }
        case F::Anchors:
            // Anchors are A elements with an id or a name, and Links are A or AREA elements with
            // an href. When no A was ever seen, a is 0 and the A tests fail.
            return a && tag == a && (s.bits & (HasId | HasName));
        case F::Links:
            return (s.bits & HasHref) && tag && (tag == a || tag == area);
        default:
            return false;
        }
    };
    size_t i = from;
    // The loop stops at to or once wanted matches are taken, and returns i so a caller can resume
    // there; for example, wanted 2 with matches at 3 and 7 returns 8.
    for (size_t found = 0; i < to && found < wanted; ++i) {
        if (passes(i)) {
            out.push_back(order[i]);
            if (positions)
                positions->push_back(i);
            ++found;
        }
    }
    return i;
}

void HtmlDocument::numberOrderUpTo(size_t end) const
{
    end = std::min(end, order.size());
    for (; numberedUpTo < end; ++numberedUpTo) {
        // A subtree behind a change kept its size: only its place moved.
        Node *n = order[numberedUpTo];
        // Example: an element once at 10 with its last descendant at 14 (span 4), now sitting at
        // 12, gets 12 and 16.
        int span = n->lastDescendantIndex - n->sourceIndex;
        n->sourceIndex = int(numberedUpTo);
        n->lastDescendantIndex = n->sourceIndex + span;
    }
}

int HtmlDocument::indexOf(const Node &element) const
{
    spliceWork = 0;
    return findIndex(element);
}

int HtmlDocument::findIndex(const Node &element) const
{
    // This validates the order without resetting the splice budget, since spliceOrder calls it in
    // the middle of a change.
    currentOrder();
    int i = element.sourceIndex;
    // Fast path: the stored index is trusted only below numberedUpTo, and only when the order
    // really holds this element there.
    if (i >= 0 && size_t(i) < numberedUpTo && order[size_t(i)] == &element)
        return i;
    // Otherwise positions are renumbered one at a time until the element turns up; an element not
    // in the order ends with everything numbered and -1 returned.
    while (numberedUpTo < order.size()) {
        numberOrderUpTo(numberedUpTo + 1);
        if (order[numberedUpTo - 1] == &element)
            return int(numberedUpTo) - 1;
    }
    return -1;
}

// Moves the order along with one child-list change, in time proportional to
// the change (plus the renumbering up to it), instead of walking the whole
// tree again. False when the order cannot follow; it is then rebuilt.
bool HtmlDocument::spliceOrder(const MutationRecord &record, size_t &at)
{
    Node &parent = *record.target;
    Node *previous = nullptr;
    // Children before record.index are untouched, so the nearest element among them fixes where
    // the change begins in the order.
    for (int i = record.index - 1; i >= 0 && !previous; --i) {
        if (parent.children[size_t(i)]->isElement())
            previous = parent.children[size_t(i)].get();
    }
    at = 0;
    if (previous) {
        // findIndex numbers up to this sibling, which also makes its lastDescendantIndex exact, so
        // the change begins just after its subtree.
        int i = findIndex(*previous);
        if (i < 0)
            return false;
        at = size_t(previous->lastDescendantIndex) + 1;
    } else if (parent.type == NodeType::Element) {
        int i = findIndex(parent);
        if (i < 0)
            return false;
        at = size_t(i) + 1;
    }
    size_t removedCount = 0;
    const Node *firstRemoved = nullptr;
    for (const auto &n : record.removed) {
        if (!n->isElement())
            continue;
        if (!firstRemoved)
            firstRemoved = n.get();
        // Removed subtrees are counted by their kept spans, which stay true even when their
        // indexes are stale.
        removedCount += size_t(n->lastDescendantIndex - n->sourceIndex) + 1;
    }
    // The first removed element must sit exactly at at, and the removed run must fit; otherwise
    // the order no longer matches the tree and is rebuilt.
    if (firstRemoved && (at + removedCount > order.size() || order[at] != firstRemoved))
        return false;
    std::vector<Node *> added;
    // New subtrees are numbered starting at at, so their indexes are exact at once.
    appendOrder(record.added, added, int(at));
    if (removedCount != 0 || !added.empty()) {
        // Each splice shifts the order's tail. Once the total shifted since the last public
        // look-up passes four times the order's size plus 4096, a rebuild is cheaper; in an order
        // of 10000 elements, five splices near the front (about 50000 moves) pass 44096.
        spliceWork += order.size() - at;
        if (spliceWork > 4 * order.size() + 4096)
            return false;
    }
    ReplaceSpan(order, at, removedCount, added);
    std::vector<ElementSummary> summaries(added.size());
    ReplaceSpan(orderSummary, at, removedCount, summaries);
    // Summaries are computed only for the new elements; the rest of the summary list just shifts.
    summarise(at, at + added.size());
    // Positions behind the inserted run are stale now, so numbering is trusted only through the
    // new elements; a numberedUpTo still before at stays as it is.
    if (numberedUpTo >= at)
        numberedUpTo = at + added.size();
    int growth = int(added.size()) - int(removedCount);
    // Each element ancestor's span grows or shrinks by the net change, so later renumbering, which
    // keeps spans, stays right; the walk ends at the document node.
    for (Node *a = &parent; a && a->isElement(); a = a->parent)
        a->lastDescendantIndex += growth;
    return true;
}

size_t HtmlDocument::unchangedBefore(quint64 version) const
{
    // A version at or beyond the current one has seen no change since.
    if (version >= anyVersion)
        return SIZE_MAX;
    // The ring holds only the latest 64 changes, so an older version cannot be checked.
    if (anyVersion - version > recentChanges.size())
        return 0;
    size_t from = SIZE_MAX;
    for (quint64 v = version + 1; v <= anyVersion; ++v) {
        const ChangeMark &mark = recentChanges[v % recentChanges.size()];
        // A slot that does not hold version v means that change's mark is no longer known.
        if (mark.version != v)
            return 0;
        // The earliest start among the changes since version bounds the unchanged prefix: marks
        // from 120 and 40 give 40, and a text-only change, marked SIZE_MAX, lowers nothing.
        from = std::min(from, mark.from);
    }
    return from;
}

void HtmlDocument::buildLookups() const
{
    // The maps are valid for exactly one version, so any change forces a full rebuild on their
    // next use.
    if (lookupsBuiltFor == anyVersion)
        return;
    firstById.clear();
    firstByName.clear();
    for (Node *e : elementOrder()) {
        for (const Attribute &a : e->attributes) {
            // The first element in document order wins.
            if (a.name == u"id" && !firstById.contains(a.value))
                firstById.insert(a.value, e);
            else if (a.name == u"name" && !firstByName.contains(a.value))
                firstByName.insert(a.value, e);
        }
    }
    lookupsBuiltFor = anyVersion;
}

Node *HtmlDocument::scanForId(const QString &id) const
{
    elementOrder();
    Node *byName = nullptr;
    const quint16 k = summaryKey(id);
    // This is one pass in document order. The first id match returns at once, while the first name
    // match is only kept, because an id anywhere later still wins.
    for (size_t i = 0; i < order.size(); ++i) {
        const ElementSummary &s = orderSummary[i];
        const bool maybeId = (s.bits & HasId) && s.idKey == k;
        // The !byName test keeps the earliest name match and spares later name checks.
        const bool maybeName = !byName && (s.bits & HasName) && s.nameKey == k;
        if (!maybeId && !maybeName)
            continue;
        const Node &e = *order[i];
        const Attribute *a = maybeId ? e.attribute(u"id") : nullptr;
        if (a && a->value == id)
            return order[i];
        const Attribute *n = maybeName ? e.attribute(u"name") : nullptr;
        if (n && n->value == id)
            byName = order[i];
    }
    return byName;
}

HtmlElement HtmlDocument::getElementById(const QString &id) const
{
    // An empty id matches nothing, not even elements whose id attribute is empty.
    if (id.isEmpty())
        return {};
    if (lookupsBuiltFor != anyVersion) {
        // Right after a change a scan of the summarised order is cheaper than
        // rebuilding the maps; several look-ups without a change build them.
        if (scansFor != anyVersion) {
            scansFor = anyVersion;
            scansSinceChange = 0;
        }
        // The first four look-ups after a change scan; a fifth with no change in between builds
        // the maps, which then serve until the next change.
        if (++scansSinceChange <= 4)
            return HtmlElement(scanForId(id));
    }
    buildLookups();
    auto hit = firstById.constFind(id);
    if (hit != firstById.constEnd())
        return HtmlElement(*hit);
    // No element has this id, so the first element with this name is taken.
    hit = firstByName.constFind(id);
    return hit != firstByName.constEnd() ? HtmlElement(*hit) : HtmlElement();
}

bool HtmlDocument::setCharset(const QString &name)
{
    QString canonical = HtmlCharset::canonicalName(name);
    // An unknown charset name leaves the charset unchanged and returns false.
    if (canonical.isEmpty())
        return false;
    charsetName = canonical;
    return true;
}

void HtmlDocument::setDesignMode(const QString &mode)
{
    // Any word other than on or off is ignored.
    bool on = mode.compare(u"on", Qt::CaseInsensitive) == 0;
    if (!on && mode.compare(u"off", Qt::CaseInsensitive) != 0)
        return;
    // Setting the current mode again emits nothing.
    if (on == design)
        return;
    design = on;
    emit designModeChanged(on);
}

void HtmlDocument::setReadyState(const QString &state)
{
    if (state == ready)
        return;
    ready = state;
    emit readyStateChanged(state);
}

QString HtmlDocument::fgColor() const
{
    // Flag 2 returns the stored value without URL resolution. A missing BODY gives a null handle,
    // whose attribute reads as a null string.
    return NormalisedColour(body().getAttribute(QStringLiteral("text"), 2));
}

bool HtmlDocument::setFgColor(const QString &colour)
{
    // The BODY's text attribute holds the foreground colour; without a BODY, this returns false.
    return body().setText(colour);
}

QString HtmlDocument::bgColor() const
{
    return NormalisedColour(body().getAttribute(QStringLiteral("bgcolor"), 2));
}

bool HtmlDocument::setBgColor(const QString &colour)
{
    return body().setBgColor(colour);
}

namespace {

bool isCharsetDeclaration(const Node &n)
{
    // A META counts when it has a charset attribute or an http-equiv of content-type in any case;
    // such tags are left out of saves.
    return n.is(u"META")
        && (n.attribute(u"charset")
            || n.attributeValue(u"http-equiv").compare(u"content-type", Qt::CaseInsensitive) == 0);
}

} // namespace

QString HtmlDocument::savedHtml() const
{
    // The file declares the charset its bytes are written in: one declaration,
    // first in the head, whatever the page declared before.
    QString out = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD>"
                                 "<META http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                      .arg(charsetName);
    if (HtmlElement h = head()) {
        for (const auto &child : h.node()->children) {
            // Every other head child is written as it stands, so only the new declaration names a
            // charset.
            if (!isCharsetDeclaration(*child))
                HtmlSerializer::appendOuterHTML(out, *child);
        }
    }
    out.append(u"</HEAD>\r\n");
    // Only HEAD and BODY are written inside a literal <HTML>, so the HTML element's own attributes
    // are not carried over.
    if (HtmlElement b = body())
        HtmlSerializer::appendOuterHTML(out, *b.node());
    out.append(u"</HTML>");
    return out;
}

QByteArray HtmlDocument::savedBytes() const
{
    QByteArray bytes = HtmlCharset::encodePage(savedHtml(), charsetName);
    // UTF-16 cannot be told from its declaration (which is itself UTF-16), so it carries its byte-order mark.
    int codePage = HtmlCharset::codePageOf(charsetName);
    if (codePage == CodePageUtf16LE || codePage == CodePageUtf16BE)
        bytes.prepend(ByteOrderMark(codePage));
    return bytes;
}

bool HtmlDocument::saveFile(const QString &target) const
{
    // An empty target falls back to the loaded file's path; with neither, nothing is written and
    // false is returned.
    const QString file = target.isEmpty() ? path : target;
    return !file.isEmpty() && WriteFileSafely(file, savedBytes());
}

void HtmlDocument::notifyMutation(MutationRecord &&record)
{
    // The version rises on every change, recorded or not, so caches keyed on it notice marks too.
    ++anyVersion;
    // Where the order and its summaries may differ from before this change:
    // text and other attributes touch neither.
    size_t changedFrom = SIZE_MAX;
    // A load replaces everything, so the order is rebuilt at the next look-up.
    if (record.kind == MutationRecord::Kind::DocumentLoaded) {
        orderValid = false;
    } else if (record.kind == MutationRecord::Kind::ChildList) {
        // A splice that cannot follow the change drops the order; an order that is already invalid
        // is left for the next rebuild.
        if (orderValid && !spliceOrder(record, changedFrom))
            orderValid = false;
    } else if (record.kind == MutationRecord::Kind::Attribute
               && (record.name == u"id" || record.name == u"name" || record.name == u"href")) {
        // Only id, name and href feed the summaries, so only changes to those re-summarise, and
        // only the changed element's slot.
        int i = orderValid ? findIndex(*record.target) : -1;
        if (i >= 0) {
            orderSummary[size_t(i)] = summaryOf(*record.target);
            changedFrom = size_t(i);
        }
    }
    // An invalid order means no position can be vouched for.
    if (!orderValid)
        changedFrom = 0;
    // The ring slot for this version records where the change began, for unchangedBefore.
    recentChanges[anyVersion % recentChanges.size()] = {anyVersion, changedFrom};
    // A listener may remove itself while being told.
    std::vector<MutationListener *> current = listeners;
    for (MutationListener *l : current) {
        // A listener removed by an earlier one in the same round is skipped.
        if (std::find(listeners.begin(), listeners.end(), l) != listeners.end())
            l->mutated(record);
    }
    // Edits made inside an UnrecordedEdit are neither undone nor count as changes;
    // a standing mark's still reach the undo history, which keeps its steps in step with them.
    const bool kept = record.kind != MutationRecord::Kind::DocumentLoaded && !unrecorded();
    // The flag is set only after the listeners have run, so it travels with the record to the
    // keeper.
    record.standingMark = standingMarkDepth > 0;
    // Recorded changes always reach the keeper, loads included; unrecorded ones reach it only
    // while a standing mark is open.
    if (mutationKeeper && (!unrecorded() || record.standingMark))
        mutationKeeper(std::move(record));
    // contentChanged fires only in design mode, and only for recorded changes other than loads.
    if (design && kept)
        emit contentChanged();
}

void HtmlDocument::addMutationListener(MutationListener *listener)
{
    // A null listener or one already registered is ignored, so each listener is told once per
    // change.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void HtmlDocument::removeMutationListener(MutationListener *listener)
{
    // Removing a listener that is not registered does nothing.
    std::erase(listeners, listener);
}
