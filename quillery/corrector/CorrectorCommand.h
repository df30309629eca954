#pragma once

// What every corrector command shares: its refusal messages and the
// selection of what it rewrote.

struct EditingContext;

// "No text selected" in the language of the interface, with a beep.
void ShowNoTextSelectedMessage();

// Selects from caret position `start` to `end` of the book (the text range
// model's positions), for a command that rewrote what lies between them.
void SelectPositions(const EditingContext &context, int start, int end);
