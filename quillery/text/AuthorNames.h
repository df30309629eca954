// Author lines split into names: "Иван Петров и Мария Петрова", "Karl van Mertz",
// "Petrov, Sidorov". Letter case of the words is never changed.
#pragma once

#include <QList>
#include <QString>

struct AuthorName
{
    QString first;
    QString middle; // may hold several words, each after one blank
    QString last;
};
using AuthorNameTable = QList<AuthorName>;

// One row per author in the order of the text. A text joined by " и " or
// " and " is read as a pair (a shared family name goes to both); otherwise the
// names are separated by commas. An empty text gives no rows.
AuthorNameTable ParseAuthorNames(const QString &text);

// As ParseAuthorNames, but a pair with a shared family name is read as the
// description editor needs it (a middle name only from a part of three or more
// words; a first author of two or more words keeps their own last word), and
// every field is given as UTF-8 byte text.
AuthorNameTable ParseAuthorNamesFb2(const QString &text);

// Rewrites `text` as its names with each last name in front ("Petrov I.I."
// becomes "I.I. Petrov") and returns true; false and `text` unchanged when no
// name is found.
bool IsAuthorNameLike(QString &text);

// Splits CurrentBookAuthor at its first " - " into author (before) and title
// (after) when the author part reads as names (every word, particles aside,
// capitalised with small letters after). Returns false and changes nothing
// otherwise.
bool SplitAuthorTitleAtDash();
