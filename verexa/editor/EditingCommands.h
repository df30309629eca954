// The commands that change the source view in place: coloured fields, delete,
// the no-break space and the single blank, caret steps, undo and redo, copying
// the selection's markup or text, the shift+click widening, case changes and
// the inline tags. They work on the installed view (SourceViewAccess) and keep
// no state of their own.
#pragma once

#include <QString>

namespace verexa {

// kind: "tag", "attribute", "value"; anything else is "text".
void InsertFieldAtSelection(const QString &kind);
// The selection, or the character after the caret (Delete).
void DeleteSelection();
// BackSpace, or Delete (`forward`), over the file's own bare "&" (SourceView.h): the "&" goes, its mark
// stays, as the user's, with the caret in it, so that what is typed there goes to the file as written
// there (BareAmpersandsOfSpan). False, with nothing done, when the key deletes something else.
bool DeleteBareAmpersandAtCaret(bool forward);
// Before the view types `typed` (a key's text) over the selection: when that selection is the file's own
// bare "&", it goes as with Delete, so that the character typed takes its place as the user's text.
void TakeBareAmpersandBeforeTyping(const QString &typed);
void InsertNbspAtSelection();
// direction: "left", anything else moves right.
void MoveCaretByCharacter(const QString &direction);
void InsertSingleSpace(bool nonBreaking);
void UndoEdits();
void RedoEdits();
void CopySelection(bool cut);
void CopySelectionText();
// After a shift+click: widens the selection to whole lines when a whole-line
// selection stands; true when it acted.
bool ExtendSelectionByShiftClick();
// kind: "lower case", "upper case" or "proper case".
void ChangeSelectionCase(const QString &kind);
// Each blank-separated word with its first character in upper case and the rest in lower case.
QString ProperCaseText(const QString &text);
// kind: "Bold", "Italic", "Superscript", "Subscript".
void WrapSelectionInFbTag(const QString &kind);

} // namespace verexa
