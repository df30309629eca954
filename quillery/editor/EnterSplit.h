// Enter while the book format is kept: an empty paragraph before an element
// (caret at its start) or after it (caret at its end), a cut into two elements
// of the same kind (caret inside), a kept line break in a table cell.
#pragma once

class HtmlElement;
class QString;
class TextRange;
struct EditingContext;

// With KeepBookFormat and ReformatHtml both off, nothing: the engine's own
// Enter runs. A selection is first collapsed to its end, and only the element
// at that point is split. A caret on no book element leaves the key to the
// engine. The split is one undo step.
void SplitParagraphOnEnter(const EditingContext &context);

// When the last mouse press in the view (MouseDownX/Y) hit a table part: a TD
// gets "<BR id=KeepBr>" at the selection's start; TABLE, TR and CAPTION only
// swallow the key. False, with nothing done, off tables.
bool SplitTableCellOnEnter(const EditingContext &context);

// Cuts `element` in two at the caret: `head` (from the element's start to the
// caret) stays in it, `tail` (from the caret to its end) becomes a new element
// of the same kind right after it, and the caret goes before the tail's first
// character. `kind` is what the element finder wrote ("centred" for a centred
// line of its own).
void SplitElement(const EditingContext &context, const HtmlElement &element, const TextRange &head,
                  const TextRange &tail, const QString &kind);
