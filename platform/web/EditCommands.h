#pragma once

// The editing commands of the old object model (execCommand on a range or
// on the document's selection, the control's undo/redo/delete ids,
// queryCommandText) and the default editing actions of a design-mode view
// (typing, Enter, Backspace, Delete), each one undo unit.

#include <QString>

class HtmlDocument;
class TextRange;

namespace EditCommands {

// "Delete", "RemoveFormat", "BackColor", "ForeColor", "FontName", "FontSize",
// "Bold", "Italic", "Underline" (any case). False for other names.
bool execOnRange(TextRange &range, const QString &command, const QString &value = {});
// The same on the document's selection, plus "Cut" and "Copy" of the selection.
bool execCommand(HtmlDocument &document, const QString &command, bool showUi = false, const QString &value = {});
// "Undo"/"Redo", or "Can't Undo"/"Can't Redo" when there is nothing to do.
QString queryCommandText(HtmlDocument &document, const QString &command);

bool undo(HtmlDocument &document);
bool redo(HtmlDocument &document);
// The control's delete command: the selection's content, or with a caret the next unit.
bool deleteSelection(HtmlDocument &document);

// Default actions of the design-mode view, at the selection.
bool typeText(HtmlDocument &document, const QString &text); // one unit per run of typing
bool insertParagraph(HtmlDocument &document); // Enter
bool insertLineBreak(HtmlDocument &document); // Shift+Enter
bool deleteBackward(HtmlDocument &document, bool word = false); // Backspace, Ctrl+Backspace
bool deleteForward(HtmlDocument &document, bool word = false); // Delete, Ctrl+Delete

} // namespace EditCommands
