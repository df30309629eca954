// The look-ahead routines of the plain-text engines. At a blank line, after a
// heading and at the start of the book they read the next short block of
// lines, decide whether it is a title, an epigraph or a verse and write it in
// that form; otherwise they set the read position back so that the engine
// reads the same lines again as ordinary text. Also the one-line heading test.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

// True when the line is a heading or a separator line ("***", "xxx", "---",
// a run of underscores...). With the mode "JustCheck" it only answers (and may
// set TxtSubtitleWanted); with an empty mode it also writes the heading.
// A chapter title by the heading rules: a chapter keyword with a number, a
// capital or one word after it ("Глава 2. Название", "Chapter one"), or a
// numbered heading ("4.1. Раздел"), shorter than 40 characters. Such a line
// is never joined to a paragraph and never taken as the book's author.
bool IsChapterTitleLine(const QString &line);
// Whether the line begins with the number of a section or a question, as a
// heading or a line of the contents does: numbers of one or two digits each
// ended by a point ("2.", "3.1.2."), a blank, then a letter, a bracket or a
// quotation mark. A year ("1945.") is no such number.
bool BeginsWithSectionNumber(QStringView line);
bool CheckTitleLine(TxtInputFile &in, TxtOutputFile &out, const QString &line, const QString &mode);

// Titles made of blocks of at most `maxLines` lines each shorter than
// `maxLength` characters, and an enclosed
// first line of the book. `blockWritten` is set when a block was written.
bool TryTitleBlock(TxtInputFile &in, TxtOutputFile &out, int maxLines, int maxLength, bool &blockWritten);

// Epigraphs and verses of at most `maxLines` lines no longer than `maxLength`
// characters (0: MaxEpigraphLength). False at once when FindEpigraphs is off.
// `afterTitle` tells that a heading was just written.
bool TryEpigraphOrVerseBlock(TxtInputFile &in, TxtOutputFile &out, int maxLines, int maxLength, bool startFlag,
                             bool afterTitle);

// The line without a hyphen at its end when a letter stands before it
// (`hyphenCut` tells); CR LF become blanks and runs of blanks one.
QString CutLineEndHyphen(QString &line, bool &hyphenCut);

// Rules shared with the verse runs.
bool IsVerseLikeBlock(const QStringList &lines, bool &rejected);
bool HasRepeatedMarkBeforeLast(const QStringList &lines);
// The quotation-mark and full-stop position rule of the text-author tests.
bool HasAuthorMarkPosition(const QString &line);
bool BeginsAsAuthorLine(const QString &line);
