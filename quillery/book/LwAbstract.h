// The abstract of a Leafwright book file made from the book's annotation block.
#pragma once

#include <QString>

// Plain text of the annotation's paragraphs from the block's outer HTML: one
// line per paragraph, each line after the first indented by four blanks, and
// four blanks in front. Centred lines, inner element spans and headings are
// left out. Empty for an empty block.
QString CreateLwAbstract(const QString &annotationOuterHtml);
