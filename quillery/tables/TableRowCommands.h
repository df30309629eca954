// Whole rows chosen by the selection: copied (or cut) as a table of their own,
// deleted by "delete row", dragged onto another row of their table.
#pragma once

#include <QString>

class HtmlElement;
class QPoint;
class TextRange;
struct EditingContext;

// The row (TR) that holds the element, null when it lies in none.
HtmlElement RowOf(const HtmlElement &element);

// Without a selection the row at the context point `at` goes (as
// DeleteTableRowAtPoint); otherwise the rows from the selection's first to its
// last row, when both ends lie in rows of the same table; all of them delete
// the table. One undo unit.
void DeleteTableRows(const EditingContext &context, const QPoint &at);

// When the selection's HTML holds rows but no whole table, and both ends of
// `range` lie in rows of one table: the view copies the selection, and the
// rows, as a table with the width, centring and border of theirs, go beside
// it as the "LW" record; with `cut` the rows then leave the book (one undo
// unit). False, and nothing done, for anything else or a drag.
bool CopyTableRowsToClipboard(const EditingContext &context, const TextRange &range, const QString &html, bool cut,
                              bool forDrag);

// The drop of a dragged selection (`html`) at a client point of the view. When
// the selection's rows all belong to one table and the point lies on a cell
// of another row of that table, the rows follow that row (one undo unit) and
// are selected. True when the drop was taken: the caller moves nothing
// itself. Refusals beep, except for a drag of no table markup and a selection
// outside tables; a drop onto the rows themselves or the row just above them
// is taken but moves nothing.
bool MoveTableRows(const EditingContext &context, const QString &html, int x, int y);
