// The encodings a book may be shown in, and the rewriting of a page's charset
// meta tag that reloading a book in another encoding needs.
#pragma once

#include <QString>
#include <QStringList>

// The 13 names the chooser lists and their charsets, index for index.
const QStringList &EncodingNames();
const QStringList &EncodingCharsets();

// The name of a charset / the charset of a name, compared without case; "" when not listed.
QString GetEncodingNameFromCharset(const QString &charset);
QString GetEncodingCharsetFromName(const QString &name);

// <meta content="text/html; charset=CS" http-equiv="Content-Type">
QString MakeEncodingMetaTag(const QString &charset);

// The preview page of a working file: a file of 4001 bytes or more is cut
// before its first "<DIV " from character 4001 on and loses its links; the
// file's first charset meta tag gives way to one for `charset` at the front.
QString EncodingPreviewText(const QString &fileText, const QString &charset);

// Puts a meta tag for `charset` in place of the page's first one (every copy
// of it), after "<html...>" or, without either, in front of a new "<HTML>".
// False, with the text unchanged, when the page already declares `charset`.
[[nodiscard]] bool RewriteBookCharset(QString &fileText, const QString &charset);

// True when the bytes of `fileText` (byte text) read in `charset` give every
// byte back when written again: a page shown in that charset can be saved
// without writing letters its bytes did not hold. False for an unknown charset.
bool CharsetKeepsEveryByte(const QString &fileText, const QString &charset);
