// The steps of a LIT import after the book was unpacked: joining its parts,
// the plain-text route, and the book's title and author headings.
#pragma once

#include "quillery/import/ImportContract.h"

#include <QString>
#include <QStringList>

// Joins the document parts into one standardised HTML file at `outputPath`. A part that is not HTML goes
// through the plain-text engine as a book part; a style sheet (".css") joins no text, it is
// gathered into ImportStyleText for the converter. With KeepBookFormat the book's
// author and title ride along as paragraphs for the HTML converter.
// `sourceExt` is the extension of the book's source.
void LitStandardizeHtml(const QStringList &parts, const QString &outputPath, const QString &sourceExt);

// The joined HTML `text` made a book by the plain-text engine at
// <the request's work folder>/<book name>.html0 (its body starting with "<DIV></DIV>");
// that path, or empty.
QString LitImportAsText(QString text, const ImportRequest &request);

// Puts the book's author and title headings right after the first
// "<DIV></DIV>", keeping an old heading of another text as a subtitle.
void LitMakeTitleHeaders(QString &text);
