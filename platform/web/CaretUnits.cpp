#include "platform/web/CaretUnits.h"

#include "platform/web/HtmlDocument.h"

#include <algorithm>

namespace {

constexpr QChar BreakChar = u'\n';
constexpr QChar ObjectChar = QChar(0xFFFC);

bool isHidden(const Node &e)
{
    return e.is(u"SCRIPT") || e.is(u"STYLE") || e.is(u"HEAD") || e.is(u"TITLE") || e.is(u"NOSCRIPT");
}

// Shown as one object; its content is not walked.
bool isReplaced(const Node &e)
{
    return e.is(u"IMG") || e.is(u"INPUT") || e.is(u"TEXTAREA") || e.is(u"SELECT") || e.is(u"BUTTON") || e.is(u"OBJECT")
        || e.is(u"EMBED") || e.is(u"IFRAME");
}

bool isPre(const Node &e)
{
    return e.is(u"PRE") || e.is(u"XMP") || e.is(u"LISTING");
}

} // namespace

// One walk of the body with the same run rules as innerText: a blank that
// starts a line is not shown, trailing blanks of a block (and one before a BR)
// are not shown. A point between two blocks belongs to the earlier block up
// to the first block tag after it, and to the later block after that tag.
class CaretUnits::Builder
{
public:
    explicit Builder(CaretUnits &u)
        : u(u)
    {
    }

    void run(Node &root)
    {
        u.blocks.clear();
        u.pieces.clear();
        u.spans.clear();
        // A rebuild after a small change needs about the room of the last one.
        qsizetype nodes = u.spanOf.size();
        u.spanOf.clear();
        u.spanOf.reserve(nodes);
        u.flat.resize(0);
        u.breakUnits.clear();
        rootElement = &root;
        int si = newSpan(root);
        walkChildren(root, isPre(root) ? 1 : 0);
        closeRun();
        u.spans[size_t(si)].end = pos;
        u.total = pos;
    }

private:
    enum Edge { Start, End };
    struct Entry
    {
        int span;
        Edge edge;
    };

    int newSpan(const Node &n)
    {
        int si = int(u.spans.size());
        u.spans.push_back({pos, pos, -1, 0});
        u.spanOf.insert(&n, si);
        return si;
    }

    void note(int span, Edge edge)
    {
        Span &s = u.spans[size_t(span)];
        (edge == Start ? s.start : s.end) = pos;
        if (runOpen)
            runEntries.push_back({span, edge});
        else if (pendingBoundary && tagSinceClose)
            afterTag.push_back({span, edge});
    }

    void walkChildren(Node &parent, int pre)
    {
        for (const auto &c : parent.children)
            walk(*c, pre);
    }

    void walk(Node &n, int pre)
    {
        int si = newSpan(n);
        note(si, Start);
        if (n.isText()) {
            appendText(n, si, pre > 0);
        } else if (n.isElement() && !isHidden(n)) {
            if (n.is(u"BR")) {
                if (pre == 0)
                    trimTrailingBlanks(1);
                addObject(n, PieceKind::LineBreak);
            } else if (isReplaced(n)) {
                addObject(n, PieceKind::Object);
            } else if (!HtmlTags::isBlock(n.tag)) {
                walkChildren(n, pre + (isPre(n) ? 1 : 0));
            } else {
                closeRun();
                blockTagPassed();
                size_t before = u.blocks.size();
                blockStack.push_back(&n);
                walkChildren(n, pre + (isPre(n) ? 1 : 0));
                closeRun();
                blockStack.pop_back();
                if (u.blocks.size() == before) {
                    openRun(&n);
                    u.blocks.back().emptyPoint = {n.shared_from_this(), 0};
                    closeRun();
                }
                note(si, End);
                blockTagPassed();
                return;
            }
        }
        note(si, End);
    }

    void blockTagPassed() { tagSinceClose = pendingBoundary; }

    void openRun(Node *emptyBlock = nullptr)
    {
        if (runOpen)
            return;
        if (pendingBoundary) {
            u.breakUnits.push_back(pos);
            u.flat.append(BreakChar);
            ++pos;
            pendingBoundary = false;
            for (const Entry &e : afterTag) {
                Span &s = u.spans[size_t(e.span)];
                (e.edge == Start ? s.start : s.end) = pos;
            }
            afterTag.clear();
        }
        Node *box = emptyBlock ? emptyBlock : (blockStack.empty() ? rootElement : blockStack.back());
        u.blocks.push_back({pos, 0, int(u.pieces.size()), int(u.pieces.size()), box, {}});
        runOpen = true;
        lastChar = QChar();
        runEntries.clear();
    }

