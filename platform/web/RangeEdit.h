#pragma once

// The tree work behind the editing members of text ranges: copying a range's
// content, deleting it (merging the blocks it spans), inserting text and
// HTML at a point, and the formatting commands. Every change goes through
// DomEdit, so live ranges and undo see it. Start and end must be in document
// order.

#include "platform/web/CaretUnits.h"

#include <QString>
#include <vector>

namespace RangeEdit {

// The content between two points by the DOM cloneContents rule: nodes in
// part are copied with all their attributes, the common ancestor and what
// lies above it are left out.
std::vector<NodePtr> cloneContents(const DomPoint &start, const DomPoint &end);
QString serialise(const std::vector<NodePtr> &nodes);

// Removes what lies between the points. With `joinBlocks` (the points are
// in different text blocks) the rest of the end block's line joins the start
// block and a block left empty goes away. `tidy` also removes formatting
// elements, text nodes and blocks left empty (a plain deletion, not one that
// inserts afterwards).
void deleteContents(const DomPoint &start, const DomPoint &end, bool tidy, bool joinBlocks);

// Inserts at a point and gives the point just after the insertion. Text is
// inserted inside the element that holds the point; CR LF, CR and LF become BR.
DomPoint insertText(const DomPoint &at, const QString &text);
// `html` is parsed as a fragment in the context of the element that receives
// it; block content is inserted without splitting the enclosing block.
DomPoint insertHtml(const DomPoint &at, const QString &html);

// Unwraps the inline formatting elements inside [start, end), splitting those
// that run over an end. A, IMG, BR, blocks and SPANs with an id stay.
// `onlyTag` limits it to elements of that (upper-case) tag.
void removeFormat(const DomPoint &start, const DomPoint &end, const QString &onlyTag = {});

// Puts the text of [start, end) into FONT elements that carry `attribute` =
// `value` ("style" sets the background colour), or sets it on the FONT that
// already covers exactly the range.
enum class FontProperty { BackColor, ForeColor, FontName, FontSize };
void applyFont(const DomPoint &start, const DomPoint &end, FontProperty property, const QString &value);

// Enter: splits the block holding `at` into two with the same tag and
// attributes, the second without the id, and gives the second's start. In a
// table cell or directly in BODY a BR goes in instead.
DomPoint splitBlock(const DomPoint &at);
// Shift+Enter: a BR at the point; gives the point after it.
DomPoint insertLineBreak(const DomPoint &at);

// The nearest block box (or BODY) at or above a node.
Node *blockOf(Node *node);

} // namespace RangeEdit
