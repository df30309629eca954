// What the folder walk decides about one file once its name matched the pattern: whether its extension is
// one of the listed book types, and the cells of its row (name split, size, date and sort keys).
#pragma once

#include "tallyquest/engine/BookRow.h"

#include <QString>

#include <ctime>
#include <optional>

// The text after the name's last "." when it has at most 5 characters, else empty.
QString BookExtension(const QString &name);
// The name without the part from its last ".".
QString BookNameWithoutExtension(const QString &name);

// Whether a lower-case extension is a whole entry of the ";"-separated list, blanks around an entry left
// out; a file without an extension passes only a list holding an empty (or blank) entry between two
// separators.
bool ExtensionPasses(const QString &extension, const QString &extensionList);

// Splits a name without extension into author, title and series; a part the rule does not set stays as passed.
void SplitBookFileName(const QString &name, QString &author, QString &title, QString &series);

// Whether `part` occurs at or after the 1-based position `start` and again behind that occurrence.
bool OccursTwiceFrom(const QString &text, const QString &part, int start);

QString FormatNumberWithSpaces(const QString &digits);
QString SizeSortKey(const QString &digits);
QString SeriesSortKey(const QString &series);
// "yyyy.MM.dd HH:mm" in local time; empty when the time cannot be converted.
QString FormatBookDate(std::time_t time);

// The row of a file whose name matched, or nothing when its extension is not listed.
std::optional<BookRow> MakeBookRow(const QString &fullPath, const QString &fileName, unsigned long long size,
                                   std::time_t date, const QString &extensionList);
