#pragma once

// The linear caret model of a document, shared by text ranges, the selection
// and the editing commands. The body's content is a sequence of text blocks
// (the same blocks innerText joins with CR LF); every shown character (in
// UTF-16 code units), BR, picture or form control is one unit, and between
// two consecutive blocks lies one more unit. A caret position is a count of
// units before it, so two DOM points with no unit between them are the same
// position whatever tags lie between.
//
// The map is built lazily from the tree and dropped on every change of the
// tree or of text, so a run of range moves costs one walk of the document.

#include "platform/web/DomMutation.h"
#include "platform/web/DomNode.h"

#include <QHash>
#include <QString>
#include <vector>

class HtmlDocument;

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
    // A text node's data changed from `oldData`: patches the map when the
    // change lies inside the node's shown characters and leaves the rules
    // for blanks at its edges as they were (typing, deleting inside a line);
    // otherwise the map is rebuilt on next use.
    void textChanged(const Node &node, const QString &oldData, const TextChange &change);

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
    // One character per unit: characters as shown, '\n' for a block boundary
    // or a line break, U+FFFC for a picture or control.
    const QString &flatText();
    // flatText() folded case by case (one code unit for one).
    const QString &foldedText();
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
    enum class PieceKind { Chars, PreBreak, LineBreak, Object };
    struct Piece
    {
        Node *node; // text node (Chars, PreBreak) or element (LineBreak, Object)
        PieceKind kind;
        int from; // offsets in the text node's data
        int to;
        int pos; // position of the first unit
        int units() const { return kind == PieceKind::Chars ? to - from : 1; }
    };
    struct Block
    {
        int pos;
        int len;
        int firstPiece;
        int pieceEnd;
        Node *element; // the block box (or BODY) holding the run
        DomPoint emptyPoint; // where a caret stands in a block without units
    };
    struct Span
    {
        int start = 0;
        int end = 0;
        int firstPiece = -1;
        int pieceCount = 0;
    };

    class Builder;
    void ensureBuilt();
    int blockIndexAt(int position) const;
    int pieceIndexAt(const Block &block, int unitPosition) const;
    DomPoint pointBefore(const Piece &piece, int unitPosition) const;
    DomPoint pointAfter(const Piece &piece, int unitPosition) const;
    int spanStartOf(const Node *node);
    bool isWordChar(int index) const;
    bool isBlank(int index) const;

    HtmlDocument &doc;
    bool built = false;
    int total = 0;
    QString flat;
    QString folded;
    bool foldedBuilt = false;
    std::vector<Block> blocks;
    std::vector<Piece> pieces;
    std::vector<Span> spans;
    QHash<const Node *, int> spanOf;
    std::vector<int> breakUnits; // sorted indexes of boundary and line-break units
};
