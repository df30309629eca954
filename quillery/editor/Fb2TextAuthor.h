// The lines of an epigraph, cite, poem or annotation as DuredirBook paragraphs
// and text authors, carrying the cite ids of a book for a library.
#pragma once

#include <QString>

#include <functional>

// The id of the first escaped tag from `openMark` through `closeMark` in
// `text`; empty unless the export makes a book for a library (Fb2BookForLibrary
// 1) or when no such tag has an id. The body conversion has a fuller one that
// also records later ids; Fb2MakeTextAuthor takes either.
QString Fb2TakeEscapedTagId(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase);

// Takes the cite id out of a line: given the line, its id or empty.
using Fb2CiteIdTaker = std::function<QString(const QString &line)>;
// Fb2TakeEscapedTagId for the cite marker "&lt;cite " .. "&gt;", match case on.
QString TakeCiteMarkerId(const QString &line);

// Writes `line` as "<p>" .. "</p>" (or `elementName`) onto `output`, or with
// `isTextAuthor` as "<text-author>" .. onto `textAuthors`. In a book for a
// library a cite marker's id goes onto the paragraph (`citeId` is used and
// cleared), or, for the first text-author line with one, into
// `textAuthorCiteId`; such a line loses its cite markers and real tags (each
// becomes a blank) and its outer blanks, and keeps its other escapes.
void Fb2MakeTextAuthor(QString &line, QString &output, QString &citeId, bool isTextAuthor, QString &textAuthorCiteId,
                       QString &textAuthors, const QString &elementName,
                       const Fb2CiteIdTaker &takeCiteId = TakeCiteMarkerId);
