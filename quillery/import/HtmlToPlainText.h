// HTML (or plain) text to plain text in the input language's code page, with
// the line ends of its block elements kept.
#pragma once

#include <QString>

// In place. Unless `skipPreparation`: UTF-16 and numeric references converted,
// the charset detected and converted, and (except for LIT input) the HTML
// title taken as the book's author and title; `prepareOnly` stops there.
// Then tags are removed (only when forced or when the text has block-break
// tags; otherwise escaped "&lt;" "&gt;" come back as "<" ">"), entities and
// soft hyphens replaced, and runs of blanks collapsed.
void HtmlToPlainText(QString &text, bool forceTagRemoval, bool prepareOnly, bool skipPreparation);

// True when NormalizeLineBreaks would change the text: a lone CR or LF, or a
// character of code 1.
bool NeedsLineBreakNormalizing(const QString &text);
