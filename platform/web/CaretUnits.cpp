/*
 * Maps the shown text of an HTML document to a flat row of caret units and back. Inline content
 * forms blocks of pieces taken from text nodes, BR and replaced elements, with one boundary unit
 * between neighbouring blocks, so block k starts at starts[k]. Every visited node gets a span
 * whose start and end edges place it in the blocks. ensureBuilt builds the map lazily. changed
 * keeps it current: patch re-reads only the block a mutation touches, and otherwise the map is
 * dropped and rebuilt at the next query. Queries turn positions into DOM points and back, and
 * ranges into text, searches, word stops and steps.
 */
#include "platform/web/CaretUnits.h"

#include "platform/web/DomMutation.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/SpareRoom.h"

#include <algorithm>

namespace {

constexpr QChar BreakChar = u'\n';
constexpr QChar ObjectChar = QChar(0xFFFC);

bool isPre(const Node &e)
{
    return e.is(u"PRE") || e.is(u"XMP") || e.is(u"LISTING");
}

bool isBlockElement(const Node &n)
{
    return n.isElement() && HtmlTags::isBlock(n.tag());
}

// An element whose content the walk does not read.
bool isOpaque(const Node &e)
{
    // BR counts here too: the walk reads no child of these elements, so a change inside one
    // changes no unit.
    return HtmlTags::isUnrendered(e.tag()) || HtmlTags::isReplaced(e.tag()) || e.is(u"BR");
}

} // namespace

// One walk with the same run rules as innerText: a blank that starts a line
// is not shown; trailing blanks of a block (and one before a BR) are hidden
// units, left out of the text. A point between two blocks belongs to the earlier block up to the
// first block tag after it, and to the later block after that tag. The walk
// keeps its own stack, so a deeply nested page cannot exhaust the call stack.
//
// A full build reads the root's children into blocks from 0 on. A local
// build reads a stretch of inline children that makes one block (`local`):
// it gives up at the first block element it meets.
class CaretUnits::Builder
{
public:
    // `firstBlock` and `startPosition` place what is built in the full map: a local build numbers
    // its block k and starts it at starts[k].
    Builder(int firstBlock, int startPosition, Node *box, bool local)
        : pos(startPosition)
        , firstBlock(firstBlock)
        , box(box)
        , local(local)
    {
    }

    // Reads children [from, to) of `parent`, with `pre` preformatted elements around them.
    void walkChildren(Node &parent, size_t from, size_t to, int pre)
    {
        // Each frame is an element whose children are being read; `next` is the child to read
        // next, and its span is ended when the frame pops.
        std::vector<Frame> stack;
        stack.push_back({&parent, from, to, pre, -1, false, 0});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next >= top.end) {
                Frame done = top;
                stack.pop_back();
                if (done.span >= 0)
                    leave(done);
                continue;
            }
            Node &n = *top.node->children[top.next++];
            // Every child gets a span, even a comment or an unrendered element, whose start and
            // end then note the same place.
            int si = newSpan(n);
            note(si, Start);
            if (n.isText()) {
                appendText(n, si, top.pre > 0);
            } else if (!n.isElement() || HtmlTags::isUnrendered(n.tag())) {
            } else if (n.is(u"BR")) {
                // Outside preformatted text, one blank right before a BR is hidden.
                if (top.pre == 0)
                    hideTrailingBlanks(1);
                addObject(n, si, PieceKind::LineBreak);
            } else if (HtmlTags::isReplaced(n.tag())) {
                addObject(n, si, PieceKind::Object);
            } else {
                bool block = HtmlTags::isBlock(n.tag());
                if (block) {
                    // A local build may make only one block, so it stops at once and leaves the
                    // rest of its stack unread; patch sees `metBlock` and gives up.
                    if (local) {
                        metBlock = true;
                        return;
                    }
                    // A block element ends the run before it, and its content opens a new run.
                    closeRun();
                    blockTagPassed();
                    blockStack.push_back(&n);
                }
                // `pre` counts nested preformatted elements, so leaving an inner PRE keeps text
                // preformatted inside an outer one.
                int pre = top.pre + (isPre(n) ? 1 : 0);
                // Records how many blocks existed before this element, so leave can tell whether
                // its content made one.
                stack.push_back({&n, 0, n.children.size(), pre, si, block, blocks.size()});
                continue;
            }
            note(si, End);
        }
    }

    // Takes the blocks of the last build, to fill again: a rebuild after a
    // small change then allocates next to nothing.
    void reuse(std::vector<Block> &&old, size_t spanCount)
    {
        recycled = std::move(old);
        blocks.reserve(recycled.size());
        starts.reserve(recycled.size());
        spans.reserve(spanCount);
        spanNodes.reserve(spanCount);
    }

    // A span for the root, over everything.
    int rootSpan(const Node &root) { return newSpan(root); }
    // The last run is closed first, so the root's end edge lands at its end.
    void finish(int rootSpan = -1)
    {
        closeRun();
        if (rootSpan >= 0)
            note(rootSpan, End);
    }

    // starts[i] is the position where blocks[i] begins; `pos` is the running unit count, which
    // becomes the total after a full build.
    std::vector<int> starts;
    std::vector<Block> blocks;
    std::vector<Span> spans;
    std::vector<const Node *> spanNodes; // the node of each span
    bool metBlock = false;
    int pos;

