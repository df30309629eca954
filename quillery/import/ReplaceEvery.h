// Replacing every occurrence of a text in a whole book in one pass.
#pragma once

#include <QString>

// Every occurrence of `from` (exact case) becomes `to`. Unlike QString::replace,
// a longer `to` does not move the rest of the text again for each thousand
// occurrences, so a pass over a book of many megabytes stays linear.
void ReplaceEvery(QString &text, const QString &from, const QString &to);
