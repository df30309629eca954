/*
 * Keeps a form field's value with a caret and an anchor, both clamped to the value's length; the
 * selection is the span between them, in either order. Insert and cut always go through
 * removeSelection first, and the two deletes do so when there is a selection, so an edit replaces
 * any selected text and leaves the caret and anchor together.
 */
#include "platform/webview/FieldEditing.h"

#include <algorithm>

void FieldEditing::start(const QString &text, int caret)
{
    value = text;
    // The caret is clamped to the text, so start("abc", 10) leaves caret and anchor both at 3.
    caretPos = anchorPos = std::clamp(caret, 0, int(value.size()));
}

QString FieldEditing::selectedText() const
{
    // The span runs from the lower end for the distance between the ends: caret 4 and anchor 1 in
    // "abcdef" give "bcd".
    return value.mid(std::min(caretPos, anchorPos), std::abs(caretPos - anchorPos));
}

void FieldEditing::moveTo(int position, bool extend)
{
    caretPos = std::clamp(position, 0, int(value.size()));
    if (!extend)
        anchorPos = caretPos;
}

void FieldEditing::selectAll()
{
    anchorPos = 0;
    caretPos = int(value.size());
}

void FieldEditing::removeSelection()
{
    const int from = std::min(caretPos, anchorPos);
    value.remove(from, std::abs(caretPos - anchorPos));
    caretPos = anchorPos = from;
}

void FieldEditing::insert(const QString &typed)
{
    removeSelection();
    value.insert(caretPos, typed);
    // Because removeSelection has already collapsed the selection, the caret ends after the
    // inserted text: typing "xy" at 1 in "ab" gives "axyb" with the caret at 3.
    caretPos = anchorPos = caretPos + int(typed.size());
}

void FieldEditing::deleteBackward()
{
    if (hasSelection()) {
        removeSelection();
    } else if (caretPos > 0) {
        // A CR LF pair goes as one line end.
        const int width = caretPos > 1 && value.mid(caretPos - 2, 2) == QLatin1String("\r\n") ? 2 : 1;
        value.remove(caretPos - width, width);
        caretPos = anchorPos = caretPos - width;
    }
}

void FieldEditing::deleteForward()
{
    if (hasSelection()) {
        removeSelection();
    } else if (caretPos < value.size()) {
        // Delete leaves the caret in place; a CR LF right after it is removed in one step, like
        // Backspace does before it.
        value.remove(caretPos, value.mid(caretPos, 2) == QLatin1String("\r\n") ? 2 : 1);
    }
}

QString FieldEditing::cut()
{
    const QString taken = selectedText();
    removeSelection();
    return taken;
}