private:
    enum EdgeKind { Start, End };
    struct Entry
    {
        int span;
        EdgeKind edge;
    };
    struct Frame
    {
        Node *node;
        size_t next;
        size_t end;
        int pre;
        int span; // -1 for the parent the walk starts in
        bool block;
        size_t blocksBefore;
    };

    Edge &edgeOf(const Entry &e)
    {
        Span &s = spans[size_t(e.span)];
        return e.edge == Start ? s.start : s.end;
    }

    // The last block opened, numbered in the full map: firstBlock 5 with one block built gives 5.
    int currentBlock() const { return firstBlock + int(blocks.size()) - 1; }

    int newSpan(const Node &n)
    {
        int si = int(spans.size());
        Span s;
        // Every edge starts at the first block's start until note places it.
        s.start = s.end = {firstBlock, 0};
        spans.push_back(s);
        spanNodes.push_back(&n);
        return si;
    }

    void leave(const Frame &done)
    {
        if (!done.block) {
            note(done.span, End);
            return;
        }
        closeRun();
        blockStack.pop_back();
        // A block element whose content made no block still gets an empty block of length 0 of its
        // own, pointed at by the element at offset 0, so the caret can stand in an empty
        // paragraph.
        if (blocks.size() == done.blocksBefore) {
            openRun(done.node);
            blocks.back().emptyPoint = {done.node->shared_from_this(), 0};
            closeRun();
        }
        note(done.span, End);
        blockTagPassed();
    }

    // Inside an open run an edge takes the run's current offset. Between runs it takes the last
    // block's end, or the first block's start when no block exists yet.
    void note(int span, EdgeKind edge)
    {
        Entry entry {span, edge};
        Edge &e = edgeOf(entry);
        if (runOpen) {
            e = {currentBlock(), pos - starts.back()};
            runEntries.push_back(entry);
            return;
        }
        e = blocks.empty() ? Edge {firstBlock, 0} : Edge {currentBlock(), RunEnd};
        // An edge noted after a block tag that follows a closed run is kept in afterTag, so
        // openRun can move it to the start of the next block.
        if (pendingBoundary && tagSinceClose)
            afterTag.push_back(entry);
    }

    // A tag counts only between runs, that is, after one closed and before the next opens.
    void blockTagPassed() { tagSinceClose = pendingBoundary; }

    void openRun(Node *emptyBlock = nullptr)
    {
        if (runOpen)
            return;
        // The pending boundary becomes one unit before the new block, and edges kept since the
        // block tag move to offset 0 of the block about to be pushed.
        if (pendingBoundary) {
            ++pos;
            pendingBoundary = false;
            for (const Entry &e : afterTag)
                edgeOf(e) = {firstBlock + int(blocks.size()), 0};
            afterTag.clear();
        }
        Block b;
        // A block of the previous build at the same index gives its storage to this one.
        if (blocks.size() < recycled.size())
            b = std::move(recycled[blocks.size()]);
        b.len = 0;
        // The block belongs to the element passed for an empty block, else the innermost open
        // block element, else `box`.
        b.element = emptyBlock ? emptyBlock : (blockStack.empty() ? box : blockStack.back());
        b.emptyPoint = {};
        b.folded.resize(0);
        blocks.push_back(std::move(b));
        starts.push_back(pos);
        runOpen = true;
        lastChar = QChar();
        runEntries.clear();
        pieceSpans.clear();
        runPieces.clear();
    }

    void closeRun()
    {
        if (!runOpen)
            return;
        hideTrailingBlanks(-1);
        Block &b = blocks.back();
        b.len = pos - starts.back();
        // Copied into the block's own (or its reused) room, never sharing the run's.
        b.pieces.assign(runPieces.begin(), runPieces.end());
        fillFlat(b);
        // An edge at the run's end stays there when the run changes length.
        for (const Entry &entry : runEntries) {
            Edge &e = edgeOf(entry);
            if (e.offset == b.len)
                e.offset = RunEnd;
        }
        // A block with pieces begins where its first piece begins; without pieces, at its
        // element's offset 0.
        if (b.emptyPoint.isNull()) {
            if (!b.pieces.empty())
                b.emptyPoint = pointOfPieceStart(b.pieces.front());
            else
                b.emptyPoint = {b.element->shared_from_this(), 0};
        }
        runOpen = false;
        // The next run opened counts a boundary unit first, and no block tag has passed it yet.
        pendingBoundary = true;
        tagSinceClose = false;
        runEntries.clear();
    }

    // The block's units as one string. A block that is one whole text node
    // shares the node's text: a book of long paragraphs is not copied again.
    void fillFlat(Block &b) const
    {
        if (runPieces.size() == 1) {
            const Piece &only = runPieces.front();
            if (only.isText() && only.from == 0 && only.to == only.node->data().size()) {
                b.flat = only.node->data();
                return;
            }
        }
        // A detached string from a reused block is resized in place; a shared one, such as a
        // node's own text kept before, is replaced so that writing into it never changes the node.
        if (b.flat.isDetached())
            b.flat.resize(b.len);
        else
            b.flat = QString(b.len, Qt::Uninitialized);
        QChar *out = b.flat.data();
        for (const Piece &p : runPieces) {
            if (p.isText())
                out = std::copy_n(p.node->data().constData() + p.from, p.to - p.from, out);
            else
                *out++ = p.kind == PieceKind::Object ? ObjectChar : BreakChar;
        }
    }

    DomPoint pointOfPieceStart(const Piece &p) const
    {
        if (p.kind != PieceKind::LineBreak && p.kind != PieceKind::Object)
            return {p.node->shared_from_this(), p.from};
        // A BR or object has no offsets of its own, so it is pointed at from its parent, just
        // before it.
        return {p.node->parent->shared_from_this(), p.node->indexInParent()};
    }

    // Hides up to `limit` blanks (-1: all) at the end of the open run:
    // innerText leaves them out, yet each stays a unit, so the caret can stand
    // after a blank just typed at a line's end and Backspace takes only it.
    void hideTrailingBlanks(int limit)
    {
        if (!runOpen)
            return;
        int hidden = 0;
        // The walk goes back from the last piece, stops at the first piece that is not plain
        // characters, and stops once `limit` blanks are hidden.
        for (size_t i = runPieces.size(); i-- > 0 && (limit < 0 || hidden < limit);) {
            Piece &p = runPieces[i];
            if (p.kind != PieceKind::Chars)
                break;
            int blanks = 0;
            // A piece "ab  " with no limit gives 2 blanks: it becomes "ab" followed by a hidden
            // piece of 2 blanks. With limit 1 only the last blank is hidden.
            while (p.to - blanks > p.from && p.node->data().at(p.to - blanks - 1) == u' '
                   && (limit < 0 || hidden + blanks < limit))
                ++blanks;
            hidden += blanks;
            if (blanks == p.to - p.from) {
                // A piece made only of blanks turns hidden as a whole, and the walk goes on to the
                // piece before it.
                p.kind = PieceKind::HiddenBlanks;
                continue;
            }
            if (blanks > 0)
                splitHiddenTail(i, blanks);
            break;
        }
    }

    // Makes the last `blanks` units of piece `i` a hidden piece of their own, right after it.
    void splitHiddenTail(size_t i, int blanks)
    {
        Piece &p = runPieces[i];
        // The tail's offset in the run is the piece's end less the blanks: a piece at 10 with 5
        // units and 2 blanks gives a tail at 13.
        Piece tail {p.node, PieceKind::HiddenBlanks, p.to - blanks, p.to, p.offset + p.units() - blanks};
        p.to -= blanks;
        int span = pieceSpans[i];
        // The tail belongs to the same span as the piece it came from, which thus holds one piece
        // more.
        runPieces.insert(runPieces.begin() + std::ptrdiff_t(i) + 1, tail);
        pieceSpans.insert(pieceSpans.begin() + std::ptrdiff_t(i) + 1, span);
        ++spans[size_t(span)].pieceCount;
        // Spans that start after the new piece start one piece later.
        for (size_t j = i + 2; j < runPieces.size(); ++j) {
            Span &later = spans[size_t(pieceSpans[j])];
            if (later.firstPiece == int(j) - 1)
                later.firstPiece = int(j);
        }
    }

    void pushPiece(Node &n, int span, PieceKind kind, int from, int to)
    {
        Span &s = spans[size_t(span)];
        // A span's first piece fixes its block and the index of that piece in the run.
        if (s.firstPiece < 0) {
            s.block = currentBlock();
            s.firstPiece = int(runPieces.size());
        }
        ++s.pieceCount;
        // Piece offsets count from the start of the run, not from the start of the document.
        Piece p {&n, kind, from, to, pos - starts.back()};
        pos += p.units();
        runPieces.push_back(p);
        pieceSpans.push_back(span);
    }

    void addPiece(Node &n, int span, PieceKind kind, int from, int to)
    {
        // Empty character pieces are skipped, such as a lone " " whose leading blank was dropped,
        // leaving [1, 1).
        if (kind == PieceKind::Chars && to <= from)
            return;
        // The last character is remembered, so a leading blank of the next text node can be
        // dropped after it.
        lastChar = kind == PieceKind::Chars ? n.data().at(to - 1) : BreakChar;
        pushPiece(n, span, kind, from, to);
    }

    void addObject(Node &n, int span, PieceKind kind)
    {
        openRun();
        if (kind == PieceKind::LineBreak)
            lastChar = BreakChar;
        pushPiece(n, span, kind, 0, 0);
    }

    void appendText(Node &n, int span, bool pre)
    {
        const QString &data = n.data();
        if (data.isEmpty())
            return;
        openRun();
        if (pre) {
            int from = 0;
            for (int i = 0; i < data.size(); ++i) {
                if (data[i] != u'\r' && data[i] != u'\n')
                    continue;
                addPiece(n, span, PieceKind::Chars, from, i);
                // In preformatted text "\r\n", "\r" or "\n" each becomes one PreBreak piece:
                // "a\r\nb" gives a [0, 1), a break [1, 3) and b [3, 4).
                int breakEnd = (data[i] == u'\r' && i + 1 < data.size() && data[i + 1] == u'\n') ? i + 2 : i + 1;
                addPiece(n, span, PieceKind::PreBreak, i, breakEnd);
                i = breakEnd - 1;
                from = breakEnd;
            }
            addPiece(n, span, PieceKind::Chars, from, int(data.size()));
            return;
        }
        int from = 0;
        // Only the node's first character is checked: a blank there is dropped when the run has no
        // character yet, or when the last one was a blank or a break.
        if (data[0] == u' ' && (lastChar.isNull() || lastChar == u' ' || lastChar == BreakChar))
            from = 1;
        addPiece(n, span, PieceKind::Chars, from, int(data.size()));
    }

    const int firstBlock;
    Node *const box;
    const bool local;
    // The block elements the walk is inside, innermost last; openRun gives a new block to the top
    // one.
    std::vector<Node *> blockStack;
    bool runOpen = false;
    // Set when a run closes: the next run opened must count one boundary unit first.
    bool pendingBoundary = false;
    bool tagSinceClose = false; // a block tag came after the last run closed
    QChar lastChar;
    // runEntries are edges noted inside the open run; afterTag holds edges noted between runs
    // after a block tag.
    std::vector<Entry> runEntries;
    std::vector<Entry> afterTag;
    // The open run's pieces and units, and the span of each piece.
    std::vector<Block> recycled;
    std::vector<Piece> runPieces;
    std::vector<int> pieceSpans;
};

