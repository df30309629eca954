/*
 * Edits the node tree between DomPoints. A point is a node with an offset: a character offset in
 * text, or a child slot in an element or document. Callers pass the start point before the end
 * point. Most operations first split nodes at their points (raise, insertionSlot) so that the
 * affected content is whole children. They then list the topmost nodes between the points
 * (containedNodes) and move, wrap or unwrap them. Every tree change goes through DomEdit calls,
 * which the code counts as recorded steps for undo.
 */
#include "platform/web/RangeEdit.h"

#include "platform/web/DomEdit.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlParser.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/RenderedText.h"

#include <algorithm>
#include <functional>

namespace RangeEdit {

namespace {

// Collects a's inclusive ancestors, then returns the first inclusive ancestor of b found in that
// list; null when the two are in different trees.
Node *commonAncestor(Node *a, Node *b)
{
    std::vector<Node *> chain;
    for (Node *n = a; n; n = n->parent)
        chain.push_back(n);
    for (Node *n = b; n; n = n->parent) {
        if (std::find(chain.begin(), chain.end(), n) != chain.end())
            return n;
    }
    return nullptr;
}

// The child of `ancestor` that holds `node`; null when node is the ancestor.
Node *childOn(Node *ancestor, Node *node)
{
    // Also null when node is not beneath ancestor, since the walk runs off the root.
    Node *n = node;
    while (n && n->parent != ancestor)
        n = n->parent;
    return n;
}

NodePtr shallowClone(const Node &n)
{
    // Copies the tag or type, the data and the attributes but no children; callers add the
    // children they want.
    auto copy = n.isElement() ? Node::createElement(n.tag()) : std::make_shared<Node>(n.type);
    if (!n.isElement())
        copy->setData(n.data());
    copy->attributes = n.attributes;
    return copy;
}

bool isTablePart(const Node *n)
{
    // Table parts are never removed when emptied, and such blocks are not joined or split.
    return n->is(u"TD") || n->is(u"TH") || n->is(u"TR") || n->is(u"TABLE") || n->is(u"TBODY") || n->is(u"THEAD")
        || n->is(u"TFOOT") || n->is(u"CAPTION");
}

bool isBlockElement(const Node *n)
{
    return n->isElement() && HtmlTags::isBlock(n->tag());
}

// Inline elements that only carry formatting (RemoveFormat removes them).
bool isFormatting(const Node &n)
{
    static const char16_t *const tags[]
        = {u"B", u"STRONG", u"I", u"EM", u"U", u"S", u"STRIKE", u"SUB", u"SUP", u"FONT", u"TT", u"BIG", u"SMALL"};
    if (!n.isElement())
        return false;
    // A SPAN with an id is kept.
    if (n.is(u"SPAN"))
        return n.attributeValue(u"id").isEmpty();
    return std::any_of(std::begin(tags), std::end(tags), [&](const char16_t *t) { return n.tag() == QStringView(t); });
}

bool isEmptyContent(const Node &n)
{
    // True when the only children are comments and empty text nodes, or there are no children at
    // all; text holding blanks counts as content.
    return std::all_of(n.children.begin(), n.children.end(), [](const NodePtr &c) {
        return c->type == NodeType::Comment || (c->isText() && c->data().isEmpty());
    });
}

std::vector<NodePtr> takeChildren(Node &parent, int from, int to)
{
    // The returned vector holds the nodes, so they outlive their removal and can be inserted
    // elsewhere; the range must lie within the children.
    std::vector<NodePtr> taken(parent.children.begin() + from, parent.children.begin() + to);
    DomEdit::replaceChildren(parent, from, to - from, {});
    return taken;
}

void removeChildren(Node &parent, int from, int to)
{
    // The range is clamped to the children, and an empty range makes no DomEdit call.
    from = std::max(from, 0);
    to = std::min(to, int(parent.children.size()));
    if (to > from)
        DomEdit::replaceChildren(parent, from, to - from, {});
}

// Copies the content of `parent` between s and e, where a null point means the start or the end.
// Children wholly inside are cloned deep. A child on a point's branch is clipped recursively and,
// if it is an element, rebuilt as a shallow copy around its clipped children. Example: in
// <P>ab<B>cd</B>ef</P>, with s at offset 1 in "ab" and e at offset 1 in "cd", the result is "b"
// and <B>c</B>.
std::vector<NodePtr> cloneBetween(const Node &parent, const DomPoint *s, const DomPoint *e)
{
    std::vector<NodePtr> out;
    // For text or a comment, this gives the characters between the offsets, and nothing when that
    // range is empty.
    if (!parent.isElement() && parent.type != NodeType::Document) {
        int a = s ? s->offset : 0;
        int z = e ? e->offset : int(parent.data().size());
        if (z > a) {
            NodePtr piece = shallowClone(parent);
            piece->setData(parent.data().mid(a, z - a));
            out.push_back(piece);
        }
        return out;
    }
    int first = 0;
    const Node *startChild = nullptr;
    if (s) {
        // A point on the parent itself is a slot: the first child in range is the one at that
        // slot, and for the end point the last child in range is the one just before it.
        if (s->node.get() == &parent) {
            first = s->offset;
        } else {
            startChild = childOn(const_cast<Node *>(&parent), s->node.get());
            first = startChild->indexInParent();
        }
    }
    int last = int(parent.children.size()) - 1;
    const Node *endChild = nullptr;
    if (e) {
        if (e->node.get() == &parent) {
            last = e->offset - 1;
        } else {
            endChild = childOn(const_cast<Node *>(&parent), e->node.get());
            last = endChild->indexInParent();
        }
    }
    for (int i = std::max(first, 0); i <= last && i < int(parent.children.size()); ++i) {
        const Node &child = *parent.children[size_t(i)];
        const DomPoint *cs = &child == startChild ? s : nullptr;
        const DomPoint *ce = &child == endChild ? e : nullptr;
        if (!cs && !ce) {
            out.push_back(child.clone());
            continue;
        }
        auto inner = cloneBetween(child, cs, ce);
        if (!child.isElement()) {
            out.insert(out.end(), inner.begin(), inner.end());
            continue;
        }
        NodePtr copy = shallowClone(child);
        // The clipped children are made children of the copy so that their parent links match it.
        for (auto &c : inner)
            c->parent = copy.get();
        copy->children = std::move(inner);
        out.push_back(copy);
    }
    return out;
}

// The nodes wholly between two points, topmost only, in document order.
std::vector<Node *> containedNodes(const DomPoint &s, const DomPoint &e)
{
    // Topmost means a node is listed without its descendants. Example: in <P>ab<B>cd</B>ef</P>,
    // from offset 1 in "ab" to slot 3 of the P, B and "ef" are listed; if the end is at offset 1
    // in "cd" instead, nothing lies wholly inside.
    std::vector<Node *> out;
    auto pushChildren = [&](Node *parent, int from, int to) {
        for (int i = std::max(from, 0); i < to && i < int(parent->children.size()); ++i)
            out.push_back(parent->children[size_t(i)].get());
    };
    Node *sn = s.node.get();
    Node *en = e.node.get();
    if (sn == en) {
        // Within one text node, no whole node lies between the points.
        if (!sn->isText())
            pushChildren(sn, s.offset, e.offset);
        return out;
    }
    Node *ca = commonAncestor(sn, en);
    if (!ca)
        return out;
    Node *startChild = sn == ca ? nullptr : childOn(ca, sn);
    Node *endChild = en == ca ? nullptr : childOn(ca, en);
    if (startChild) {
        if (!sn->isText())
            pushChildren(sn, s.offset, int(sn->children.size()));
        // Walking up from the start node, the later siblings of each ancestor below startChild lie
        // inside the range.
        for (Node *child = sn; child != startChild; child = child->parent)
            pushChildren(child->parent, child->indexInParent() + 1, int(child->parent->children.size()));
    }
    // The children between the two branches at the common ancestor; a point on the ancestor itself
    // gives its own slot.
    pushChildren(ca, startChild ? startChild->indexInParent() + 1 : s.offset,
                 endChild ? endChild->indexInParent() : e.offset);
    if (endChild) {
        // The end side goes top down, taking the siblings before each step on the path to en, so
        // the list stays in document order.
        std::vector<Node *> path;
        for (Node *n = en; n != endChild; n = n->parent)
            path.push_back(n);
        Node *level = endChild;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            pushChildren(level, 0, (*it)->indexInParent());
            level = *it;
        }
        if (!en->isText())
            pushChildren(en, 0, e.offset);
    }
    return out;
}

// Splits text and the elements for which `split` holds at `p`, until the
// point lies between children of an element that is not split. `track`
// (a later point, between children) moves with the nodes inserted before it.
DomPoint raise(DomPoint p, const std::function<bool(const Node &)> &split, DomPoint *track)
{
    // When a node goes into track's parent at or before its slot, the slot moves up by one so that
    // it still names the same gap.
    auto inserted = [&](Node *parent, int index) {
        if (track && track->node.get() == parent && track->offset >= index)
            ++track->offset;
    };
    Node *n = p.node.get();
    if (n->isText() && n->parent) {
        Node *parent = n->parent;
        int index = n->indexInParent();
        // At a text edge nothing is split: the point becomes the slot before or after the text
        // node.
        if (p.offset <= 0) {
            p = {parent->shared_from_this(), index};
        } else if (p.offset >= int(n->data().size())) {
            p = {parent->shared_from_this(), index + 1};
        } else {
            NodePtr tail = Node::createText(n->data().mid(p.offset));
            DomEdit::setCharacterData(*n, n->data().left(p.offset));
            DomEdit::replaceChildren(*parent, index + 1, 0, {tail});
            inserted(parent, index + 1);
            p = {parent->shared_from_this(), index + 1};
        }
    }
    // The loop stops at a null test, at an element that fails the test, or at one with no parent.
    // Example with the test true for B: in <B>ab|cd</B> the text is split first, giving slot 1 of
    // B, and then B becomes <B>ab</B><B>cd</B> with the point at the slot between them.
    while (split && p.node->isElement() && split(*p.node) && p.node->parent) {
        Node *f = p.node.get();
        Node *parent = f->parent;
        int index = f->indexInParent();
        if (p.offset <= 0) {
            p = {parent->shared_from_this(), index};
        } else if (p.offset >= int(f->children.size())) {
            p = {parent->shared_from_this(), index + 1};
        } else {
            // Each step is a recorded change, so undo can take them back one by one.
            std::vector<NodePtr> moved = takeChildren(*f, p.offset, int(f->children.size()));
            // The second half is a shallow copy that carries all of the original's attributes.
            NodePtr copy = shallowClone(*f);
            DomEdit::replaceChildren(*parent, index + 1, 0, {copy});
            inserted(parent, index + 1);
            DomEdit::replaceChildren(*copy, 0, 0, std::move(moved));
            p = {parent->shared_from_this(), index + 1};
        }
    }
    return p;
}

// Where nodes go for a point: the element and the child slot (a text node
// is split there when the point lies inside it).
std::pair<Node *, int> insertionSlot(const DomPoint &at)
{
    // Unlike raise, this splits only a text node, and it returns a slot rather than a point.
    Node *n = at.node.get();
    if (n->isText()) {
        Node *parent = n->parent;
        int index = n->indexInParent();
        if (at.offset <= 0)
            return {parent, index};
        if (at.offset >= int(n->data().size()))
            return {parent, index + 1};
        NodePtr tail = Node::createText(n->data().mid(at.offset));
        DomEdit::setCharacterData(*n, n->data().left(at.offset));
        DomEdit::replaceChildren(*parent, index + 1, 0, {tail});
        return {parent, index + 1};
    }
    // A void element such as IMG or BR takes no children, so nodes go just after it. Otherwise the
    // offset is clamped: 5 in an element with 3 children gives slot 3.
    if (HtmlTags::isVoid(n->tag()) && n->parent)
        return {n->parent, n->indexInParent() + 1};
    return {n, std::clamp(at.offset, 0, int(n->children.size()))};
}

DomPoint insertNodes(Node *parent, int index, std::vector<NodePtr> nodes)
{
    // The point after the inserted nodes: the end of the last node's text when that node is text,
    // otherwise the slot after them.
    if (nodes.empty())
        return {parent->shared_from_this(), index};
    NodePtr last = nodes.back();
    int count = int(nodes.size());
    DomEdit::replaceChildren(*parent, index, 0, std::move(nodes));
    if (last->isText())
        return {last, int(last->data().size())};
    return {parent->shared_from_this(), index + count};
}

void setFontProperty(Node &font, FontProperty property, const QString &value)
{
    // BackColor goes into the style attribute as a normalised colour; the other three become the
    // FONT attributes color, face and size, with the value as given.
    switch (property) {
    case FontProperty::BackColor:
        HtmlElement(&font).style().setBackgroundColor(NormalisedColour(value));
        break;
    case FontProperty::ForeColor:
        DomEdit::setAttribute(font, QStringLiteral("color"), value);
        break;
    case FontProperty::FontName:
        DomEdit::setAttribute(font, QStringLiteral("face"), value);
        break;
    case FontProperty::FontSize:
        DomEdit::setAttribute(font, QStringLiteral("size"), value);
        break;
    }
}

// Blocks are entered rather than wrapped, so each FONT stays inside a block. Example: for adjacent
// siblings [text, B, P, text], the first text and B share one FONT, the P's children are wrapped
// on their own, and the last text gets its own FONT.
void wrapInFont(const std::vector<Node *> &nodes, FontProperty property, const QString &value)
{
    size_t i = 0;
    while (i < nodes.size()) {
        Node *first = nodes[i];
        if (isBlockElement(first)) {
            std::vector<Node *> inner;
            for (auto &c : first->children)
                inner.push_back(c.get());
            wrapInFont(inner, property, value);
            ++i;
            continue;
        }
        // A run of adjacent inline siblings goes into one FONT.
        Node *parent = first->parent;
        int from = first->indexInParent();
        size_t j = i + 1;
        // A run stops at another parent, at a block, or at a gap in the indexes. The indexes are
        // read live, so they reflect earlier wraps in the same parent.
        while (j < nodes.size() && nodes[j]->parent == parent && !isBlockElement(nodes[j])
               && nodes[j]->indexInParent() == from + int(j - i))
            ++j;
        // A run of white-space-only text gets no FONT.
        bool shown = std::any_of(nodes.begin() + long(i), nodes.begin() + long(j),
                                 [](Node *n) { return !n->isText() || !n->data().trimmed().isEmpty(); });
        if (shown) {
            std::vector<NodePtr> run = takeChildren(*parent, from, from + int(j - i));
            NodePtr font = Node::createElement(QStringLiteral("FONT"));
            setFontProperty(*font, property, value);
            // The FONT goes in empty and then receives the run, as two changes.
            DomEdit::replaceChildren(*parent, from, 0, {font});
            DomEdit::replaceChildren(*font, 0, 0, std::move(run));
        }
        i = j;
    }
}

// A shown piece strictly inside one text node (a word marked) goes into a FONT in
// two recorded changes; splitting both ends and wrapping takes seven. The tree
// ends the same: the node keeps the text before, a FONT and a new node follow.
bool wrapInsideText(const DomPoint &start, const DomPoint &end, FontProperty property, const QString &value)
{
    // Applies only to a single text node with both points strictly inside it and the start before
    // the end; any other range returns false and takes the general path.
    Node *n = start.node.get();
    if (start.node != end.node || !n->isText() || !n->parent || start.offset <= 0 || end.offset <= start.offset
        || end.offset >= int(n->data().size()))
        return false;
    QString piece = n->data().mid(start.offset, end.offset - start.offset);
    // A blank piece is left to the general path, which wraps no white-space-only run either.
    if (piece.trimmed().isEmpty())
        return false;
    NodePtr font = Node::createElement(QStringLiteral("FONT"));
    setFontProperty(*font, property, value);
    DomEdit::replaceChildren(*font, 0, 0, {Node::createText(piece)});
    NodePtr tail = Node::createText(n->data().mid(end.offset));
    DomEdit::setCharacterData(*n, n->data().left(start.offset));
    DomEdit::replaceChildren(*n->parent, n->indexInParent() + 1, 0, {font, tail});
    return true;
}

// Removes `n` and then its ancestors below `stop` while they are left empty.
void removeIfEmpty(Node *n, Node *stop)
{
    // Stops at `stop`, at BODY, at a table part, at a non-element, at a node without a parent, or
    // at the first node that still has content.
    while (n && n != stop && n->isElement() && !n->is(u"BODY") && !isTablePart(n) && n->parent && isEmptyContent(*n)) {
        Node *parent = n->parent;
        DomEdit::remove(*n);
        n = parent;
    }
}

} // namespace

