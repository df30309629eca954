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

// Rewrites `text` as its names with each last name in front ("Petrov I.I."
// becomes "I.I. Petrov") and returns true; false and `text` unchanged when no
// name is found.
bool IsAuthorNameLike(QString &text);
