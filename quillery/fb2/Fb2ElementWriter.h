// Writing one element of the book's body as DuredirBook markup: the kinds
// "paragraph", "title", "subtitle", "epigraph", "cite", "verse", "txtaut" and
// "annotation". In a book for a library the element takes the id of the first
// anchor it holds; further anchors of the element become id redirections.
#pragma once

#include <QString>

struct Fb2Run;

// Appends the element's markup to `output`; `text` is left holding what was
// written (or the cleaned text when nothing was). Any other kind is appended
// unchanged.
void HTML_FB2_WriteElement(QString &text, QString &output, const QString &kind, Fb2Run &run);

// The id of the first escaped tag from `openMark` through `closeMark` (at
// most 5000 looked at); every further id of the text is recorded in the run as
// a redirection to it. Empty when the run is not for a library.
QString Fb2TakeEscapedTagId(const QString &text, const QString &openMark, const QString &closeMark, bool matchCase,
                            Fb2Run &run);

// True when the text holds a line break mark and nothing else but blanks.
bool LineWithBrOnly(const QString &text);
// A title italic from its first to its last character loses the italics.
void RemoveEnclosingEmphasis(QString &text);

// The simpler closer of an epigraph or a verse: its lines ("</p>" ends one)
// as "<p>" or "<v>" lines and text authors, wrapped in "<epigraph>" or
// "<stanza>"; empty for any other kind.
QString MakeFb2ClosedTag(const QString &text, const QString &kind);

// The escaped id mark an anchor leaves in the body: an empty "cite" element
// carrying the id, whose brackets are the id marks.
QString Fb2IdMark(const QString &id);
