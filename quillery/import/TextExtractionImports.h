// Imports that give up a book's own formatting and make the working book from
// its plain text through the plain-text engine. Their intermediate text lives
// in this copy's Temp folder, never in the program folder.
#pragma once

#include <QString>

// Each takes the extension of the book's source (`sourceExt`, lower case) for
// the engines that treat a format's text differently.

// The word processor's UTF-8 text of a DOC or RTF, in the input language's
// code page (1250, 1252, else 1251). The .html0 path, or empty.
QString WordExtractTextImport(const QString &inputPath, const QString &outputPath, const QString &sourceExt);
// The text of an HTML (or mislabelled text) file. The .html0 path, or empty;
// unless `quiet` a failure is reported.
QString ImportHtmlAsText(const QString &inputPath, const QString &outputPath, bool quiet, const QString &sourceExt);
// A Word 6/95 document's main text read directly (see the reader). The .html0 path, or empty.
QString ImportDocWithoutWord(const QString &inputPath, const QString &outputPath, const QString &sourceExt);
// True when the file is a Word 6/95 document; its text (one byte a character,
// control characters turned into line ends and blanks) goes to `text`. The
// character count at offset 564 is clamped to what the file holds after 1280.
bool ReadWord6DocumentText(const QString &path, QString &text);
