// The table context menu's structure commands on the table at the context
// point `at`, where the menu was opened: columns and rows added and deleted through the table's own rows and
// cells (a nested table's rows are not this table's). Each is one undo unit;
// a missing table, row or column changes nothing.
#pragma once

class HtmlElement;
class QPoint;
struct EditingContext;

// An empty cell at the start of every row, or (afterCurrent) behind the
// clicked column's cell; a row too short for that column gets it at its end.
void AddTableColumn(const EditingContext &context, const QPoint &at, bool afterCurrent);
// Removes the clicked column's cell from every row that has one; a table of
// one column is deleted.
void DeleteTableColumn(const EditingContext &context, const QPoint &at);
// A new row of empty cells (as many as the rows hold on average), with the
// first row's alignment, before the first row or (afterCurrent) behind the
// clicked row.
void AddTableRow(const EditingContext &context, const QPoint &at, bool afterCurrent);
// Removes the clicked row; a table of one row is deleted. The delete-row
// command's fallback when nothing is selected.
void DeleteTableRowAtPoint(const EditingContext &context, const QPoint &at);

// The table's column count: its cells over its rows, a half to the even
// number; 0 for a table without rows.
int TableColumnCount(const HtmlElement &table);
