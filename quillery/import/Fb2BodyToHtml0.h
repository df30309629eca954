// DuredirBook body markup to the book's structure markup, on the import's UTF-8
// byte text (one character per byte).
#pragma once

#include <QString>
#include <QStringList>

// Rewrites paragraphs, titles, subtitles, poems, epigraphs, citations, text
// authors, inline markup, ids and links into book markup, in place, and returns
// the result. `fragment`: a piece of the description (no link rewriting, no
// section marks); `plainTitles`: titles as centred bold lines (notes bodies).
QString ConvertFb2BodyToHtml0(QString &text, bool fragment, bool plainTitles);

// The UTF-8 bytes of a wide text as byte text.
QString Utf8ByteText(const QString &wide);

// The body's elements that stand inside a paragraph (upper-case names): white
// space beside them parts words (WhiteSpaceRunsToBlanks).
extern const QStringList Fb2InlineTags;
