// The lines of an epigraph, cite, poem or annotation as DuredirBook paragraphs
// and text authors, carrying the cite ids of a book for a library.
#pragma once

#include <QString>

#include <functional>

// Reads the id of one escaped tag, given as written from its open mark
// through its close mark; empty when it has none.
using Fb2EscapedTagIdReader = std::function<QString(const QString &tag)>;
// Told of each id after the first, with the first.
using Fb2LaterIdSink = std::function<void(const QString &laterId, const QString &firstId)>;

// The id of the first escaped tag from `openMark` through `closeMark` in
// `text` (at most 5000 tags looked at), read by `readId`. Without `laterIds`
// the search stops at the first id; with it every later id is handed on.
QString Fb2ScanEscapedTagIds(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase,
                             const Fb2EscapedTagIdReader &readId, const Fb2LaterIdSink &laterIds = {});

// Fb2ScanEscapedTagIds reading the tag's "id" attribute; empty unless the
// export makes a book for a library (Fb2BookForLibrary 1). The body conversion
// has its own, which reads its internal marks and records later ids;
// Fb2MakeTextAuthor takes either.
QString Fb2TakeEscapedTagId(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase);

// Takes the cite id out of a line: given the line, its id or empty.
using Fb2CiteIdTaker = std::function<QString(const QString &line)>;
// Fb2TakeEscapedTagId for the cite marker "&lt;cite " .. "&gt;", match case on.
QString TakeCiteMarkerId(const QString &line);

// How the lines' cite ids are marked: whether ids are taken at all (a book
// for a library), how a line gives its id, and how a line that gave one loses
// its marks and real tags.
struct Fb2CiteMarks
{
    bool forLibrary = false;
    Fb2CiteIdTaker takeId;
    std::function<void(QString &line)> cleanLine;
};
// The editor's text: the escaped cite marker, taken when Fb2BookForLibrary is
// 1; a line that gave its id loses the markers and real tags (each becomes a
// blank) and its outer blanks, and keeps its other escapes.
Fb2CiteMarks EscapedCiteMarks();

// Writes `line` as "<p>" .. "</p>" (or `elementName`) onto `output`, or with
// `isTextAuthor` as "<text-author>" .. onto `textAuthors`. In a book for a
// library a cite mark's id goes onto the paragraph (`citeId` is used and
// cleared), or, for the first text-author line with one, into
// `textAuthorCiteId`; such a line is cleaned by `marks`.
void Fb2MakeTextAuthor(QString &line, QString &output, QString &citeId, bool isTextAuthor, QString &textAuthorCiteId,
                       QString &textAuthors, const QString &elementName,
                       const Fb2CiteMarks &marks = EscapedCiteMarks());
