#pragma once

// The boxes of a laid-out document. The body's content is a list of
// top-level entries (a block element, or a run of inline content between
// blocks); each entry owns its box tree with coordinates relative to the
// entry's top, so that a change inside one entry relays out only that entry
// and moves the ones after it.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <memory>
#include <vector>

class Node;
struct ComputedStyle;
struct LayoutEntry;

// A text node's characters in a run's string. `map` gives the data offset of
// each string character (and one past the end) when white space was
// collapsed; null when the string holds the data unchanged from dataStart,
// as most texts do (a pointer, not an empty list, in each of a book's segments).
struct TextSegment
{
    Node *node = nullptr;
    int start = 0; // in the run's string
    int length = 0;
    int dataStart = 0;
    std::unique_ptr<const std::vector<int>> map;

    int dataOffsetAt(int stringIndex) const
    {
        int i = stringIndex - start;
        return map ? (*map)[size_t(i)] : dataStart + i;
    }
    int dataEnd() const { return map ? map->back() : dataStart + length; }
    int stringIndexOf(int dataOffset) const; // nearest string index for a data offset
};

// A picture, form control or other replaced element on a line (one character of the string).
struct InlineObject
{
    Node *node = nullptr;
    int position = 0; // in the run's string
    QSizeF size; // the content box
    int border = 0;
    int hspace = 0;
    int vspace = 0;
    bool middle = false;
    int floatSide = 0; // 0 in the line, 1 floated left, 2 floated right (align=left/right)
    QRectF floatRect; // a floated picture's border box, relative to the run's box
};

// The span of an inline element in a run's string.
struct InlineElementSpan
{
    Node *node = nullptr;
    int start = 0;
    int end = 0;
};

struct LineBox
{
    double top = 0; // relative to the run's box
    double height = 0;
    double baseline = 0;
    int textStart = 0;
    int textLength = 0;
    int qtLine = 0; // index of the QTextLine
    QPointF qtPosition; // where the QTextLine was placed, and the width it was given
    double qtWidth = 0;
};

// Inline content laid out with QTextLayout: one anonymous block.
//
// A short run lets its QTextLayout go once the least recently used of many:
// each keeps its own copy of every format with its font, some 1.5 KB a line,
// and a page of a hundred thousand short lines paints only a screenful. The
// lines are made again from the text, formats and widths kept here, and break
// where they broke before.
struct InlineRun
{
    InlineRun();
    ~InlineRun();
    InlineRun(const InlineRun &) = delete;
    InlineRun &operator=(const InlineRun &) = delete;

    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
    QTextOption option;
    std::vector<TextSegment> segments;
    std::vector<InlineObject> objects;
    std::vector<InlineElementSpan> spans;
    std::vector<LineBox> lines;
    // Above 0: only the first lines of a long paragraph are laid out, from its first partLength
    // characters (a screen needs no more); the layout is made of those characters alone.
    int partLength = 0;

    // The laid-out lines, made again when they were let go.
    QTextLayout &layout();
    // After a new layout of the lines: the run's QTextLayout is the laid-out one.
    void laidOut(std::unique_ptr<QTextLayout> made);
    // Draws the lines that meet `clip` (run coordinates, as the QTextLayout's draw).
    void draw(QPainter &painter, QPointF origin, const QList<QTextLayout::FormatRange> &selections, QRectF clip);

    int lineIndexAt(int position) const; // the line that holds a string position
    int segmentAt(int position) const; // -1 when the character is no text
    const InlineObject *objectAt(int position) const;

private:
    friend class ShapedRuns;
    std::unique_ptr<QTextLayout> shaped;
    bool listed = false; // among the short runs whose layouts are kept
};

struct LayoutBox
{
    enum class Kind { Block, Run, Table, Row, Cell, Caption, Rule };

    Kind kind = Kind::Block;
    int runOrder = 0; // a run's or empty line's number in its entry, in document order
    Node *node = nullptr; // null for a run (anonymous block)
    LayoutEntry *entry = nullptr;
    LayoutBox *parent = nullptr;
    QRectF rect; // the border box, relative to the entry's top (x is absolute)
    int border = 0;
    int padding = 0;
    int marginTop = 0;
    int marginBottom = 0;
    bool emptyLine = false; // a block with no content: one empty line for the caret
    double emptyLineHeight = 0;
    int listNumber = -1; // LI: its number in an OL, 0 for a bullet; -1 for every other box
    std::unique_ptr<InlineRun> run;
    std::vector<std::unique_ptr<LayoutBox>> children;
};

struct LayoutEntry
{
    std::vector<Node *> nodes; // the block element, or the inline nodes of the run
    std::unique_ptr<LayoutBox> box; // null until laid out
    bool dirty = true;
    size_t index = 0; // in the engine's entry list
    double y = 0; // document y of the box's top (valid when laid out in sequence)
    std::vector<Node *> registered; // nodes mapped to this entry's boxes
    // A long paragraph of which only the first lines are laid out, for the first screen; null when
    // the whole entry is. Such an entry is the last one placed, and is laid out whole before any
    // entry behind it is placed or anything beyond those lines is asked.
    LayoutBox *partRun = nullptr;
};
