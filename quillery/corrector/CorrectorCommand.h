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

// Around a command that may change many elements (every title, every page
// break): all its changes become one engine undo unit, so that the engine's
// cap on kept units never cuts the command in two.
class BulkUndoUnit
{
public:
    explicit BulkUndoUnit(HtmlDocument &document);
    ~BulkUndoUnit();
    BulkUndoUnit(const BulkUndoUnit &) = delete;
    BulkUndoUnit &operator=(const BulkUndoUnit &) = delete;
    // Closes the unit: 1 when the command changed the document, else 0.
    int Close();

private:
    class Changes;
    HtmlDocument &document;
    Changes *changes;
};

// "No text selected" in the language of the interface, with a beep.
void ShowNoTextSelectedMessage();

// Selects from caret position `start` to `end` of the book (the text range
// model's positions), for a command that rewrote what lies between them.
void SelectPositions(const EditingContext &context, int start, int end);
