// Which table, column and row a client point of the book view falls on. The
// table commands of the context menu work at the point where it was opened.
#pragma once

class HtmlElement;
class QPoint;
struct EditingContext;

// The innermost table at the point, -1 when there is none.
int GetTableIndexAtPoint(const EditingContext &context, int x, int y);
// The 1-based column or row of that table's cell at the point, -1 when none:
// the cell that holds the point, else (on the table's border or cell spacing)
// the nearest of the table's own cells before it in source order.
int GetTableColumnAtPoint(const EditingContext &context, int x, int y);
int GetTableRowAtPoint(const EditingContext &context, int x, int y);
// Whether the element right at the context point `at` is a TABLE, TR, TD, CAPTION
// or TBODY: the table context menu opens in place of the editor's own.
bool GetTableUnderMouse(const EditingContext &context, const QPoint &at);

// The table at the context point, null when there is none.
HtmlElement ContextMenuTable(const EditingContext &context, const QPoint &at);
// The table a row or cell belongs to, null for anything else.
HtmlElement TableOfPart(const HtmlElement &part);