CaretUnits::CaretUnits(HtmlDocument &document)
    : doc(document)
{
}

Node *CaretUnits::rootNode()
{
    // The root is the body, else the document element, else the document node itself.
    if (Node *body = doc.body().node())
        return body;
    if (Node *html = doc.documentElement().node())
        return html;
    return &doc.documentNode();
}

void CaretUnits::ensureBuilt()
{
    if (built)
        return;
    Node *root = rootNode();
    Builder builder(0, 0, root, false);
    // The old blocks go to the builder for reuse, and the old span count sizes its reserves.
    builder.reuse(std::move(blocks), spans.size());
    int rootSpan = builder.rootSpan(*root);
    builder.walkChildren(*root, 0, root->children.size(), isPre(*root) ? 1 : 0);
    builder.finish(rootSpan);
    // Tens of MB for a page of a million nodes; a rebuild reserves what this
    // build held, so it has no spare.
    dropSpareRoom(builder.blocks);
    dropSpareRoom(builder.spans);
    dropSpareRoom(builder.spanNodes);
    dropSpareRoom(builder.starts);
    starts.assign(std::move(builder.starts));
    blocks = std::move(builder.blocks);
    spans = std::move(builder.spans);
    // Free slots and the node-to-span hash belong to the old spans, so they are dropped; the hash
    // is built again only when needed.
    freeSpans.clear();
    spanOf.clear();
    spanIndexBuilt = false;
    spanScans = 0;
    builtSpanNodes = std::move(builder.spanNodes);
    total = builder.pos;
    // Kept so that patch can tell when the root has changed since the build.
    builtRoot = root;
    built = true;
}

