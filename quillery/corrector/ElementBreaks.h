#pragma once

// Structural breaks at the selection: an element cut in two, empty paragraphs
// around an element, a page break after one, and section start or end marks.
// Each is one undo step.

class QPoint;
class QString;
struct EditingContext;

// Cuts the element at the start ("before") or end (any other text) of the
// selection into two elements of its kind; with only a caret, at `click`, the
// client point of the last click in the book view. At an element's very start an empty paragraph goes before
// it instead; where no element stands, two empty paragraphs go in at the point.
void InsertBreakAtElement(const EditingContext &context, const QPoint &click, const QString &position);

// An empty paragraph before and after the element at the selection's start,
// which stays selected; without a selection the "no text selected" message.
void InsertBreaksAroundElement(const EditingContext &context);

// A page break after the element at the selection's end; the selection is
// emptied. False when no element was found (nothing changed).
bool InsertPageBreakAtElement(const EditingContext &context, const QString &position);

// A section start ("start") or end mark before the element at the selection's
// start, then selected.
void InsertSectionMark(const EditingContext &context, const QString &kind);

// The markup of the section start or end mark at nesting level 0.
QString SectionMarkHtml(bool start);
