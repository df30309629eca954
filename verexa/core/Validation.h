// Validation of the text the view holds: against the DuredirBook schema, or
// only for well-formedness and namespaces.
#pragma once

#include <QByteArray>
#include <QString>

namespace verexa {

struct ValidationResult {
    QString reason;         // cleaned and in the suite's words; empty when the text is valid
    qsizetype position = -1; // in the validated text: where the parser stopped, or the
                             // start tag of the line its reason names
    qsizetype line = 0;      // the line of the position, from 1; 0 when there is none
    qsizetype shownPosition = -1; // the position as the line names it: in the file when its lines
                                  // name the place, else `position`
    QString resultText;     // what the status line says
    bool genreError = false; // the reason names 'genre'
};

class FileLineMap;

// A missing schema is an error ("schema not found: " and the path). Lines are named by
// `fileLines` when it is set (the text stands for a file laid out otherwise), else by the text's own.
ValidationResult ValidateFb2Text(const QString &text, bool againstSchema, const QString &schemaPath,
                                 const FileLineMap *fileLines = nullptr);
ValidationResult ValidateFb2Utf8(const QByteArray &utf8, bool againstSchema, const QString &schemaPath,
                                 const FileLineMap *fileLines = nullptr);
// True when the text does not parse.
bool HasXmlParseError(const QString &text);
// The caret distance from the first view line: the characters the view shows up to the position
// (a line break is one, an "&amp;" of the text the one "&" it shows).
qsizetype ViewCaretDistance(const QString &text, qsizetype position);

} // namespace verexa
