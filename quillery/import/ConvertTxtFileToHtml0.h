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
// and are gone after a finished conversion. `markupMode` is for the
// marked-text engine; `leadingEmptyDiv` writes "<DIV></DIV>" after the head.
QString ConvertTxtFileToHtml0(const QString &sourcePath, const QString &markupMode, bool asBookPart,
                              const QString &partOutputPath, bool noLowercaseJoin, bool leadingEmptyDiv);

// The cleaning stages on the whole text, before the layout analysis: control
// characters, lines of one blank, the empty-line rule and the special characters.
void CleanTxtWorkText(QString &workText);
// The preparation of the work file after the layout analysis: dashes,
// punctuation spacing, rules, and the stop line and end mark at the end.
void PrepareTxtWorkText(QString &workText);
