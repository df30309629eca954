// The book cleaner's rule file (".bcf"): little-endian, no signature.
//   row count N (32 bits), scope (16 bits), the constant 1 (16 bits),
//   N rows, then the comment page as the rest of the file.
// A row: find text and replacement text, each a 32-bit length (the text's
// byte count minus 1, or -1 for an empty text) followed by UTF-16LE units;
// then match case, regular expression and enabled as 16-bit flags (1 set,
// anything else cleared).
// And the older text table (".dat") that can be imported.
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QString>

enum class RuleFileRead
{
    Read,
    Missing,
    Damaged, // a count or length that the bytes left cannot hold
};

// Reads a whole rule file. A file with N below 1 reads as a table without rows.
// A damaged file leaves `table` empty.
RuleFileRead ReadRuleFile(const QString &path, RuleTable &table);
// The bytes of a rule file for `table` (whose rows are written as they stand).
QByteArray RuleFileBytes(const RuleTable &table);
// Writes through a temporary file renamed over `path`: a failed write keeps the old file.
[[nodiscard]] bool WriteRuleFile(const QString &path, const RuleTable &table);

// The row count and, when it is positive, the scope of the current rule file,
// read each time a book is opened; nothing of it is kept. False when the file
// is missing or too short.
bool ReadCleanerFileHeader(qint32 *rowCount = nullptr, qint16 *scope = nullptr);

// Reads an older text table: the scope digit "0" to "4" alone on line 1, the
// row count on line 2, then five lines a row (find, replacement, and three
// flags that are set by "True"). False for a bad scope line, a count below 1
// or a missing file; a table that ends early gets empty rows.
bool ReadOldCleanUpTable(const QString &path, RuleTable &table);

// The rule file a "save as" writes for a chosen name: an extension of the file
// name (not of a folder) gives way to ".bcf".
QString RuleFilePathForSaveAs(const QString &chosen);
