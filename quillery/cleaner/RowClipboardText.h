// Rows of the cleaner table as clipboard text, in the row form the table has
// always copied, so that rows move between tables and running copies:
//   <DIV id=row><INPUT id=RepWhat value="..."><INPUT id=RepBy value="...">
//   <INPUT id=Case type=checkbox CHECKED>...<INPUT id=RowNum value="1"></DIV>
// Values are escaped; pasting parses values and never inserts the markup.
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QList>
#include <QString>

QString CleanerRowsToClipboardText(const QList<CleanerRow> &rows);

// The checks a text to copy or paste must pass: it holds "<" and
// "<INPUT id=RepWhat", and neither "<BODY" nor "<INPUT id=caption".
bool IsCleanerRowsText(const QString &text);
// The rows of a row-form text (unquoted and single-quoted values too); empty
// when the text holds no row.
QList<CleanerRow> ParseCleanerRowsText(const QString &text);
