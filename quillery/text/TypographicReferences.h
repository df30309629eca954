// Numeric references of typographic characters ("&#8194;" .. "&#8725;"):
// special spaces, dashes, quotation marks, bullets, the ellipsis and the like.
#pragma once

#include <QString>

// Replaces each such reference by one character of the system code page, or by
// a plain substitute where the code page has none. Does nothing unless the text
// holds "&#8"; unless `quiet`, shows its step on the status line.
void ReplaceNonStandardHtmlCodes(QString &text, bool quiet);

// The same references in byte text that holds UTF-8: each becomes the UTF-8
// bytes of its character (one character a byte); dashes and special spaces
// become the same plain substitutes as above.
void ReplaceFarHtmlCodesByUtf8(QString &text, bool quiet);
