// "selected elements -> table": the book elements the selection touches become
// a table, a row for each paragraph or title, its cells split at runs of
// non-breaking spaces.
#pragma once

#include <QString>

struct EditingContext;

// The table markup for the elements' HTML; "" when no line holds text.
// Every row gets as many cells as the widest line has parts, at least two.
// Pictures and links stay in their cells; every other tag becomes a blank.
QString ElementsHtmlToTable(QString html);

// Replaces the top-level elements from the selection's first to its last by
// that table, as one undo unit, and selects the table's text.
void ElementsToTable(const EditingContext &context);
