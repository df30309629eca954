// Loading, validating and saving a DuredirBook file, without a window: each
// routine says what the status line shows and which sound ends it.
#pragma once

#include "verexa/core/Validation.h"

#include <QString>
#include <QStringList>

namespace verexa {

class FileLineMap;

struct BookOutcome {
    bool ok = false;
    QString status;     // for the message panel
    QString sound;      // a file of the sounds folder, or empty
    bool beep = false;  // the beep fallback
    QString messageBox; // a message the window shows in a box, or empty
    QString viewMessage; // a failed load: what the empty view says
};

// Whether a file can be loaded at all: it exists, is no folder and has a
// DuredirBook extension. A refusal says why; nothing is changed either way.
BookOutcome CheckFbFileToLoad(const QString &path);
// Why a book is shown without its tree: the parser's first fault in the text,
// with the line of the file it stands on.
QString TreeViewSkippedMessage(const QString &text);
// Reads, decodes, cuts out the binary parts, stamps the description, builds
// the view page and writes it to the next page file. On success the document
// globals name the new file and ViewPagePath the page to show.
BookOutcome PrepareFbFile(const QString &path);
// The file as it stands on disk, decoded by its byte-order mark or declaration,
// checked in the command-line mode (ValidateAgainst).
ValidationResult ValidateFileAgainstSchema(const QString &path);
// Writes the view's lines as a DuredirBook file in the save settings, through
// a temporary file renamed over the target. BookSaved is the caller's: only a
// save to the book's own file makes the book saved. When the file is written,
// `fileLines` (when given) numbers the view's text by the file's lines.
BookOutcome SaveFbFile(const QString &path, const QStringList &viewLines, bool quiet,
                       FileLineMap *fileLines = nullptr);

} // namespace verexa
