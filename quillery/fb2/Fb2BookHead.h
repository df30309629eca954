// The part of a saved book that the description page reads: its author and
// title headings (or the first two H2 standing for them), its annotation and
// its series subtitle.
#pragma once

#include <QString>

class HtmlDocument;

// Loads into `document` the book file at `path` as far as it holds the
// elements named BookAuthor, BookTitle and annotation, its first two H2, its
// first title and, when it comes before that title, its first subtitle, so
// that they read as in the whole book without parsing the body text after
// them. False when the file cannot be read.
bool LoadBookHead(HtmlDocument &document, const QString &path);

// The series name and number of the book's series subtitle ("(Name - 3)").
// A book head has no layout, so "above the first title" is told by the order
// of the two: a subtitle after the first title is no series line.
void GetBookHeadSequence(const HtmlDocument &document, QString &seriesName, QString &seriesNumber);
