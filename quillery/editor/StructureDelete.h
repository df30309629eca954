// Delete, Backspace and element replacement that keep the book's structure:
// whole selected elements go (or are replaced) as elements, anything else by
// text. Each operation is one undo step.
#pragma once

#include <QString>

class TextRange;
struct EditingContext;

// Delete (Backspace with `isBackspace`) of the selection: one whole element by
// its outerHTML, several by the first one's outerHTML and clearing the rest;
// otherwise the selected text, or the one character beside a caret (nothing
// at the book's end for Delete, its start for Backspace). The key's default
// action is cancelled always for text, and with `cancelKey` for elements.
void EditorDeleteSelection(const EditingContext &context, bool cancelKey, bool isBackspace);

// Deletes the range's text. When it stood between two blanks and the engine
// joined them with a non-breaking space, that space becomes a blank again.
// With `reselect` a caret is left at the deletion point.
void DeleteRangeKeepingBlanks(const EditingContext &context, TextRange &range, bool reselect);

// After a whole-element delete (`spanKind` 1 or 2) puts the caret after the
// indent of the element that moved under it (at most four "&nbsp;");
// otherwise selects `range`.
void SkipIndentAfterDelete(const TextRange &range, int spanKind);

// Puts `newHtml` in place of the selection: one whole element or several by
// element, anything else (unless `wholeElementsOnly`) by removing its
// formatting, deleting it and pasting. `firstIndex` and `lastIndex` get the
// elements the selection touched. With `selectResult` the new content is
// selected. False when nothing was changed.
[[nodiscard]] bool RemoveSelectionFormatting(const EditingContext &context, const QString &newHtml,
                                             bool wholeElementsOnly, bool selectResult, int &firstIndex,
                                             int &lastIndex);
