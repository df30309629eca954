// Converting a text from one character set to another.
#pragma once

#include <QString>

// `text` holds one character per byte in `sourceCharset`; it becomes the same
// text's bytes in `targetCharset`, where a character the target lacks is
// written as "&#N;". Markup and references ("<p>", "&lt;") pass unchanged;
// `keepMarkup` is kept for the callers (markup is never touched). An unknown
// charset leaves the text as it was. Unless `quiet`, the step shows on the
// status line.
void ConvertFileEncodingWithBrowser(QString &text, const QString &sourceCharset, const QString &targetCharset,
                                    bool keepMarkup, bool quiet);
