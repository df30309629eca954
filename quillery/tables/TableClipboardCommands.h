// Whole tables cut, copied, deleted, pasted from another program, or turned
// into paragraphs.
#pragma once

class QPoint;
struct EditingContext;

// The table at the context point `at` (where the table menu was opened) deleted; with `cut` first put on the
// clipboard as the table itself (HTML for other programs, the "LW" record for
// this one). One undo unit.
void DeleteOrCutTable(const EditingContext &context, const QPoint &at, bool cut);
// The table at the context point put on the clipboard as by a cut; the book
// is not changed.
void CopyTable(const EditingContext &context, const QPoint &at);
// The first whole table of the clipboard's HTML inserted before the book
// element where the selection starts, as one undo unit; a clipboard without
// a table changes nothing.
void PasteTable(const EditingContext &context);
// The table at the context point becomes one paragraph per row.
void TableToText(const EditingContext &context, const QPoint &at);
// Every table of the book removed or (toText) turned into paragraphs, the
// last first, with the progress "...removing tables...N%"; one undo unit.
void RemoveOrConvertAllTables(const EditingContext &context, bool toText);