    void closeRun()
    {
        if (!runOpen)
            return;
        trimTrailingBlanks(-1);
        Block &b = u.blocks.back();
        b.len = pos - b.pos;
        b.pieceEnd = int(u.pieces.size());
        if (b.emptyPoint.isNull()) {
            if (b.firstPiece < b.pieceEnd)
                b.emptyPoint = pointOfPieceStart(u.pieces[size_t(b.firstPiece)]);
            else
                b.emptyPoint = {b.element->shared_from_this(), 0};
        }
        runOpen = false;
        pendingBoundary = true;
        tagSinceClose = false;
        runEntries.clear();
    }

    DomPoint pointOfPieceStart(const Piece &p) const
    {
        if (p.kind == PieceKind::Chars || p.kind == PieceKind::PreBreak)
            return {p.node->shared_from_this(), p.from};
        return {p.node->parent->shared_from_this(), p.node->indexInParent()};
    }

    // Drops up to `limit` blanks (-1: all) at the end of the open run.
    void trimTrailingBlanks(int limit)
    {
        if (!runOpen)
            return;
        int removed = 0;
        while (limit < 0 || removed < limit) {
            if (u.pieces.empty() || int(u.pieces.size()) <= u.blocks.back().firstPiece)
                break;
            Piece &p = u.pieces.back();
            if (p.kind != PieceKind::Chars)
                break;
            if (p.to > p.from && p.node->data[p.to - 1] == u' ') {
                --p.to;
                ++removed;
                if (p.to == p.from) {
                    Span &s = u.spans[size_t(u.spanOf.value(p.node))];
                    if (--s.pieceCount == 0)
                        s.firstPiece = -1;
                    u.pieces.pop_back();
                }
                continue;
            }
            break;
        }
        if (removed == 0)
            return;
        pos -= removed;
        u.flat.chop(removed);
        for (const Entry &e : runEntries) {
            Span &s = u.spans[size_t(e.span)];
            int &v = e.edge == Start ? s.start : s.end;
            v = std::min(v, pos);
        }
        // What innerText's run ends with now.
        lastChar = QChar();
        for (int i = int(u.pieces.size()) - 1; i >= u.blocks.back().firstPiece; --i) {
            const Piece &p = u.pieces[size_t(i)];
            if (p.kind == PieceKind::Chars && p.to > p.from) {
                lastChar = p.node->data[p.to - 1];
                break;
            }
            if (p.kind != PieceKind::Object) {
                lastChar = BreakChar;
                break;
            }
        }
    }

    void addPiece(Node &n, int span, PieceKind kind, int from, int to)
    {
        Piece p {&n, kind, from, to, pos};
        if (p.units() <= 0)
            return;
        Span &s = u.spans[size_t(span)];
        if (s.firstPiece < 0)
            s.firstPiece = int(u.pieces.size());
        ++s.pieceCount;
        if (kind == PieceKind::Chars) {
            u.flat.append(QStringView(n.data).mid(from, to - from));
            lastChar = n.data[to - 1];
        } else {
            u.breakUnits.push_back(pos);
            u.flat.append(BreakChar);
            lastChar = BreakChar;
        }
        pos += p.units();
        u.pieces.push_back(p);
    }

    void addObject(Node &n, PieceKind kind)
    {
        openRun();
        int span = u.spanOf.value(&n);
        Span &s = u.spans[size_t(span)];
        s.firstPiece = int(u.pieces.size());
        s.pieceCount = 1;
        if (kind == PieceKind::LineBreak) {
            u.breakUnits.push_back(pos);
            u.flat.append(BreakChar);
            lastChar = BreakChar;
        } else {
            u.flat.append(ObjectChar);
        }
        u.pieces.push_back({&n, kind, 0, 0, pos});
        ++pos;
    }

    void appendText(Node &n, int span, bool pre)
    {
        const QString &data = n.data;
        if (data.isEmpty())
            return;
        openRun();
        if (pre) {
            int from = 0;
            for (int i = 0; i < data.size(); ++i) {
                if (data[i] != u'\r' && data[i] != u'\n')
                    continue;
                addPiece(n, span, PieceKind::Chars, from, i);
                int breakEnd = (data[i] == u'\r' && i + 1 < data.size() && data[i + 1] == u'\n') ? i + 2 : i + 1;
                addPiece(n, span, PieceKind::PreBreak, i, breakEnd);
                i = breakEnd - 1;
                from = breakEnd;
            }
            addPiece(n, span, PieceKind::Chars, from, int(data.size()));
            return;
        }
        int from = 0;
        if (data[0] == u' ' && (lastChar.isNull() || lastChar == u' ' || lastChar == BreakChar))
            from = 1;
        addPiece(n, span, PieceKind::Chars, from, int(data.size()));
    }

    CaretUnits &u;
    Node *rootElement = nullptr;
    std::vector<Node *> blockStack;
    int pos = 0;
    bool runOpen = false;
    bool pendingBoundary = false;
    bool tagSinceClose = false; // a block tag came after the last run closed
    QChar lastChar;
    std::vector<Entry> runEntries;
    std::vector<Entry> afterTag;
};

