#pragma once

// The document's selection: a caret, a text selection, or one object selected
// whole (a control selection). It holds one live range that follows the
// document's changes; createRange() hands out independent copies.

#include "platform/web/TextRange.h"

#include <QString>

class DocumentEditing;
class HtmlDocument;

class Selection
{
public:
    explicit Selection(DocumentEditing &editing);

    // "None" (a caret or nothing), "Text" or "Control".
    QString type() const;
    // A new range for "None" or "Text" (collapsed at the caret for "None");
    // a null range for "Control", which yields createControlRange() instead.
    TextRange createRange() const;
    ControlRange createControlRange() const;
    // Deletes the selected content or object as one undo unit; the caret
    // stays where it was.
    bool clear();
    // Deselects; the caret goes to the selection's start.
    void empty();

    // Engine side: what select(), clicks and keys set.
    void selectRange(const TextRange &range);
    bool selectControl(const HtmlElement &element);
    // Puts the caret at a caret position, or with `extend` moves the
    // selection's moving end there (Shift with caret keys or a click).
    void moveCaretTo(int position, bool extend);
    // The moving end of the selection (where the caret is drawn).
    int focusPosition() const;
    DomPoint focusPoint() const;
    // The live range itself (not a copy): the caret and typed text move it.
    TextRange &liveRange();
    HtmlElement controlElement() const;

private:
    DocumentEditing &editing;
    TextRange range;
    HtmlElement control;
    bool focusAtStart = false;
};

// document.selection
Selection &selectionOf(HtmlDocument &document);
