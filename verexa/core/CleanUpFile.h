// The book cleaner's rule files: a table of replacement rows and the scope
// chosen when it was stored. UTF-16LE without a byte-order mark, every field
// followed by one CR: signature, scope, row count N, then five fields a row
// (find text, replacement, and the flags case, regular expression and use as
// "1" or "0"). Texts are stored as typed, notations unexpanded.
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace verexa {

// The cleaner's state for this run of the program: the current rule file
// (empty at every start) and the table font.
inline QString CleanUpFileName;
inline QString CleanUpFontName = QStringLiteral("Ms Sans Serif");
inline double CleanUpFontSize = 9;
inline bool CleanUpFontBold = true;

// "VerexaCleanUpFile" and the characters of codes 233 and 254.
QString CleanUpFileSignature();

// The scopes of a run, as the scope box shows them.
inline const QString WholeBookScope = QStringLiteral("whole book");
inline const QString SelectedFragmentScope = QStringLiteral("selected fragment");
inline const QString FromCursorDownScope = QStringLiteral("from cursor down");
inline const QString FromCursorUpScope = QStringLiteral("from cursor up");

// A row count above this cannot be held; such a file loads without rows.
constexpr int MaxCleanUpRows = 32767;

struct CleanUpTable
{
    QString scope = WholeBookScope;
    QList<CleanerRow> rows;
};

QByteArray CleanUpFileBytes(const CleanUpTable &table);
// Through a temporary file renamed over `path`: a failed write keeps the old file.
[[nodiscard]] bool WriteCleanUpFile(const QString &path, const CleanUpTable &table);

enum class CleanUpFileRead { Read, Missing, BadSignature };
// A refused file leaves `table` as it was. A count that is no number, below 1
// or above MaxCleanUpRows gives no rows; missing fields read as empty texts
// and unset flags; a flag is set only by exactly "1".
CleanUpFileRead ReadCleanUpFile(const QString &path, CleanUpTable &table);

} // namespace verexa
