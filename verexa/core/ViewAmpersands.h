// The "&" of the book's text on its way to the source view and back.
//
// The view shows the text between tags decoded ("&amp;" as "&", "&#233;" as "é"), and the page
// writes every "&" it shows as "&amp;", so a typed "&" goes back as "&amp;". Tags and comments are
// shown as written, references included, so that an attribute value keeps its "&quot;" and a
// comment, a CDATA section or a processing instruction its own characters; so are the references
// that stand for the view's own marks (U+2039, U+203A and U+007F as characters of the book), which
// the view would read as marks. An "&" of a damaged file that starts no reference (a bare "&", an
// entity XML does not know) is shown as it stands and marked, so that it goes back as the file
// has it and validation finds it where the file holds it.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace verexa {

// For the page: the "&" of tags, comments and the marks' references becomes "&amp;"; a reference to
// "<" or ">" between tags becomes the stand-in of "&lt;" or "&gt;"; an "&" that starts no reference
// becomes ViewBareAmpersand. Runs on the XML text, before its brackets are escaped.
void ShowAmpersandsInView(QString &text);
// The way back, on the XML text the view's lines give once their tags are gone and "&lt;" and "&gt;"
// are brackets again: "&amp;" stays, except where the page wrote the "&" of a tag's or a comment's
// reference or of a mark's, and at the places `bare` (rising) where the view marked a bare "&".
void TakeAmpersandsFromView(QString &text, const QList<qsizetype> &bare = {});

// Which "&"s of what stands in the span of a file's bare "&" go back bare: `content` is the span's text with
// each "&" written "&amp;", as the page writes it; the result holds the places of those "&amp;" in it,
// rising. The file's own "&" left alone (`untouched`) goes back as the file has it. What the user typed in
// its place is written as source, as the validation's advice has it: an "&" that begins one of XML's
// references stays that reference ("&amp;", "&#233;"), and any other "&" is the character itself, so that
// the book comes out well-formed.
QList<qsizetype> BareAmpersandsOfSpan(QStringView content, bool untouched);

// How many characters the view shows for `text` (a part of what Fb2TextFromViewLines gives, from a
// line's start): a line break (CR LF) is one, and so is an "&amp;" between tags.
qsizetype ViewLengthOfText(QStringView text);
// The place in `text` (from a line's start) of the `shown`-th character the view shows of it.
qsizetype TextOffsetOfViewOffset(QStringView text, qsizetype shown);

} // namespace verexa