Node *blockOf(Node *node)
{
    // The nearest inclusive ancestor that is a block, BODY, or a top-level node (no parent, or a
    // child of the document); a null node gives null.
    for (Node *n = node; n; n = n->parent) {
        if (isBlockElement(n) || n->is(u"BODY") || !n->parent || n->parent->type == NodeType::Document)
            return n;
    }
    return node;
}

std::vector<NodePtr> cloneContents(const DomPoint &start, const DomPoint &end)
{
    // A missing point, or points in different trees, give no nodes.
    if (!start.node || !end.node)
        return {};
    Node *ca = commonAncestor(start.node.get(), end.node.get());
    if (!ca)
        return {};
    return cloneBetween(*ca, &start, &end);
}

QString serialise(const std::vector<NodePtr> &nodes)
{
    // A temporary document holds the nodes so that appendInnerHTML writes them as siblings. Only
    // the vector of pointers is copied, and it is cleared before the holder goes away.
    Node holder(NodeType::Document);
    holder.children = nodes;
    QString out;
    HtmlSerializer::appendInnerHTML(out, holder);
    holder.children.clear();
    return out;
}

void deleteContents(const DomPoint &s, const DomPoint &e, bool tidy, bool joinBlocks)
{
    // Works in three stages. It removes the text or children between the points, then optionally
    // joins the end block's first line onto the start block. With tidy, it finally removes the
    // text nodes left empty and the formatting elements left childless on the paths of both
    // points.
    if (!s.node || !e.node)
        return;
    Node *sn = s.node.get();
    Node *en = e.node.get();
    // Paths for tidying afterwards (held, since nodes may leave the tree).
    std::vector<NodePtr> paths;
    // Within one text or comment node, only characters are removed, and the path up to the block
    // is kept for tidying.
    if (sn == en && !sn->isElement()) {
        if (e.offset > s.offset) {
            QString data = sn->data();
            DomEdit::setCharacterData(*sn, data.remove(s.offset, e.offset - s.offset));
        }
        for (Node *n = sn; n && !isBlockElement(n); n = n->parent)
            paths.push_back(n->shared_from_this());
    } else {
        Node *ca = commonAncestor(sn, en);
        if (!ca)
            return;
        for (Node *n = sn; n && n != ca; n = n->parent)
            paths.push_back(n->shared_from_this());
        for (Node *n = en; n && n != ca; n = n->parent)
            paths.push_back(n->shared_from_this());
        Node *startChild = sn == ca ? nullptr : childOn(ca, sn);
        Node *endChild = en == ca ? nullptr : childOn(ca, en);
        // The start side keeps what lies before the point at each level up to the common
        // ancestor's child; the end side below keeps what lies after its point.
        if (startChild) {
            if (sn->isText())
                DomEdit::setCharacterData(*sn, sn->data().left(s.offset));
            else
                removeChildren(*sn, s.offset, int(sn->children.size()));
            for (Node *child = sn; child != startChild; child = child->parent)
                removeChildren(*child->parent, child->indexInParent() + 1, int(child->parent->children.size()));
        }
        if (endChild) {
            if (en->isText())
                DomEdit::setCharacterData(*en, en->data().mid(e.offset));
            else
                removeChildren(*en, 0, e.offset);
            for (Node *child = en; child != endChild; child = child->parent)
                removeChildren(*child->parent, 0, child->indexInParent());
        }
        // What lies between the two branches at the common ancestor is removed; a point on the
        // ancestor itself gives its own slot.
        int from = startChild ? startChild->indexInParent() + 1 : s.offset;
        int to = endChild ? endChild->indexInParent() : e.offset;
        removeChildren(*ca, from, to);

        // Join the two blocks: the end block's line moves to the start point.
        Node *sb = blockOf(sn);
        Node *eb = blockOf(en);
        // A start block inside the end block takes the rest of its line the same way.
        if (joinBlocks && sb != eb && HtmlTags::isVoid(sb->tag()) && sb->parent) {
            // A rule takes no line: joining it to the next block removes it.
            DomEdit::remove(*sb);
        } else if (joinBlocks && sb != eb && !isTablePart(sb) && !isTablePart(eb) && en->ownerDocument()) {
            // k is where the rest of the end block begins. When the end block is the common
            // ancestor, that is the `from` slot left after the removal; otherwise it is the end
            // block's first child, or the child on en's branch. The line runs up to the first
            // block child. Example: joining <P>ab|</P> with <P>|cd<DIV>x</DIV></P> moves "cd" into
            // the first P and leaves the DIV in the second.
            int k = en == eb ? (eb == ca ? from : 0) : childOn(eb, en)->indexInParent();
            int m = k;
            while (m < int(eb->children.size()) && !isBlockElement(eb->children[size_t(m)].get()))
                ++m;
            std::vector<NodePtr> line = takeChildren(*eb, k, m);
            // The slot just after the start branch in the start block, or the start offset when
            // the start point is in the block itself.
            int at = sn == sb ? s.offset : childOn(sb, sn)->indexInParent() + 1;
            DomEdit::replaceChildren(*sb, at, 0, std::move(line));
            // The end block goes if the move left it empty, along with its emptied ancestors below
            // the common ancestor.
            removeIfEmpty(eb, ca);
            // Whole blocks deleted leave no empty block behind.
            if (tidy && !sb->isInclusiveAncestorOf(eb))
                removeIfEmpty(sb, ca);
        }
    }
    if (!tidy)
        return;
    // The held pointers keep removed nodes alive, and nodes no longer in a document are skipped.
    // Each path runs from the point upward, so a child is removed before its parent is checked.
    // Example: deleting all of "x" in <B>x</B> removes the empty text node and then the B, now
    // childless.
    for (const NodePtr &n : paths) {
        if (!n->parent || !n->ownerDocument())
            continue;
        if ((n->isText() && n->data().isEmpty()) || (isFormatting(*n) && n->children.empty()))
            DomEdit::remove(*n);
    }
}

