#pragma once

// The text of a form field being edited in browse mode: a caret, a selection
// anchor, and the edits a person makes with the keys and the clipboard.

#include <QString>

class FieldEditing
{
public:
    // Starts on `value` with the caret (and no selection) at `caret`.
    void start(const QString &value, int caret);

    const QString &text() const { return value; }
    int caret() const { return caretPos; }
    int anchor() const { return anchorPos; }
    bool hasSelection() const { return caretPos != anchorPos; }
    QString selectedText() const;

    // The caret moves to `position` (kept inside the text); `extend` keeps the anchor.
    void moveTo(int position, bool extend);
    void selectAll();
    // Typed or pasted text replaces the selection.
    void insert(const QString &typed);
    // Backspace and Delete: the selection, else the character before or after the caret.
    void deleteBackward();
    void deleteForward();
    // Removes the selection and gives it.
    QString cut();

private:
    void removeSelection();

    QString value;
    int caretPos = 0;
    int anchorPos = 0;
};
