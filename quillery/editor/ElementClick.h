// A click in the editor selects a whole book element; Shift+click extends the
// selection from the element selected before. The status panel names what was
// selected.
#pragma once

#include <QString>

class HtmlElement;
class QPoint;
class TextRange;
struct EditingContext;

// The selection as the last click left it: where the next Shift+click extends from.
extern TextRange StoredRange;

// After a click at `click` (a client point of the book view): selects the book element
// there, or with Shift extends the stored selection to it ("mixture"), and
// leaves CurrentElementIndex, the stored range and the click-state globals for
// the element commands. A click that finds no element beeps, empties the
// selection and clears the panel.
void ShowElementTypeAtCaret(const EditingContext &context, const QPoint &click);

// The panel's name for an element: "paragraph", "div: centred", "epigraph",
// "page break", "line break", "picture", ...
QString ElementTypeStatusText(const HtmlElement &element);
