#pragma once

// Charsets of HTML pages: which one a page is in (byte-order mark, then the
// charset of its <meta>, then windows-1251) and the bytes a page is saved as.

#include <QByteArray>
#include <QString>

namespace HtmlCharset {

// The Windows code page of a charset name ("windows-1251", "koi8-r", "utf-8"...), -1 when unknown.
int codePageOf(const QString &charsetName);
// The canonical lower-case name of a known charset name ("cp1251" -> "windows-1251"); "" when unknown.
QString canonicalName(const QString &charsetName);

// The charset a <meta> near the start of the page declares, lower case, or "".
QString declaredCharset(const QByteArray &bytes);

// Decodes a page. `charset` receives the name it was decoded with.
QString decodePage(const QByteArray &bytes, QString *charset);

// Whether the bytes are the page's UTF-8 just as they stand: no byte-order
// mark, UTF-8 by its charset, no broken sequence. Such a page need not be decoded.
bool isUtf8Page(const QByteArray &bytes);

// How a character the charset cannot hold is written: "&#N;" or "&#xH;" (its
// code point in decimal or hexadecimal).
enum class Reference { Decimal, Hexadecimal };

// Encodes text in `charsetName`; a character the charset cannot hold is
// written as a character reference. No byte-order mark.
QByteArray encodePage(const QString &text, const QString &charsetName, Reference form = Reference::Decimal);

} // namespace HtmlCharset
