// The PDF-text engine: the plain text extracted from a PDF book becomes a
// working ".html0" book. It runs the passes of the plain-text engine, tuned to
// hard line ends: an empty line before a lower-case line is a page break
// inside a paragraph, words broken at even line ends are joined, and a lone
// character or a line ending in a lower-case letter joins the next line.
#pragma once

#include <QString>

// Code page the PDF import put the book's text in, -1 when none; the book is
// converted to UTF-8 from it.
inline int PdfTextCodePage = -1;

// Converts the text file into <workFolder>/<name>.html0 and returns that
// path, or "" when a pass ran away (nothing is written then).
QString ConvertPdfTxtToHtml0(const QString &textPath, const QString &workFolder);
