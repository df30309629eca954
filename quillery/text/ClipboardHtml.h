// Turns formatted text pasted from the clipboard (the paste buffer's HTML, tag
// names in capitals) into the book's own markup: justified paragraphs, centred
// bold titles, empty-line paragraphs, and only the inline formatting books keep
// (bold, italic, underline, sub- and superscript, pictures and links).
#pragma once

#include <QString>

void FormatClipboardHtml(QString &html);

// Whether a pasted picture or link keeps the attribute (lower-case name): what
// names the picture or the link and how it is shown stays; event handlers,
// styles, other addresses (lowsrc, srcset, longdesc) go.
bool IsKeptPastedAttribute(const QString &name);