CaretUnits::CaretUnits(HtmlDocument &document)
    : doc(document)
{
}

void CaretUnits::ensureBuilt()
{
    if (built)
        return;
    foldedBuilt = false;
    folded.clear();
    Node *root = doc.body().node();
    if (!root)
        root = doc.documentElement().node();
    if (!root)
        root = &doc.documentNode();
    Builder(*this).run(*root);
    built = true;
}

void CaretUnits::textChanged(const Node &node, const QString &oldData, const TextChange &change)
{
    if (!built)
        return;
    built = false;
    auto it = spanOf.constFind(&node);
    if (it == spanOf.constEnd())
        return;
    size_t self = size_t(*it);
    Span &span = spans[self];
    if (span.pieceCount != 1)
        return;
    Piece &piece = pieces[size_t(span.firstPiece)];
    if (piece.kind != PieceKind::Chars)
        return;
    const QString &newData = node.data;
    int prefix = change.prefix;
    int suffix = int(oldData.size()) - prefix - change.removed;
    int hidden = int(oldData.size()) - piece.to; // trailing blanks not shown
    if (prefix < piece.from || suffix < hidden)
        return;
    int newTo = int(newData.size()) - hidden;
    if (newTo <= piece.from)
        return;
    // The characters at the shown edges decide the blank rules here and in the neighbours.
    auto blank = [](QChar c) { return c == u' '; };
    if (prefix == piece.from && (blank(oldData[piece.from]) || blank(newData[piece.from])))
        return;
    if (suffix == hidden && (blank(oldData[piece.to - 1]) || blank(newData[newTo - 1])))
        return;
    int delta = change.added - change.removed;
    int at = piece.pos + prefix - piece.from;
    flat.replace(at, change.removed, newData.constData() + prefix, change.added);
    foldedBuilt = false;
    folded.clear();
    piece.to = newTo;
    for (size_t i = size_t(span.firstPiece) + 1; i < pieces.size(); ++i)
        pieces[i].pos += delta;
    size_t b = size_t(blockIndexAt(at));
    blocks[b].len += delta;
    for (size_t i = b + 1; i < blocks.size(); ++i)
        blocks[i].pos += delta;
    // Spans are in the document order of their nodes. Those after the text
    // node's belong to later nodes and move whole; of the others, the text
    // node and the elements holding it end behind its first unit, and their
    // ends move, while an earlier node ends at or before that unit and stays
    // (also when the change is at the very end of the text).
    for (size_t i = 0; i < spans.size(); ++i) {
        Span &s = spans[i];
        if (i > self) {
            s.start += delta;
            s.end += delta;
        } else if (s.end > piece.pos) {
            s.end += delta;
        }
    }
    // Break units lie before the piece or after its last unit.
    for (int &u : breakUnits) {
        if (u >= at)
            u += delta;
    }
    total += delta;
    built = true;
}

int CaretUnits::length()
{
    ensureBuilt();
    return total;
}

int CaretUnits::spanStartOf(const Node *node)
{
    for (const Node *n = node; n; n = n->parent) {
        auto it = spanOf.constFind(n);
        if (it != spanOf.constEnd())
            return spans[size_t(*it)].start;
    }
    return 0;
}

int CaretUnits::positionOf(const DomPoint &point)
{
    ensureBuilt();
    if (!point.node)
        return 0;
    const Node *n = point.node.get();
    auto it = spanOf.constFind(n);
    if (it == spanOf.constEnd())
        return spanStartOf(n);
    const Span &s = spans[size_t(*it)];
    if (n->isText()) {
        if (s.pieceCount == 0)
            return point.offset <= 0 ? s.start : s.end;
        int result = s.start;
        for (int i = s.firstPiece; i < s.firstPiece + s.pieceCount; ++i) {
            const Piece &p = pieces[size_t(i)];
            if (point.offset <= p.from)
                return i == s.firstPiece ? p.pos : result;
            if (point.offset < p.to)
                return p.kind == PieceKind::Chars ? p.pos + point.offset - p.from : p.pos;
            result = p.pos + p.units();
        }
        return point.offset >= int(n->data.size()) ? s.end : result;
    }
    if (point.offset < int(n->children.size())) {
        const Node *child = n->children[size_t(std::max(0, point.offset))].get();
        auto c = spanOf.constFind(child);
        return c == spanOf.constEnd() ? s.start : spans[size_t(*c)].start;
    }
    return s.end;
}

int CaretUnits::blockIndexAt(int position) const
{
    auto it = std::upper_bound(blocks.begin(), blocks.end(), position, [](int p, const Block &b) { return p < b.pos; });
    return it == blocks.begin() ? 0 : int(it - blocks.begin()) - 1;
}