void CaretUnits::ensureSpanIndex()
{
    if (spanIndexBuilt)
        return;
    spanOf.reserve(qsizetype(builtSpanNodes.size()));
    for (size_t i = 0; i < builtSpanNodes.size(); ++i)
        spanOf.insert(builtSpanNodes[i], int(i));
    spanIndexBuilt = true;
}

int CaretUnits::spanIndexOf(const Node *node)
{
    constexpr int ScansBeforeHashing = 8;
    // After each build the first 8 lookups scan the node list; the 9th builds the hash. A few
    // lookups after a rebuild thus cost no hash of a million nodes.
    if (!spanIndexBuilt && ++spanScans <= ScansBeforeHashing) {
        const auto found = std::find(builtSpanNodes.cbegin(), builtSpanNodes.cend(), node);
        return found == builtSpanNodes.cend() ? -1 : int(found - builtSpanNodes.cbegin());
    }
    ensureSpanIndex();
    return spanOf.value(node, -1);
}

void CaretUnits::changed(const MutationRecord &record)
{
    // Attribute changes add or remove no unit.
    if (!built || record.kind == MutationRecord::Kind::Attribute)
        return;
    // A load, or a change that patch cannot place, marks the map for a full rebuild at the next
    // query.
    if (record.kind == MutationRecord::Kind::DocumentLoaded || !patch(record))
        built = false;
}

