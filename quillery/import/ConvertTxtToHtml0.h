// The tagged-text engine: a text that came out of HTML with its kept tags as
// marks (HtmlToTextKeepMarks) becomes a working ".html0" book. It runs the
// passes of the plain-text engine with pictures standing apart and the marks
// turned back into tags at the end.
#pragma once

#include "quillery/import/ConvertTxtFileToHtml0.h"

#include <QString>

// Converts `text` (changed freely) into the book at `outputPath` and returns
// that path, or "" when a pass ran away (nothing is written then). A book
// part is a body fragment: no page head, signature, bookmarks or contents.
// The markup mode is the caller's and not read; where the conversion says the
// text is a page's lines (TxtFileText::PageLines), each line is a paragraph.
QString ConvertTxtToHtml0(QString &text, const TxtConversion &conversion, const QString &outputPath);

// A tag or link mark broken over several lines is joined back into one line
// (the pieces joined by a blank); one never closed loses its opening brackets.
void JoinBrokenTagLines(QString &text);
