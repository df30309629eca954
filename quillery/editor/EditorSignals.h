// The system beep of a failed editor operation and the Shift key's state,
// each behind a seam a test can replace.
#pragma once

#include <functional>

class HtmlDocument;

void EditorBeep();
// Whether Shift is held: as the document's current event had it, else as the keyboard has it now.
bool IsShiftKeyDown(HtmlDocument &document);

// Replace the beep or the key state (an empty function restores the system's).
void SetEditorBeepSeam(std::function<void()> beep);
void SetShiftKeySeam(std::function<bool()> shiftDown);

// Cancels the default action of the key event being handled on the document
// (its returnValue becomes false); nothing outside a handler.
void CancelCurrentKeyEvent(HtmlDocument &document);