DomPoint insertText(const DomPoint &at, const QString &text)
{
    if (!at.node || text.isEmpty())
        return at;
    // Text holding CR or LF becomes the nodes that RenderedText::nodesForText builds, inserted at
    // the insertion slot.
    bool multiLine = text.contains(u'\r') || text.contains(u'\n');
    Node *n = at.node.get();
    if (!multiLine) {
        if (n->isText()) {
            // In a text node the offset is clamped and the text goes in place, with the returned
            // point just after it.
            int offset = std::clamp(at.offset, 0, int(n->data().size()));
            QString data = n->data();
            DomEdit::setCharacterData(*n, data.insert(offset, text));
            return {at.node, offset + int(text.size())};
        }
        auto [parent, index] = insertionSlot(at);
        // At an element slot, the text joins a text sibling just before the slot, so no new node
        // is made.
        if (index > 0 && parent->children[size_t(index - 1)]->isText()) {
            Node *before = parent->children[size_t(index - 1)].get();
            DomEdit::setCharacterData(*before, before->data() + text);
            return {before->shared_from_this(), int(before->data().size())};
        }
        return insertNodes(parent, index, {Node::createText(text)});
    }
    auto [parent, index] = insertionSlot(at);
    return insertNodes(parent, index, RenderedText::nodesForText(text));
}

