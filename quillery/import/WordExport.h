// The working book saved as a Word document or an RTF file by the word
// processor, from a prepared copy of its HTML: with the advanced export on, the
// book's description is added, its pictures go inside the document and every
// paragraph is justified.
#pragma once

#include <QString>

// The extension of `outputPath` chooses the format ("doc", "rtf", or "htm" for
// an HTML page); any other writes nothing. An existing file at `outputPath` is
// replaced only by a finished export. False and a report to the user when no
// file was made.
bool ExportHtml0ToWord(const QString &sourcePath, const QString &outputPath);

// The first 301 picture tags of `text` become "<IMG src=\"im__N.png\">" with
// the picture converted to that PNG in `folder` (at the tag's size); a tag
// whose picture is missing is removed. `format` names the export in the
// progress texts.
void PrepareWordExportPictures(QString &text, const QString &folder, const QString &format);

// Each "<IMG src=\"im__N.png\">" of `text` carries its picture from `folder`
// as a data address, which the word processor stores inside the document.
void EmbedWordExportPictures(QString &text, const QString &folder);
