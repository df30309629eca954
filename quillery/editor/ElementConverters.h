// The "format as" converters: each rewrites a piece of book HTML (as the
// engine serialises it: upper-case tags, CRLF between blocks), passed by
// reference, into one kind of book element in its canonical markup. Anchors
// and pictures survive every kind; with `keepStyles` the line-structured kinds
// and the text author keep bold, italic, underline and the scripts instead.
// The text's own "&lt;" and "&gt;" come out as the single angle quotes.
#pragma once

#include <QString>

// One line of text: nothing but blanks left gives the empty text. The book
// author and title also go to CurrentBookAuthor ("" when empty) and
// CurrentBookTitle (only when not empty).
void FormatAsBookAuthor(QString &html);
void FormatAsBookTitle(QString &html);
void FormatAsTitle(QString &html);
void FormatAsSubtitle(QString &html);
void FormatAsTextAuthor(QString &html, bool keepStyles);
// All lines joined into one paragraph, words hyphenated at line ends joined;
// a whole epigraph, verse or cite of several paragraphs comes apart into
// paragraphs that keep their formatting instead.
void FormatAsParagraph(QString &html);
// As FormatAsParagraph, keeping fonts, bold, italic, underline and the scripts.
void FormatAsParagraphKeepStyles(QString &html);
// One title or subtitle element as a paragraph: only the span, font, block,
// bold and italic tags go.
void FormatAsPlainParagraph(QString &html);
void FormatAsManyParagraphs(QString &html); // one paragraph per block
// The span kinds: one paragraph per block inside the span; empty blocks are
// dropped (inside a verse they are stanza breaks). With `keepStyles` text
// authors inside the piece keep their kind and go last.
void FormatAsEpigraph(QString &html, bool keepStyles);
void FormatAsEpigraphWithTextAuthor(QString &html, bool keepStyles); // the last line the author
void FormatAsVerse(QString &html, bool keepStyles);
void FormatAsAnnotation(QString &html, bool keepStyles);
void FormatAsCite(QString &html, bool keepStyles);
// DIV, H2 and P blocks become divisions aligned "right", "center" or (any
// other word) plainly; span tags go, other tags stay; a piece without blocks
// is wrapped in one. An empty plain division is an empty paragraph.
void FormatAsAlignedDivision(QString &html, const QString &alignment, bool keepStyles);

// Converts `html` with the converter of the element whose outerHTML is given:
// the headings, title, subtitle, epigraph, verse, text author and cite keep
// their kind, anything else becomes a paragraph.
void ReapplyElementFormat(QString &html, const QString &elementOuterHtml);
