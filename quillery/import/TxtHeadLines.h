// The book's author, title and subtitle from the first lines of a text work file.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

// Reads the head lines of the work file: a header form ("^", author, title,
// an optional "(subtitle)") or else the first lines fit to be the author and
// the title. Sets CurrentBookAuthor, CurrentBookTitle and TxtBookSubtitle when
// it finds them; lines it passes over are copied to `out`; with
// ImportMakeContents on it writes the contents marker. Stops at the stop line.
// Where each line is a paragraph of a page (`pageLines`), the head ends at the
// first line of the story (IsStoryLine, or a line too long for a heading):
// no line after it leaves the story for the head; and the author is a line
// that reads as a page's byline (IsAuthorLine, or one name that a title
// follows), so that a date or a word alone stays in the story.
void DetectBookHeadLines(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, int &blankCount,
                         bool pageLines = false);
// The same for text extracted from a PDF book, whose first lines are judged
// by the junk-line keywords only (a line with a web address or beginning with
// "-" is copied); the HTML title of an input plays no part. The headings are
// written by the book head of the formatting pass.
void WriteBookAuthorTitleHeadings(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, int &blankCount);
