// The element finders of the Enter split: the innermost book block at an end
// of the selection, the special span a paragraph belongs to, and the table
// part under a point. Results are source indexes, -1 when none.
#pragma once

#include <QString>

struct EditingContext;

// The block at the first (`which` "first") or last point of the selection:
// the nearest enclosing DIV, SPAN, TABLE, H2 or P of the character there; a
// page break, or an empty line between blocks, is itself. A centred DIV that opens
// a span (title, subtitle, signature) gives the span; any other centred DIV
// gives itself and sets `kind` to "centred" (otherwise `kind` is left alone).
int GetBookElementAtSelectionEnd(const EditingContext &context, const QString &which, QString &kind);

// Walking back from the element over at most `stepLimit` elements, across
// justified paragraphs, P paragraphs, inline elements and text-author spans: the first other
// SPAN when it is neither a title nor a subtitle; -1 when a heading, BR, HR,
// IMG, TABLE, a DIV that is not justified, a title or subtitle span, the body
// or the limit comes first.
int GetBookElementKind(const EditingContext &context, int elementIndex, int stepLimit);

// Whether the element at a client point of the book view is a TABLE, TR, TD
// or CAPTION or lies inside one; `tagName` gets the nearest such part's tag
// (else the element's own), `elementIndex` that part's source index.
bool IsCaretInTableOrCaption(const EditingContext &context, int x, int y, int &elementIndex, QString &tagName);
