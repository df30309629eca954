// What every book carries as a whole: the program's signature block at its end,
// safe file names made from titles, and the file of a new, empty book.
#pragma once

#include <QString>

// The address the signature and the text export give for questions.
inline constexpr char SignatureContactAddress[] = "leafwright@example.org";

// Appends the signature block (with today's date) and the closing empty
// paragraph. It does not look for an earlier signature: run RemoveSignature first.
void AppendSignature(QString &bookText, bool lineBreaks);
// Removes the signature span; without a whole span, cuts the text before the
// signature's "created with" line. A book without a signature stays as it is.
void RemoveSignature(QString &bookText);
// Cuts the signature subtitle off the body of an imported DuredirBook text.
void RemoveFb2Signature(QString &fb2Text);
// Turns a title into a name usable as a file name ("untitled_" and five random
// digits when nothing is left). With alsoAngleQuotes the guillemets and single
// angle quotes become blanks too.
void MakeSafeFileName(QString &name, bool alsoAngleQuotes);
// The text of the new book's first paragraph, selected when the book is shown
// so that the first key typed replaces it.
inline const QString NewBookPlaceholder = QStringLiteral("Start to type here");
// Writes the new, empty book to NewBookFile; false when it could not be
// written (an older file of that name then stays).
[[nodiscard]] bool NewBookTemplate();