// Re-reads the stretch of inline content around a change: the children of
// the nearest block (or the root) between the block children on either side.
// That stretch makes exactly one block when it holds a unit, so when it did
// before and does after, only that block and the later blocks' starts change.
// False when the change reaches further; the map must then be built again.
bool CaretUnits::patch(const MutationRecord &r)
{
    Node *target = r.target.get();
    // A new root, such as a body that has just appeared, needs a full build.
    if (!target || rootNode() != builtRoot)
        return false;
    if (r.kind == MutationRecord::Kind::CharacterData && !target->isText())
        return true; // a comment
    Node *box = nullptr;
    Node *child = r.kind == MutationRecord::Kind::CharacterData ? target : nullptr;
    int pre = 0;
    // Walks up from the change: `box` becomes the nearest block ancestor, `child` its child that
    // holds the change, and `pre` counts preformatted ancestors above the box. A change under an
    // opaque element, or outside the tree, changes nothing shown.
    for (Node *n = r.kind == MutationRecord::Kind::CharacterData ? target->parent : target; n != builtRoot;
         n = n->parent) {
        if (!n)
            return true; // outside the root: nothing shown changed
        if (n->isElement() && isOpaque(*n))
            return true;
        if (box)
            pre += isPre(*n) ? 1 : 0;
        else if (isBlockElement(*n))
            box = n;
        else
            child = n;
    }
    if (!box)
        box = builtRoot;
    // The root and the box add to `pre` as they did in the full walk.
    pre += isPre(*builtRoot) ? 1 : 0;
    if (box != builtRoot && isPre(*box))
        ++pre;

    // The stretch of the box's children around the change.
    const std::vector<NodePtr> &kids = box->children;
    // Without a child the box itself gained children: r.index 3 with 2 added gives the stretch [3,
    // 5).
    size_t first = child ? size_t(child->indexInParent()) : size_t(r.index);
    size_t last = child ? first + 1 : first + r.added.size();
    // Widens the stretch over its inline neighbours up to the next block child on each side, or
    // the box's edge.
    while (first > 0 && !isBlockElement(*kids[first - 1]))
        --first;
    while (last < kids.size() && !isBlockElement(*kids[last]))
        ++last;

    // Its block in the map, found from a node that was there before the change.
    const Node *known = child;
    for (size_t i = 0; !known && i < r.removed.size(); ++i)
        known = r.removed[i].get();
    for (size_t i = first; !known && i < last; ++i) {
        if (i < size_t(r.index) || i >= size_t(r.index) + r.added.size())
            known = kids[i].get();
    }
    const int knownSpan = known ? spanIndexOf(known) : -1;
    if (knownSpan < 0)
        return false;
    int k = spans[size_t(knownSpan)].start.block;
    // The known node's block must be a non-empty block of this same box; otherwise patch gives up.
    if (k >= int(blocks.size()) || blocks[size_t(k)].element != box || blocks[size_t(k)].len == 0)
        return false;

    // The local build starts at block k's current start, so its one block takes k's place.
    Builder builder(k, starts[size_t(k)], box, true);
    builder.walkChildren(*box, first, last, pre);
    builder.finish();
    // The stretch must make exactly one block with units and meet no block element; anything else
    // reaches past block k.
    if (builder.metBlock || builder.blocks.size() != 1 || builder.blocks.front().len == 0)
        return false;

    // What left the tree leaves the map; a block among it ends more than one block.
    ensureSpanIndex();
    std::vector<const Node *> gone;
    for (const NodePtr &n : r.removed)
        gone.push_back(n.get());
    // Frees the spans of every removed node and its descendants; the children of opaque elements
    // had no spans, so they are not visited.
    while (!gone.empty()) {
        const Node *n = gone.back();
        gone.pop_back();
        if (isBlockElement(*n))
            return false;
        auto slot = spanOf.constFind(n);
        if (slot != spanOf.constEnd()) {
            freeSpans.push_back(*slot);
            spanOf.erase(slot);
        }
        if (n->isElement() && isOpaque(*n))
            continue;
        for (const NodePtr &c : n->children)
            gone.push_back(c.get());
    }

    // Block k was 10 units and is now 13: every later start and the total grow by 3.
    int delta = builder.blocks.front().len - blocks[size_t(k)].len;
    blocks[size_t(k)] = std::move(builder.blocks.front());
    starts.shiftAfter(size_t(k), delta);
    total += delta;
    // Freed slots are reused first; only when there are none do the spans grow.
    auto newSlot = [this] {
        if (freeSpans.empty()) {
            spans.emplace_back();
            return int(spans.size()) - 1;
        }
        int slot = freeSpans.back();
        freeSpans.pop_back();
        return slot;
    };
    // Each span of the local build replaces its node's old span, or takes a new slot for a node
    // just added.
    for (size_t i = 0; i < builder.spans.size(); ++i) {
        auto slot = spanOf.find(builder.spanNodes[i]);
        if (slot == spanOf.end())
            slot = spanOf.insert(builder.spanNodes[i], newSlot());
        spans[size_t(*slot)] = builder.spans[i];
    }
    return true;
}

int CaretUnits::length()
{
    ensureBuilt();
    return total;
}

int CaretUnits::at(const Edge &e) const
{
    if (blocks.empty())
        return 0;
    // A RunEnd edge reads the block's current length, so it follows patches: starts[2] = 40 with
    // length 7 gives 47.
    return starts[size_t(e.block)] + (e.offset == RunEnd ? blocks[size_t(e.block)].len : e.offset);
}

