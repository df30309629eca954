// The "format as" converters: each rewrites a piece of book HTML, passed by
// reference, into one kind of book element in its canonical markup. They
// keep the plain text of the piece (its lines are the blocks and line breaks
// it holds); inline formatting does not survive a conversion.
#pragma once

#include <QString>

void FormatAsBookAuthor(QString &html);
void FormatAsBookTitle(QString &html);
void FormatAsTitle(QString &html); // nothing but blanks left: the empty text
void FormatAsSubtitle(QString &html);
void FormatAsParagraph(QString &html); // all lines joined into one paragraph
void FormatAsParagraphKeepStyles(QString &html);
void FormatAsManyParagraphs(QString &html); // one paragraph per line
// The span kinds: one paragraph per line inside the span. `tidyInlineTags`
// is accepted for the callers' sake; the plain-text conversion needs no tidying.
void FormatAsEpigraph(QString &html, bool tidyInlineTags);
void FormatAsEpigraphWithTextAuthor(QString &html, bool tidyInlineTags); // the last line the author
void FormatAsVerse(QString &html, bool tidyInlineTags);
void FormatAsTextAuthor(QString &html, bool tidyInlineTags);
void FormatAsAnnotation(QString &html, bool tidyInlineTags);
void FormatAsCite(QString &html, bool tidyInlineTags);
// DIV, H2 and P blocks become divisions aligned "right", "center" or (any
// other word) plainly; span tags go; a piece without blocks is wrapped in one.
void FormatAsAlignedDivision(QString &html, const QString &alignment, bool tidyInlineTags);

// Converts `html` with the converter of the element whose outerHTML is given:
// the headings, title, subtitle, epigraph, verse, text author and cite keep
// their kind, anything else becomes a paragraph.
void ReapplyElementFormat(QString &html, const QString &elementOuterHtml);
