// Any input text to the text the plain-text engine works on: byte text in the
// input language's code page, without markup when it was HTML, with every
// character that must show as text escaped for the book.
#pragma once

#include <QString>

// In place. Unless `skipPreparation`: the charset detected and the text
// converted (Unicode to the input code page, other Cyrillic code pages to
// Windows-1251). A text that is HTML (IsHtmlText, or `forceTagRemoval`) has
// its numeric references converted and (except for a lit book's text, as
// `sourceExt` tells) its HTML title
// taken as the book's author and title; `prepareOnly` stops there. Then HTML
// has its line ends made from its block elements, its markup removed as an HTML parser reads it and
// its references replaced; a plain text keeps all it holds. Last, soft
// hyphens go, tabs and no-break spaces become blanks, the text is escaped for
// the book (EscapeTextForBook) and runs of blanks collapse.
void HtmlToPlainText(QString &text, const QString &sourceExt, bool forceTagRemoval, bool prepareOnly,
                     bool skipPreparation);

// True when a line of the text ends with a real block-breaking tag ("<br>",
// "</p>", "</div>", "</pre>", "</body>", "</html>", ...) or begins with an
// opening one ("<br>", "<dd>", "<dir>"), or when at least a third of its lines
// that are not blank hold a real HTML tag (a known or prefixed element name,
// a comment, a declaration or a processing instruction) and the text holds
// two such tags or more. A real tag inside a sentence ("use <p> and </p>")
// alone leaves a text plain.
bool IsHtmlText(const QString &text);

// Removes the real HTML tags, comments and declarations (see IsHtmlText) from
// a text that need not be HTML; a "<" that begins none of them stays text.
void RemoveHtmlTags(QString &text);

// "<" becomes "&lt;", and an "&" that would begin a reference becomes "&amp;",
// so that the book shows them; numeric references ("&#233;") stay, since they
// stand for characters the code page lacks.
void EscapeTextForBook(QString &text);

// True when NormalizeLineBreaks would change the text: a lone CR or LF, or a
// character of code 1.
bool NeedsLineBreakNormalizing(const QString &text);