int CaretUnits::spanStartOf(const Node *node)
{
    // A node with no span takes the start of its nearest ancestor that has one, or 0.
    for (const Node *n = node; n; n = n->parent) {
        if (const int span = spanIndexOf(n); span >= 0)
            return at(spans[size_t(span)].start);
    }
    return 0;
}

int CaretUnits::positionOf(const DomPoint &point)
{
    ensureBuilt();
    if (!point.node)
        return 0;
    const Node *n = point.node.get();
    const int span = spanIndexOf(n);
    if (span < 0)
        return spanStartOf(n);
    const Span &s = spans[size_t(span)];
    if (n->isText()) {
        if (s.pieceCount == 0)
            return point.offset <= 0 ? at(s.start) : at(s.end);
        const Block &b = blocks[size_t(s.block)];
        int base = starts[size_t(s.block)];
        int result = at(s.start);
        // A Chars piece from 1 to 5 at offset 0 of a block starting at 20 maps text offset 0 to 20
        // and offset 3 to 20 + 3 - 1 = 22.
        for (int i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i) {
            const Piece &p = b.pieces[size_t(i)];
            int pos = base + p.offset;
            // A text offset before a piece's start, that is, in characters dropped between pieces,
            // goes to the end of the previous piece.
            if (point.offset <= p.from)
                return i == s.firstPiece ? pos : result;
            // An offset inside a non-text piece, such as within a PreBreak's "\r\n", maps to that
            // piece's position.
            if (point.offset < p.to)
                return p.isText() ? pos + point.offset - p.from : pos;
            result = pos + p.units();
        }
        // Past all the pieces, the node's own end maps to the span's end; an earlier offset maps
        // to the end of the last piece.
        return point.offset >= int(n->data().size()) ? at(s.end) : result;
    }
    // An element offset stands before that child: it takes the child's start, or the element's
    // start when the child has no span. An offset at or past the last child takes the element's
    // end.
    if (point.offset < int(n->children.size())) {
        const Node *child = n->children[size_t(std::max(0, point.offset))].get();
        const int childSpan = spanIndexOf(child);
        return childSpan < 0 ? at(s.start) : at(spans[size_t(childSpan)].start);
    }
    return at(s.end);
}

int CaretUnits::blockIndexAt(int position) const
{
    // Scans and moves look near the last block they looked at.
    size_t h = size_t(hint);
    // The cached block is used when `position` lies within its range; otherwise a binary search
    // runs and its result becomes the new hint.
    if (h < starts.size() && starts[h] <= position && (h + 1 == starts.size() || position < starts[h + 1]))
        return hint;
    hint = int(starts.blockAt(position));
    return hint;
}

void CaretUnits::BlockStarts::assign(std::vector<int> values)
{
    raw = std::move(values);
    // After assign no shift is pending.
    from = raw.size();
    by = 0;
}

void CaretUnits::BlockStarts::shiftAfter(size_t block, int delta)
{
    // Entries from `from` on are stored `by` below their real values. Starts {0,5,9,14} shifted
    // after block 0 by +2 keep their raw values with from 1 and by 2. A later shift after block 2
    // by -1 first applies 2 to entries 1 and 2, giving {0,7,11,14} with from 3 and by 1.
    size_t first = block + 1;
    if (delta == 0 || first >= raw.size())
        return;
    if (by == 0)
        from = first;
    if (first >= from) {
        for (size_t i = from; i < first; ++i)
            raw[i] += by;
        from = first;
    } else {
        // Entries between the new `first` and `from` take `delta` now; the rest take it through
        // `by`.
        for (size_t i = first; i < from; ++i)
            raw[i] += delta;
    }
    by += delta;
}

size_t CaretUnits::BlockStarts::blockAt(int position) const
{
    // Each side of `from` is sorted on its own.
    auto split = raw.begin() + std::ptrdiff_t(from);
    // With {0,7,11,14}, from 3 and by 1: position 15 reaches 14 + 1 and searches the upper part
    // for 14, giving block 3. Position 12 searches {0,7,11} and gives block 2.
    auto it = from < raw.size() && position >= raw[from] + by ? std::upper_bound(split, raw.end(), position - by)
                                                              : std::upper_bound(raw.begin(), split, position);
    // A position before the first start falls in block 0.
    return it == raw.begin() ? 0 : size_t(it - raw.begin()) - 1;
}

int CaretUnits::pieceIndexAt(const Block &block, int offset) const
{
    auto it = std::upper_bound(block.pieces.begin(), block.pieces.end(), offset,
                               [](int o, const Piece &piece) { return o < piece.offset; });
    // Gives the last piece whose offset is at or before `offset`.
    return int(it - block.pieces.begin()) - 1;
}

DomPoint CaretUnits::pointBefore(const Piece &p, int offset) const
{
    // A text unit at offset o stands at node offset p.from + o - p.offset; the point after it is
    // one further.
    if (p.isText())
        return {p.node->shared_from_this(), p.from + offset - p.offset};
    if (p.kind == PieceKind::PreBreak)
        return {p.node->shared_from_this(), p.from};
    return {p.node->parent->shared_from_this(), p.node->indexInParent()};
}

