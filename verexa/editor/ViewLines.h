// Lines of the source view and the selection over them: widening a selection
// to whole lines, selecting it again, the tests for a caret inside a displayed
// tag, and the plain length of view markup. A line is a BODY-level DIV,
// addressed by its sourceIndex (FindLineAtRangeStart/End of the core).
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

class TextRange;

namespace verexa {

// Both ranges start and end at the same places (two line indexes naming one line's text).
bool CoverSameText(const TextRange &a, const TextRange &b);

// Widens the selection to the whole lines it touches; first and last receive
// their indexes (-1 when either is not found, and nothing changes). `select`
// selects them; `wantMarkup` returns their markup (one line: its outerHTML,
// several: the range's htmlText), else ""; `cancelEvent` cancels the current
// event and sets WholeLineSelection; `keepRange` keeps the lines in
// KeptSelectionRange (else it is emptied).
QString ExpandSelectionToNodes(int &first, int &last, bool select, bool wantMarkup, bool cancelEvent,
                               bool keepRange);
void ReselectSelection();

// The whole lines a command rewrites: one line gives its outerHTML; several are
// selected (`range` widened to them) and give their markup, blank + CR LF folded.
struct TouchedLines
{
    int first = 0;
    int last = 0;
    HtmlElement firstLine;
    QString markup;
};
// False when the range lies in no line.
bool TakeTouchedLines(TextRange &range, TouchedLines &lines);

// Two browser steps each, so that Undo (UndoStepCount 2) takes them back whole.
// The new markup goes in before the line goes, so that the page's last line survives.
void ReplaceLine(HtmlElement &line, const QString &markup);
// Deletes the selected whole lines (from line index `first` on) and puts the
// markup in their place; the emptied line the deletion leaves goes with it.
void ReplaceSelectedLines(int first, const QString &markup);
// Selects a selection with a width again; true when there was one (the cleaner then works on it).
bool ReselectFragmentForCleaner();

// The displayed tag around a point: scanning at most 51 characters back for
// "<" (a ">" first ends it) and 51 forward for ">" (a "<" first ends it),
// starting from windows that reach one character outside `from` (collapsed to
// its ends first with `collapseFirst`; otherwise a selection stays inside the
// windows, which then seldom show a lone bracket). On success `tag` (when
// given) receives the range from "<" to ">".
bool FindTagAround(const TextRange &from, bool collapseFirst, TextRange *tag);
// The click point MouseDownRange lies inside a displayed tag; the tag is then selected.
bool IsCaretInsideTag();
// The selection's insertion point lies inside a displayed tag; nothing changes.
bool IsInsertPointInsideTag();

// View markup to its plain text (tags removed, "&lt;" and "&gt;" as one
// character, CR LF dropped); `markup` receives that text, the result is its length.
int GetPlainTextLength(QString &markup);

} // namespace verexa
