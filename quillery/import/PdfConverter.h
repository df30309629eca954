// PDF books through the installed converter pdftohtml (poppler): its HTML
// becomes plain text with the links kept, running page headers are removed,
// and the PDF-text engine makes the working book.
#pragma once

#include "quillery/import/ImportContract.h"

#include <QString>

// How long the converter may run before it is stopped, in seconds.
inline int PdfConverterTimeLimitSeconds = 300;

// The working book made from the PDF file, or a failure the user has been
// told about. The converter runs in a
// folder of its own inside this copy's Temp folder; the book's work folder is
// never emptied, and its book is written whole or not at all.
ImportResult ConvertPdfToHtml0(const ImportRequest &request);

// The converter's whole page (byte text in the book's code page) to the text
// the PDF-text engine takes: page marks, links and pictures kept as tags
// (links into the page become links inside the book), running headers gone.
void PdfHtmlToBookText(QString &text);

// The converter's HTML (byte text in the book's code page, links and
// pictures already protected by the marks 15 and 16) to plain text with one
// line per text line of the PDF.
void PdfHtmlToText(QString &text);