DomPoint insertHtml(const DomPoint &at, const QString &html)
{
    if (!at.node)
        return at;
    auto [parent, index] = insertionSlot(at);
    // Parsed as the content of the slot's parent, or of BODY when that parent is the document. The
    // slot's edges are passed so that white space at a block boundary is dropped. The point after
    // the inserted nodes is returned.
    auto nodes = HtmlParser::parseFragment(html, parent->isElement() ? parent->tag() : QStringLiteral("BODY"),
                                           HtmlParser::edgesAt(*parent, index));
    if (nodes.empty())
        return {parent->shared_from_this(), index};
    int count = int(nodes.size());
    DomEdit::replaceChildren(*parent, index, 0, std::move(nodes));
    return {parent->shared_from_this(), index + count};
}

void removeFormat(const DomPoint &start, const DomPoint &end, const QString &onlyTag)
{
    if (!start.node || !end.node)
        return;
    auto removable = [&](const Node &n) { return onlyTag.isEmpty() ? isFormatting(n) : n.tag() == onlyTag; };
    // The end is raised first, because splits there lie after the start and leave it in place.
    // Splits at the start can insert into the end's parent before its slot, so `track` adjusts e.
    DomPoint e = raise(end, removable, nullptr);
    DomPoint s = raise(start, removable, &e);
    std::vector<NodePtr> found;
    // Every removable node in the range is collected, outer before inner, and each is then
    // replaced by its children. An inner node moved up with its outer node's children is unwrapped
    // under its new parent.
    for (Node *top : containedNodes(s, e)) {
        std::vector<Node *> stack {top};
        while (!stack.empty()) {
            Node *n = stack.back();
            stack.pop_back();
            if (removable(*n))
                found.push_back(n->shared_from_this());
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                stack.push_back(it->get());
        }
    }
    for (const NodePtr &f : found) {
        Node *parent = f->parent;
        if (!parent)
            continue;
        int index = f->indexInParent();
        std::vector<NodePtr> kids = takeChildren(*f, 0, int(f->children.size()));
        DomEdit::replaceChildren(*parent, index, 1, std::move(kids));
    }
}

