// Applies the rows of the table shown to the loaded book: to the whole body or
// to the whole elements that the selection touches (the element at the caret
// when its text lies in none), as one undoable change, under the hourglass;
// the element browser's list follows the change.
#pragma once

#include "quillery/cleaner/CleanerRun.h"

#include <QList>
#include <QString>

struct EditingContext;

struct LoadedBookCleaning
{
    bool changed = false; // the book was written back (only when a row changed it)
    QString message; // what to tell the user; empty when all went well
    QList<CleanerRowFailure> failures;
};

// Line breaks in the book's HTML become single blanks first (a blank before
// a break absorbs it), so a find text may span a former line end.
LoadedBookCleaning CleanLoadedBook(const EditingContext &context, const QList<CleanerRow> &rows, bool wholeBook);

// One message for the rows that could not run, naming each and why; empty when none failed.
QString CleanerFailuresMessage(const QList<CleanerRowFailure> &failures);
