// What a file is by its content, for files whose extension lies.
#pragma once

#include <QString>

// "doc" (compound-file signature), "rtf" ("{\rtf", exact case), "html"
// (LooksLikeHtml) or "txt".
QString DetectFileTypeByContent(const QString &path);
// "<HTML" in any case and at least 5 "<". With a path the file is read into
// `text` first; UTF-16 text is left converted to the input code page (a text
// that cannot be converted counts as HTML).
bool LooksLikeHtml(QString &text, const QString &path);
