// The working book written out as plain text: one line for each paragraph and
// title with a small indent, line breaks inside a paragraph as empty lines, no
// tags, at most one empty line in a row, and a short trailer naming the program.
#pragma once

#include <QDate>
#include <QString>

// The plain text of a book page (byte text in, byte text out: no encoding is
// changed), each line indented by up to six blanks, its trailer dated `date`.
// `singleSpaced` drops every empty line.
QString MakeExportText(QString html, bool singleSpaced, int indentWidth, const QDate &date);

// Writes the plain text of `html` (byte text), or of CurrentHtml0File when
// `html` is null, to `outputPath`, replacing an older file only once the new one
// is written. A failure is reported to the user and returns false.
bool ExportHtml0ToText(const QString &outputPath, const QString *html, bool singleSpaced);
