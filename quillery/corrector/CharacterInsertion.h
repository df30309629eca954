#pragma once

// Single special characters typed into the book at the selection: the
// non-breaking space, dashes and dots, the single angle quotation marks, the
// stress accent and the blank of the space bar. Each is one undo step.

struct EditingContext;

// In place of the selection: the mark character while non-breaking spaces are
// shown marked, otherwise U+00A0.
void InsertNonBreakingSpace(const EditingContext &context);

// After the selection, which stays: the character of `code` in the system
// code page (133 dots, 150 middle dash, 151 long dash); the result is selected.
void InsertSpecialDash(const EditingContext &context, int code);

// Shift with the keys of "<" (188) and ">" (190) on the US English layout,
// Ctrl and Alt up: types U+2039 or U+203A in place of the selection and
// cancels the key. False, with nothing done, for any other key or layout.
bool InsertAngleQuoteForKey(const EditingContext &context, int keyCode, bool ctrl, bool alt, bool shift,
                            bool usLayout);

// The combining acute accent after the first character at or after the
// selection's start.
void InsertStressAccent(const EditingContext &context);

// The space bar: a blank in place of the selection, with Ctrl a non-breaking
// space (the mark while marks are shown); the caret goes before it and the
// key is cancelled.
void TypeSpaceCharacter(const EditingContext &context, bool ctrl);
