#pragma once

// What every corrector command shares: counting the engine undo units it makes
// (so that one undo takes the whole command back) and its refusal messages.

class HtmlDocument;
struct EditingContext;

// The undo units made on `document` since the counter was made.
class UndoUnitCounter
{
public:
    explicit UndoUnitCounter(HtmlDocument &document);
    int Made() const;

private:
    HtmlDocument &document;
    int start;
};

// "No text selected" in the language of the interface, with a beep.
void ShowNoTextSelectedMessage();

// Selects from caret position `start` to `end` of the book (the text range
// model's positions), for a command that rewrote what lies between them.
void SelectPositions(const EditingContext &context, int start, int end);