DomPoint CaretUnits::pointAfter(const Piece &p, int offset) const
{
    if (p.isText())
        return {p.node->shared_from_this(), p.from + offset - p.offset + 1};
    // After a PreBreak means after its whole "\r\n", at `to`.
    if (p.kind == PieceKind::PreBreak)
        return {p.node->shared_from_this(), p.to};
    return {p.node->parent->shared_from_this(), p.node->indexInParent() + 1};
}

DomPoint CaretUnits::startPointAt(int position)
{
    ensureBuilt();
    if (blocks.empty())
        return {doc.body().nodePtr() ? doc.body().nodePtr() : doc.documentNode().shared_from_this(), 0};
    position = std::clamp(position, 0, total);
    int bi = blockIndexAt(position);
    const Block &b = blocks[size_t(bi)];
    int offset = position - starts[size_t(bi)];
    if (b.len == 0)
        return b.emptyPoint;
    // A boundary unit has offset == len in its earlier block, so it maps to the point after that
    // block's last piece.
    if (offset < b.len)
        return pointBefore(b.pieces[size_t(pieceIndexAt(b, offset))], offset);
    return pointAfter(b.pieces.back(), offset - 1);
}

DomPoint CaretUnits::endPointAt(int position)
{
    ensureBuilt();
    if (blocks.empty())
        return startPointAt(position);
    position = std::clamp(position, 0, total);
    int bi = blockIndexAt(position);
    const Block &b = blocks[size_t(bi)];
    int offset = position - starts[size_t(bi)];
    if (b.len == 0)
        return b.emptyPoint;
    // endPointAt looks at the unit before the position, so a position between two pieces lands at
    // the end of the earlier one.
    if (offset == 0)
        return pointBefore(b.pieces.front(), 0);
    return pointAfter(b.pieces[size_t(pieceIndexAt(b, offset - 1))], offset - 1);
}

QString CaretUnits::text(int from, int to)
{
    ensureBuilt();
    from = std::clamp(from, 0, total);
    to = std::clamp(to, 0, total);
    QString out;
    if (from >= to || blocks.empty())
        return out;
    for (int bi = blockIndexAt(from); bi < int(blocks.size()); ++bi) {
        const Block &b = blocks[size_t(bi)];
        int start = starts[size_t(bi)];
        // The boundary unit before a block sits at start - 1, so it lies in the range whenever
        // start > from and start <= to.
        if (start > to)
            break;
        if (start > from)
            out.append(u"\r\n"); // the boundary unit before this block
        int lo = std::max(from, start) - start;
        int hi = std::min(to, start + b.len) - start;
        if (lo >= hi)
            continue;
        for (size_t pi = size_t(pieceIndexAt(b, lo)); pi < b.pieces.size(); ++pi) {
            const Piece &p = b.pieces[pi];
            if (p.offset >= hi)
                break;
            switch (p.kind) {
            case PieceKind::Chars: {
                // `a` and `z` turn the range clipped to this piece into offsets in the node's
                // text.
                int a = std::max(lo, p.offset) - p.offset + p.from;
                int z = std::min(hi, p.offset + p.units()) - p.offset + p.from;
                out.append(QStringView(p.node->data()).mid(a, z - a));
                break;
            }
            case PieceKind::PreBreak:
            case PieceKind::LineBreak:
                out.append(u"\r\n");
                break;
            case PieceKind::HiddenBlanks:
            case PieceKind::Object:
                // Hidden blanks and objects are units with no text in the copy.
                break;
            }
        }
    }
    return out;
}

QChar CaretUnits::unitAt(int index)
{
    ensureBuilt();
    if (index < 0 || index >= total)
        return {};
    int bi = blockIndexAt(index);
    int offset = index - starts[size_t(bi)];
    const Block &b = blocks[size_t(bi)];
    // An offset equal to the block's length is the boundary after it, which reads as '\n'.
    return offset < b.len ? b.flat[offset] : BreakChar;
}

QString CaretUnits::flatText()
{
    ensureBuilt();
    QString out;
    out.reserve(total);
    for (size_t bi = 0; bi < blocks.size(); ++bi) {
        // Blocks joined by '\n' give one unit per boundary, so the result is `total` long and its
        // indices are positions.
        if (bi > 0)
            out.append(BreakChar);
        out.append(blocks[bi].flat);
    }
    return out;
}

const QString &CaretUnits::searchText(Block &block, bool matchCase)
{
    if (matchCase)
        return block.flat;
    // The folded copy is kept with the block and made again when its length differs from flat's,
    // as it does after openRun empties it.
    if (block.folded.size() != block.flat.size()) {
        block.folded = block.flat;
        for (QChar &c : block.folded)
            c = c.toCaseFolded();
    }
    return block.folded;
}

namespace {

QString foldedNeedle(const QString &needle, bool matchCase)
{
    QString out = needle;
    if (!matchCase) {
        for (QChar &c : out)
            c = c.toCaseFolded();
    }
    return out;
}

} // namespace

