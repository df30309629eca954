// A new empty table put after the book element that holds the caret.
#pragma once

#include <QString>

struct EditingContext;

// The largest table the insert window makes: more would be megabytes of
// empty markup.
constexpr int MaxInsertedTableColumns = 100;
constexpr int MaxInsertedTableRows = 1000;

// The markup of a bordered table of empty cells (each a non-breaking space,
// width 40).
QString EmptyTableHtml(int columns, int rows);
// Inserts that table after the book element where the selection starts, as
// one undo unit. False (nothing inserted) without such an element or with a
// size outside 1 to the limits above.
bool InsertEmptyTable(const EditingContext &context, int columns, int rows);
