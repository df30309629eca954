// Small operations of the book editor: Tab types the paragraph indent, Ctrl+T
// copies the selection as tidy indented text, the clipboard read of the
// pasting and moving operations, and reselecting without a jump of the view.
#pragma once

#include <QString>
#include <QVariant>

struct EditingContext;

// The indent replaces the selection (or goes in at the caret); one undo unit.
bool PasteParagraphIndent(const EditingContext &context);

// The selection's text as plain text: on one line only trimmed; over several
// lines with runs of blanks and of line breaks reduced to one and every line
// indented by four blanks.
void CopySelectionAsText(const EditingContext &context);
// The text CopySelectionAsText puts on the clipboard for the selected `text`.
QString TextForCopy(const QString &text);

// The data of the own clipboard format "LW" when the clipboard holds it
// (`clipboardKind` untouched), otherwise the clipboard's text and "NotLw": a
// clipboard holding HTML alone gives the text that HTML shows.
QVariant GetClipboardContent(const EditingContext &context, QString &clipboardKind);

// Selects the current selection again, the view kept where it is. A caret is
// reselected (and the view given the focus) only with `selectCaret`.
void RestoreSelectionKeepScroll(const EditingContext &context, bool selectCaret);