int CaretUnits::indexOf(const QString &needle, int from, bool matchCase)
{
    ensureBuilt();
    if (needle.isEmpty() || blocks.empty())
        return -1;
    const QString pattern = foldedNeedle(needle, matchCase);
    // Each block is searched on its own, so a match never crosses a block boundary.
    for (int bi = blockIndexAt(std::clamp(from, 0, total)); bi < int(blocks.size()); ++bi) {
        int start = starts[size_t(bi)];
        // For later blocks, from - start is negative and the search starts at their beginning.
        qsizetype at = searchText(blocks[size_t(bi)], matchCase).indexOf(pattern, std::max(0, from - start));
        if (at >= 0)
            return start + int(at);
    }
    return -1;
}

int CaretUnits::lastIndexOf(const QString &needle, int from, bool matchCase)
{
    ensureBuilt();
    if (needle.isEmpty() || blocks.empty() || from < 0)
        return -1;
    const QString pattern = foldedNeedle(needle, matchCase);
    for (int bi = blockIndexAt(std::min(from, total)); bi >= 0; --bi) {
        int start = starts[size_t(bi)];
        const QString &hay = searchText(blocks[size_t(bi)], matchCase);
        // The last start where the pattern fits and does not begin after `from`: from 50, start
        // 40, a 20-unit block and a 5-unit pattern give min(10, 15) = 10.
        int last = std::min(from - start, int(hay.size()) - int(pattern.size()));
        if (last < 0)
            continue;
        qsizetype at = hay.lastIndexOf(pattern, last);
        if (at >= 0)
            return start + int(at);
    }
    return -1;
}

bool CaretUnits::isBreakUnit(int index)
{
    ensureBuilt();
    if (index < 0 || index >= total)
        return false;
    int bi = blockIndexAt(index);
    const Block &b = blocks[size_t(bi)];
    int offset = index - starts[size_t(bi)];
    if (offset >= b.len)
        return true; // the boundary after the block
    // A '\n' can also come from a text node's own characters, so the piece kind decides whether
    // this unit is a break.
    if (b.flat[offset] != BreakChar)
        return false;
    PieceKind kind = b.pieces[size_t(pieceIndexAt(b, offset))].kind;
    return kind == PieceKind::PreBreak || kind == PieceKind::LineBreak;
}

int CaretUnits::stepCharacters(int position, int count)
{
    ensureBuilt();
    int target = std::clamp(position + count, 0, total);
    // A step never stops between the halves of a surrogate pair: position 4 with count 1, landing
    // between them at 5, moves on to 6.
    if (target > 0 && target < total && unitAt(target - 1).isHighSurrogate() && unitAt(target).isLowSurrogate())
        target += count > 0 ? 1 : -1;
    return target;
}

Node *CaretUnits::blockElementAt(int position)
{
    ensureBuilt();
    if (blocks.empty())
        return doc.body().node();
    return blocks[size_t(blockIndexAt(std::clamp(position, 0, total)))].element;
}

int CaretUnits::blockNumberAt(int position)
{
    ensureBuilt();
    return blocks.empty() ? 0 : blockIndexAt(std::clamp(position, 0, total));
}

bool CaretUnits::isWordChar(int index)
{
    QChar c = unitAt(index);
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate())
        return true;
    // An apostrophe or hyphen between two letters joins them.
    if ((c == u'\'' || c == u'-' || c == QChar(0x2019)) && index > 0 && index + 1 < total)
        return unitAt(index - 1).isLetter() && unitAt(index + 1).isLetter();
    return false;
}

bool CaretUnits::isBlank(int index)
{
    QChar c = unitAt(index);
    return c == u' ' || c == u'\t' || c == QChar(0xA0);
}

bool CaretUnits::isWordStart(int position)
{
    ensureBuilt();
    // Both ends of the document are word stops.
    if (position <= 0 || position >= total)
        return true;
    bool prevBreak = isBreakUnit(position - 1) || unitAt(position - 1) == ObjectChar;
    bool curBreak = isBreakUnit(position) || unitAt(position) == ObjectChar;
    // A break or object is a stop on both its sides.
    if (prevBreak || curBreak)
        return true;
    // No stop falls before a blank, and a stop falls right after one.
    if (isBlank(position))
        return false;
    if (isBlank(position - 1))
        return true;
    // Inside a run of letters and digits there is no stop; every other
    // character is a word of its own.
    return !(isWordChar(position) && isWordChar(position - 1));
}

int CaretUnits::nextWordStart(int position)
{
    ensureBuilt();
    int p = std::clamp(position, 0, total);
    if (p >= total)
        return total;
    // The next stop lies strictly after `position`, or at the end.
    for (++p; p < total && !isWordStart(p); ++p) { }
    return p;
}

int CaretUnits::previousWordStart(int position)
{
    ensureBuilt();
    int p = std::clamp(position, 0, total);
    if (p <= 0)
        return 0;
    // The previous stop lies strictly before `position`, or at 0.
    for (--p; p > 0 && !isWordStart(p); --p) { }
    return p;
}
