#include "platform/web/ElementCollection.h"

#include "platform/web/HtmlDocument.h"

#include <QPointer>
#include <algorithm>

struct ElementCollection::Data
{
    NodePtr root;
    Filter filter = Filter::All;
    QString key;
    std::shared_ptr<Data> base; // tags() of another collection filters its members

    std::vector<Node *> cache;
    // A summarised scan stopped at scanFrom and ends at scanEnd; other
    // collections are gathered whole (scanFrom == scanEnd). The document-order
    // position of each member read by a scan.
    std::vector<size_t> positions;
    size_t scanFrom = 0;
    size_t scanEnd = 0;
    quint64 cachedFor = 0;
    // Versions count per document, and a new document may be given the address
    // of a destroyed one: a root moved into it must not get the old members.
    QPointer<const HtmlDocument> cachedDocument;
};

namespace {

bool matches(const Node &e, ElementCollection::Filter filter, const QString &key)
{
    using F = ElementCollection::Filter;
    switch (filter) {
    case F::All:
    case F::Children:
        return true;
    case F::Tag:
        return e.tag().compare(key, Qt::CaseInsensitive) == 0;
    case F::IdOrName: {
        const Attribute *id = e.attribute(u"id");
        if (id && id->value == key)
            return true;
        const Attribute *name = e.attribute(u"name");
        return name && name->value == key;
    }
    case F::Anchors:
        return e.tag() == u"A" && (e.attribute(u"name") || e.attribute(u"id"));
    case F::Links:
        return (e.tag() == u"A" || e.tag() == u"AREA") && e.attribute(u"href");
    case F::Rows:
        return e.tag() == u"TR";
    case F::Cells:
        return e.tag() == u"TD" || e.tag() == u"TH";
    }
    return false;
}

void collectDescendants(Node &root, std::vector<Node *> &out)
{
    std::vector<Node *> stack;
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        if (!n->isElement())
            continue;
        out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

// Descendants of `root` in document order, from the document's order cache when connected.
void descendants(Node &root, HtmlDocument *doc, std::vector<Node *> &out)
{
    if (doc) {
        const std::vector<Node *> &order = doc->elementOrder();
        if (root.type == NodeType::Document) {
            out = order;
            return;
        }
        int first = doc->indexOf(root);
        if (first >= 0) {
            out.assign(order.begin() + first + 1, order.begin() + root.lastDescendantIndex + 1);
            return;
        }
    }
    collectDescendants(root, out);
}

void tableRows(Node &table, std::vector<Node *> &out)
{
    for (auto &c : table.children) {
        if (c->is(u"TR")) {
            out.push_back(c.get());
        } else if (c->is(u"THEAD") || c->is(u"TBODY") || c->is(u"TFOOT")) {
            for (auto &r : c->children) {
                if (r->is(u"TR"))
                    out.push_back(r.get());
            }
        }
    }
}

} // namespace

ElementCollection::ElementCollection(NodePtr root, Filter filter, const QString &key)
    : d(std::make_shared<Data>())
{
    d->root = std::move(root);
    d->filter = filter;
    d->key = key;
}

const std::vector<Node *> &ElementCollection::members() const
{
    return membersUpTo(SIZE_MAX);
}

const std::vector<Node *> &ElementCollection::membersUpTo(size_t needed) const
{
    static const std::vector<Node *> none;
    if (!d || !d->root)
        return none;
    HtmlDocument *doc = d->root->ownerDocument();
    if (doc && d->filter == Filter::All && !d->base && d->root->type == NodeType::Document)
        return doc->elementOrder();
    const bool current = doc && doc == d->cachedDocument && d->cachedFor == doc->contentVersion();
    if (current && (d->scanFrom >= d->scanEnd || d->cache.size() >= needed))
        return d->cache;
    // Connected descendants are filtered on the document's order summary, as
    // far as the caller needs; a collection of the whole document keeps the
    // members in front of the changes since it was read. So a command that
    // takes the first (or the next) member after each change reads the book
    // once in all, not once per change.
    const bool summarised = d->filter == Filter::All || d->filter == Filter::Tag || d->filter == Filter::IdOrName
        || d->filter == Filter::Anchors || d->filter == Filter::Links;
    const bool wholeDocument = doc && !d->base && summarised && d->root->type == NodeType::Document;
    if (!current) {
        const bool keeps = wholeDocument && doc == d->cachedDocument;
        const size_t kept = keeps ? std::min(d->scanFrom, doc->unchangedBefore(d->cachedFor)) : 0;
        if (d->cachedDocument != doc)
            d->cachedDocument = doc;
        d->cachedFor = doc ? doc->contentVersion() : 0;
        const auto stale = std::lower_bound(d->positions.begin(), d->positions.end(), kept);
        d->cache.resize(size_t(stale - d->positions.begin()));
        d->positions.erase(stale, d->positions.end());
        d->scanFrom = kept;
        d->scanEnd = kept;
        if (wholeDocument) {
            d->scanEnd = doc->elementOrder().size();
        } else if (int first = doc && !d->base && summarised ? doc->indexOf(*d->root) : -1; first >= 0) {
            d->scanFrom = size_t(first) + 1;
            d->scanEnd = size_t(d->root->lastDescendantIndex) + 1;
        } else {
            collectAll(doc);
            return d->cache;
        }
    }
    // Members kept from before a change may already be more than needed.
    const size_t wanted = needed > d->cache.size() ? needed - d->cache.size() : 0;
    d->scanFrom = doc->matchingElements(d->scanFrom, d->scanEnd, d->filter, d->key, d->cache, wanted, &d->positions);
    return d->cache;
}

void ElementCollection::collectAll(HtmlDocument *doc) const
{
    std::vector<Node *> candidates;
    if (d->base) {
        ElementCollection parent;
        parent.d = d->base;
        candidates = parent.members();
    } else if (d->filter == Filter::Children || d->filter == Filter::Cells) {
        for (auto &c : d->root->children) {
            if (c->isElement())
                candidates.push_back(c.get());
        }
    } else if (d->filter == Filter::Rows) {
        tableRows(*d->root, candidates);
    } else {
        descendants(*d->root, doc, candidates);
    }
    for (Node *n : candidates) {
        if (matches(*n, d->filter, d->key))
            d->cache.push_back(n);
    }
}

int ElementCollection::length() const
{
    return int(members().size());
}

HtmlElement ElementCollection::item(int index) const
{
    if (index < 0)
        return {};
    const auto &m = membersUpTo(size_t(index) + 1);
    if (index >= int(m.size()))
        return {};
    return HtmlElement(m[size_t(index)]);
}

ElementCollection ElementCollection::tags(const QString &tagName) const
{
    ElementCollection result;
    if (!d)
        return result;
    result.d = std::make_shared<Data>();
    result.d->root = d->root;
    result.d->filter = Filter::Tag;
    result.d->key = tagName;
    if (d->filter != Filter::All)
        result.d->base = d;
    return result;
}
