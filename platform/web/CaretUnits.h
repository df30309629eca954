#pragma once

// The linear caret model of a document, shared by text ranges, the selection
// and the editing commands. The body's content is a sequence of text blocks
// (the same blocks innerText joins with CR LF); every shown character (in
// UTF-16 code units), BR, picture or form control is one unit, and between
// two consecutive blocks lies one more unit. Blanks that end a block or come
// before a BR are units too, though innerText and range text leave them out:
// a blank typed at a line's end is a place for the caret like any other. A caret position is a count of
// units before it, so two DOM points with no unit between them are the same
// position whatever tags lie between.
//
// The map is built lazily from the tree. A change inside one text block
// (typing, a replacement that inserts markup) re-reads only that block and
// moves the later blocks' starts; any other change drops the map, and the
// next use builds it again. Positions inside the map are kept relative to
// their block, so a local patch touches nothing outside the block.

#include "platform/web/DomNode.h"

#include <QHash>
#include <QString>
#include <vector>

class HtmlDocument;
struct MutationRecord;

// A boundary point of the DOM: a child slot of an element, or an offset in a text node.
struct DomPoint
{
    NodePtr node;
    int offset = 0;

    bool isNull() const { return !node; }
    bool operator==(const DomPoint &other) const { return node == other.node && offset == other.offset; }
};

class CaretUnits
{
public:
    explicit CaretUnits(HtmlDocument &document);

    void invalidate() { built = false; }
    // Follows one change of the document: patches the map when the change
    // stays inside one text block, otherwise drops it.
    void changed(const MutationRecord &record);

    // The last caret position (the document end); the first is 0.
    int length();
    // The caret position of a DOM point (M4: the units before it).
    int positionOf(const DomPoint &point);
    // DOM points for a caret position: a start goes just before the next
    // unit, inside the innermost element holding it; an end just after the
    // previous unit. At a block's start or end both stay in that block.
    DomPoint startPointAt(int position);
    DomPoint endPointAt(int position);

    // The text of [from, to) as innerText gives it: CR LF for a block
    // boundary and a BR, "" for a picture, U+00A0 kept.
    QString text(int from, int to);
    // The unit at `index`: its character as shown, '\n' for a block
    // boundary or a line break, U+FFFC for a picture or control; a null
    // character outside the document.
    QChar unitAt(int index);
    // All units as unitAt() gives them (a copy of the whole document).
    QString flatText();
    // The start of the first match of `needle` at or after `from`, or of the
    // last match starting at or before `from`; -1 when there is none. A match
    // never crosses a block boundary, and without `matchCase` the units and
    // the needle are folded case by case (one code unit for one).
    int indexOf(const QString &needle, int from, bool matchCase);
    int lastIndexOf(const QString &needle, int from, bool matchCase);
    // Whether unit `index` is a block boundary or a line break (a match or a
    // word never crosses one).
    bool isBreakUnit(int index);

    // Word stops (M7), for "word" moves. next > position unless at the end.
    int nextWordStart(int position);
    int previousWordStart(int position);
    bool isWordStart(int position);

    // Moves a position by `count` code units, never stopping inside a
    // surrogate pair; clamped to the document.
    int stepCharacters(int position, int count);

    // The element that the text block of `position` belongs to (its block
    // box, or BODY), and the block's number in document order.
    Node *blockElementAt(int position);
    int blockNumberAt(int position);

private:
    // HiddenBlanks: blanks that end a line; units that innerText leaves out.
    enum class PieceKind { Chars, HiddenBlanks, PreBreak, LineBreak, Object };
    struct Piece
    {
        Node *node; // text node (Chars, PreBreak) or element (LineBreak, Object)
        PieceKind kind;
        int from; // offsets in the text node's data
        int to;
        int offset; // units before it in its block
        bool isText() const { return kind == PieceKind::Chars || kind == PieceKind::HiddenBlanks; }
        int units() const { return isText() ? to - from : 1; }
    };
    struct Block
    {
        int len = 0;
        Node *element = nullptr; // the block box (or the root) holding the run
        DomPoint emptyPoint; // where a caret stands in a block without units
        std::vector<Piece> pieces;
        QString flat; // one character per unit, as unitAt() gives them
        QString folded; // flat folded, made by the first search that ignores case
    };
    // A position as a block and the units before it in that block; RunEnd
    // stands for the block's end, wherever a change inside it moves that.
    static constexpr int RunEnd = -1;
    struct Edge
    {
        int block = 0;
        int offset = 0;
    };
    // Where a node starts and ends, and the pieces of its own (text, BR, objects).
    struct Span
    {
        Edge start;
        Edge end;
        int block = 0;
        int firstPiece = -1;
        int pieceCount = 0;
    };

    // The blocks' first positions. A patch moves every later block; the move
    // is kept pending from one block on and carried out only over the
    // stretch between two patches, so a run of edits that goes through the
    // book (a replace-all, its undo) costs one pass over it, not one per edit.
    class BlockStarts
    {
    public:
        void assign(std::vector<int> values);
        size_t size() const { return raw.size(); }
        int operator[](size_t i) const { return raw[i] + (i >= from ? by : 0); }
        // Moves the blocks after `block` by `delta`.
        void shiftAfter(size_t block, int delta);
        // The last block that starts at or before `position` (0 when none does).
        size_t blockAt(int position) const;

    private:
        std::vector<int> raw;
        size_t from = 0; // raw[i] still lacks `by` for i >= from
        int by = 0;
    };

    class Builder;
    void ensureBuilt();
    Node *rootNode();
    bool patch(const MutationRecord &record);
    int at(const Edge &edge) const;
    int blockIndexAt(int position) const;
    int pieceIndexAt(const Block &block, int offset) const;
    DomPoint pointBefore(const Piece &piece, int offset) const;
    DomPoint pointAfter(const Piece &piece, int offset) const;
    const QString &searchText(Block &block, bool matchCase);
    int spanStartOf(const Node *node);
    // The span of a node, -1 when it has none.
    int spanIndexOf(const Node *node);
    void ensureSpanIndex();
    bool isWordChar(int index);
    bool isBlank(int index);

    HtmlDocument &doc;
    bool built = false;
    Node *builtRoot = nullptr;
    int total = 0;
    BlockStarts starts;
    std::vector<Block> blocks;
    mutable int hint = 0; // the block blockIndexAt() found last
    std::vector<Span> spans;
    // The span of each node. After a full build the few lookups that place a caret scan
    // builtSpanNodes (the node of each span) instead: the hash is filled only once lookups
    // add up or a patch needs it, so a structural edit on a long book is not followed by
    // hashing every node.
    QHash<const Node *, int> spanOf;
    bool spanIndexBuilt = false;
    int spanScans = 0;
    std::vector<const Node *> builtSpanNodes;
    std::vector<int> freeSpans; // slots of nodes that left the tree
};
