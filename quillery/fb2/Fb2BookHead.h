// The part of a saved book that the description page reads: its author and
// title headings, its annotation and its first H2.
#pragma once

#include <QString>

class HtmlDocument;

// Loads into `document` the book file at `path` as far as it holds the
// elements named BookAuthor, BookTitle and annotation and its first H2, so
// that they read as in the whole book without parsing the body text after
// them. False when the file cannot be read.
bool LoadBookHead(HtmlDocument &document, const QString &path);