void applyFont(const DomPoint &start, const DomPoint &end, FontProperty property, const QString &value)
{
    if (!start.node || !end.node)
        return;
    if (wrapInsideText(start, end, property, value))
        return;
    // With no test, raise splits only text nodes, so no element is split.
    DomPoint e = raise(end, nullptr, nullptr);
    DomPoint s = raise(start, nullptr, &e);
    std::vector<Node *> nodes = containedNodes(s, e);
    // A range covering one FONT, or all the children of one FONT, sets the property on that FONT
    // instead of nesting a new one.
    if (nodes.size() == 1 && nodes[0]->is(u"FONT")) {
        setFontProperty(*nodes[0], property, value);
        return;
    }
    if (s.node == e.node && s.node->is(u"FONT") && s.offset == 0 && e.offset == int(s.node->children.size())) {
        setFontProperty(*s.node, property, value);
        return;
    }
    wrapInFont(nodes, property, value);
}

DomPoint insertLineBreak(const DomPoint &at)
{
    if (!at.node)
        return at;
    auto [parent, index] = insertionSlot(at);
    // Returns the slot after the new BR.
    return insertNodes(parent, index, {Node::createElement(QStringLiteral("BR"))});
}

DomPoint splitBlock(const DomPoint &at)
{
    if (!at.node)
        return at;
    Node *block = blockOf(at.node.get());
    // Outside a block, in a table part, or in a block without a parent, a BR is inserted instead.
    if (!isBlockElement(block) || isTablePart(block) || !block->parent)
        return insertLineBreak(at);
    // Every element inside the block is split at the point, so p ends as a child slot of the block
    // itself.
    DomPoint p = raise(
        at, [block](const Node &n) { return &n != block; }, nullptr);
    Node *parent = block->parent;
    int index = block->indexInParent();
    std::vector<NodePtr> moved = takeChildren(*block, p.offset, int(block->children.size()));
    NodePtr second = shallowClone(*block);
    // The new block is a shallow copy without the id, so the id does not appear twice; the point
    // at its start is returned.
    std::erase_if(second->attributes, [](const Attribute &a) { return a.name == u"id"; });
    DomEdit::replaceChildren(*parent, index + 1, 0, {second});
    DomEdit::replaceChildren(*second, 0, 0, std::move(moved));
    return {second, 0};
}

} // namespace RangeEdit
