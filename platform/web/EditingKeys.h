#pragma once

// What a key does in a design-mode document when the handlers did not cancel
// it: typing, Enter, Backspace and Delete (also with Ctrl for words), undo
// (Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z), cut, copy and paste, select all,
// Ctrl+B/I/U, and the caret keys (Left, Right, Up, Down, Home, End, PageUp,
// PageDown, with Ctrl for words and the document's ends, with Shift to
// extend). The line keys probe the layout through the document's
// RangeGeometry; without one they do nothing.

#include "platform/web/DomEvents.h"

#include <QString>

class HtmlDocument;
class QKeyEvent;

namespace EditingKeys {

// Runs the default action of a keydown (`typed` is the text the key types);
// true when the key had one.
bool applyDefault(HtmlDocument &document, const DomEvent &keydown, const QString &typed);

// A key press as the view gets it: the document's onkeydown first, then the
// default action unless a handler cancelled it. True when the key was
// consumed (cancelled or acted on).
bool keyPress(HtmlDocument &document, const QKeyEvent &event);

// The control's editing command ids: 11 cut, 12 copy, 13 paste, 15 undo,
// 16 redo, 33 delete. False for other ids or when nothing happened.
bool execWB(HtmlDocument &document, int commandId);

} // namespace EditingKeys
