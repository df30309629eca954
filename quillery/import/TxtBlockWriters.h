// The writers of the plain-text engines: each writes one block of the book
// (a paragraph, an epigraph, a verse or a heading) as one line of markup to
// the output of a text pass, or nothing. Texts are byte text.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

#include <QStringList>

// A justified, indented paragraph; a text of blanks writes nothing. A line
// that begins with "-" is written as a dialogue line.
void WriteTxtParagraph(TxtOutputFile &out, const QString &text);

// An epigraph of the first `count` lines (all of them when 0). With
// `withAuthor` the last line becomes the text author; with `asParagraphs` the
// lines are written as plain paragraphs followed by a line break.
void WriteTxtEpigraph(TxtOutputFile &out, const QStringList &lines, bool asParagraphs, bool withAuthor, int count);
// A verse block: as an epigraph, but never with a text author (`withAuthor` is
// cleared on entry) and in the verse colour.
void WriteTxtVerse(TxtOutputFile &out, const QStringList &lines, bool asParagraphs, bool &withAuthor, int count);

// A candidate heading: decides whether the line is a title, a subtitle or a
// plain paragraph (unless `direct`), gives titles their anchor and contents
// line, and writes the result. `in` is the work file the caller reads: its
// position measures how far into the book the heading stands. `subtitle` asks
// for a subtitle and is cleared on every return; `noLeadingBreak` drops the
// line break before a title.
void WriteTxtHeading(TxtInputFile &in, TxtOutputFile &out, const QString &line, bool noLeadingBreak, bool &subtitle,
                     bool direct);
