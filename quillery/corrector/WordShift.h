#pragma once

// Rotates the selected words one place to the left: "one two three" becomes
// "two three one". Each word is replaced where it stands, so the blanks and
// the markup between the words stay.

class QString;
struct EditingContext;

// Without a text selection the "no text selected" message; one word or none
// changes nothing. The turn is one undo step, and the
// rotated words stay selected, ready for the next turn. `direction` is "left".
void ShiftSelectedWords(const EditingContext &context, const QString &direction);