int CaretUnits::pieceIndexAt(const Block &block, int unitPosition) const
{
    auto first = pieces.begin() + block.firstPiece;
    auto last = pieces.begin() + block.pieceEnd;
    auto it = std::upper_bound(first, last, unitPosition, [](int p, const Piece &piece) { return p < piece.pos; });
    return int(it - pieces.begin()) - 1;
}

DomPoint CaretUnits::pointBefore(const Piece &p, int unitPosition) const
{
    if (p.kind == PieceKind::Chars)
        return {p.node->shared_from_this(), p.from + unitPosition - p.pos};
    if (p.kind == PieceKind::PreBreak)
        return {p.node->shared_from_this(), p.from};
    return {p.node->parent->shared_from_this(), p.node->indexInParent()};
}

DomPoint CaretUnits::pointAfter(const Piece &p, int unitPosition) const
{
    if (p.kind == PieceKind::Chars)
        return {p.node->shared_from_this(), p.from + unitPosition - p.pos + 1};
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
    const Block &b = blocks[size_t(blockIndexAt(position))];
    if (b.len == 0)
        return b.emptyPoint;
    if (position < b.pos + b.len)
        return pointBefore(pieces[size_t(pieceIndexAt(b, position))], position);
    return pointAfter(pieces[size_t(b.pieceEnd - 1)], position - 1);
}

DomPoint CaretUnits::endPointAt(int position)
{
    ensureBuilt();
    if (blocks.empty())
        return startPointAt(position);
    position = std::clamp(position, 0, total);
    const Block &b = blocks[size_t(blockIndexAt(position))];
    if (b.len == 0)
        return b.emptyPoint;
    if (position == b.pos)
        return pointBefore(pieces[size_t(b.firstPiece)], position);
    return pointAfter(pieces[size_t(pieceIndexAt(b, position - 1))], position - 1);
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
        if (b.pos > to)
            break;
        if (b.pos > from)
            out.append(u"\r\n"); // the boundary unit before this block
        int lo = std::max(from, b.pos);
        int hi = std::min(to, b.pos + b.len);
        if (lo >= hi)
            continue;
        for (int pi = pieceIndexAt(b, lo); pi < b.pieceEnd; ++pi) {
            const Piece &p = pieces[size_t(pi)];
            if (p.pos >= hi)
                break;
            switch (p.kind) {
            case PieceKind::Chars: {
                int a = std::max(lo, p.pos) - p.pos + p.from;
                int z = std::min(hi, p.pos + p.units()) - p.pos + p.from;
                out.append(QStringView(p.node->data).mid(a, z - a));
                break;
            }
            case PieceKind::PreBreak:
            case PieceKind::LineBreak:
                out.append(u"\r\n");
                break;
            case PieceKind::Object:
                break;
            }
        }
    }
    return out;
}

const QString &CaretUnits::flatText()
{
    ensureBuilt();
    return flat;
}

const QString &CaretUnits::foldedText()
{
    ensureBuilt();
    if (!foldedBuilt) {
        folded = flat;
        for (QChar &c : folded)
            c = c.toCaseFolded();
        foldedBuilt = true;
    }
    return folded;
}

bool CaretUnits::isBreakUnit(int index)
{
    ensureBuilt();
    return std::binary_search(breakUnits.begin(), breakUnits.end(), index);
}

int CaretUnits::stepCharacters(int position, int count)
{
    ensureBuilt();
    int target = std::clamp(position + count, 0, total);
    if (target > 0 && target < total && flat[target - 1].isHighSurrogate() && flat[target].isLowSurrogate())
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

bool CaretUnits::isWordChar(int index) const
{
    QChar c = flat[index];
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate())
        return true;
    // An apostrophe or hyphen between two letters joins them.
    if ((c == u'\'' || c == u'-' || c == QChar(0x2019)) && index > 0 && index + 1 < flat.size())
        return flat[index - 1].isLetter() && flat[index + 1].isLetter();
    return false;
}

bool CaretUnits::isBlank(int index) const
{
    QChar c = flat[index];
    return c == u' ' || c == u'\t' || c == QChar(0xA0);
}

bool CaretUnits::isWordStart(int position)
{
    ensureBuilt();
    if (position <= 0 || position >= total)
        return true;
    bool prevBreak = isBreakUnit(position - 1) || flat[position - 1] == ObjectChar;
    bool curBreak = isBreakUnit(position) || flat[position] == ObjectChar;
    if (prevBreak || curBreak)
        return true;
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
    for (++p; p < total && !isWordStart(p); ++p) { }
    return p;
}

int CaretUnits::previousWordStart(int position)
{
    ensureBuilt();
    int p = std::clamp(position, 0, total);
    if (p <= 0)
        return 0;
    for (--p; p > 0 && !isWordStart(p); --p) { }
    return p;
}
