// The plain-text import engine: one text file becomes one working ".html0"
// book with paragraphs joined the right way, titles, subtitles, epigraphs,
// verses, the book's headings and a table of contents.
#pragma once

#include <QString>

// Converts `sourcePath` and returns the path of the book it wrote:
// BookWorkFolder/<name>.html0, or `partOutputPath` when `asBookPart` (a part
// that the caller joins into a larger book: no page head, signature,
// bookmarks or contents). Returns the empty string when a pass stopped on its
// runaway guard. The work files live in this running copy's own Temp folder
// and are gone after a finished conversion. A text that still holds tags,
// from an input other than txt, tcr or kml, goes to the tagged-text engine
// (ConvertTxtToHtml0, which gets `markupMode`) when a keep option is on;
// `leadingEmptyDiv` writes "<DIV></DIV>" after the head.
QString ConvertTxtFileToHtml0(const QString &sourcePath, const QString &markupMode, bool asBookPart,
                              const QString &partOutputPath, bool noLowercaseJoin, bool leadingEmptyDiv);

// The hand-over test on the text read from a file of `extension`: true when
// the text goes to the tagged-text engine; the text has then had its
// character set detected and converted.
bool HandsOverToTaggedEngine(const QString &extension, QString &workText);
