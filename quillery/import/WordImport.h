// Books the program cannot read well by itself (DOC, RTF, HTML) read by the
// word processor and written out again as one UTF-8 HTML page, in the forms
// the HTML-to-book converter looks for.
#pragma once

#include "platform/word/WordProcessor.h"

#include <QString>

// `htmlPath` receives the page written into `workFolder`, the book's work
// folder (pictures beside it). The user's file is never written: an HTML input is read from a
// copy in this copy's Temp folder that reaches nothing outside the page's own
// folder (WordInputPage.h); its pictures from that folder and below come back
// in the result as paths relative to the page's folder.
// Pictures the copy leaves out are told in one message, and linked style
// sheets it could not find in another. `quiet` hides only the "no result"
// report; a missing program and a run stopped at the time limit are always reported.
[[nodiscard]] bool WordImportDocument(const QString &inputPath, const QString &workFolder, QString &htmlPath,
                                      bool quiet);

// The same for the page joined from a LIT book's parts: its copy loses every
// meta element first, since a part's charset meta need not match the joined
// UTF-8 text and the word processor would read the letters wrongly.
[[nodiscard]] bool WordImportLitHtml(const QString &inputPath, const QString &workFolder, QString &htmlPath,
                                     bool quiet);

// The word processor's HTML rewritten into the forms the converter searches
// for: unquoted align and class values, "<br>", the author meta as
// "<o:Author>", style rules as a selector line and a tab-and-"{" block with
// compact declarations ("font-weight:bold;"), CR LF line ends. Byte text in, byte text out.
void NormalizeWordHtml(QString &html);

// Reports a failed run to the user (see WordImportDocument for which ones).
void ReportWordRun(const WordResult &result, const QString &inputPath, bool quiet);

// Runs the word processor on `inputPath` into this copy's Temp folder or `destinationFolder`.
WordResult RunWord(const QString &inputPath, const QString &target, const QString &destinationFolder);

// Tells the user whether the word processor can serve the program's features.
void CheckMsWordInstallation();
