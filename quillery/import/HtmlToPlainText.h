// Any input text to the text the plain-text engine works on: byte text in the
// input language's code page, without markup when it was HTML, with every
// character that must show as text escaped for the book.
#pragma once

#include <QString>

// In place. Unless `skipPreparation`: the charset detected and the text
// converted (Unicode to the input code page, other Cyrillic code pages to
// Windows-1251). A text that is HTML (IsHtmlText, or `forceTagRemoval`) has
// its numeric references converted (where the code page holds their
// character; the others stay references) and (except for a lit book's text, as
// `sourceExt` tells) its HTML title
// taken as the book's author and title; `prepareOnly` stops there. Then HTML
// has its line ends made from its block elements, its markup removed as an HTML parser reads it and
// its references replaced; a plain text keeps all it holds but the "<br>" tags
// that part texts joined into one file (at a line's end before an empty line). Last, soft
// hyphens go, tabs and no-break spaces become blanks, the text is escaped for
// the book (EscapeTextForBook) and runs of blanks collapse.
// Returns true when each line of the result is one block of the page (a
// paragraph, a heading, a list item, a line its line break ended), its line
// ends all made from the markup; false for a plain text, for a page of too
// few blocks to make them (its own line ends stay), and for a page that holds
// a preformatted block (the line ends its writer wrapped it at stay).
bool HtmlToPlainText(QString &text, const QString &sourceExt, bool forceTagRemoval, bool prepareOnly,
                     bool skipPreparation);

// True when the text has the shape of a page: it begins with a comment, a
// declaration, a processing instruction or the start tag of a known or
// prefixed element that is no phrase element ("<b>", "<span>", "<br>": a page
// saved as text, a library's book in one <pre>), or at least a third of its
// lines that are not blank hold a real HTML tag and the text holds two or
// more. A book that quotes markup in a few of its lines ("use <p> and
// </p>", a whole page quoted on one line) is plain text.
bool IsHtmlText(const QString &text);

// Removes the real HTML tags, comments and declarations (see IsHtmlText) from
// a text that need not be HTML, and what scripts and style sheets hold up to
// their end tags; a "<" that begins none of them stays text.
void RemoveHtmlTags(QString &text);

// "<" becomes "&lt;", and an "&" that would begin a reference becomes "&amp;",
// so that the book shows them; numeric references ("&#233;") stay, since they
// stand for characters the code page lacks.
void EscapeTextForBook(QString &text);

// True when NormalizeLineBreaks would change the text: a lone CR or LF, or a
// character of code 1.
bool NeedsLineBreakNormalizing(const QString &text);
