// The element conversion of the book's body: paragraphs, headings, centred
// blocks, the structure spans and the section marks become DuredirBook
// elements, bold and italic become "strong" and "emphasis", line breaks and
// empty paragraphs "empty-line". Runs after the note links and pictures were
// escaped and before the section stage; works on the text in memory.
#pragma once

#include <QChar>
#include <QString>

struct Fb2Run;

// `text` (UTF-8 byte text) is converted in place; a text with fewer than two
// "<" is left as it is. Sets run.bodyHasSections.
void ValidateFB2FileWhole(QString &text, Fb2Run &run);

// When `openMark` and `closeMark` occur a different number of times, every
// one of them is deleted.
void HtmlFb2_RemoveBadTags(QString &text, QChar openMark, QChar closeMark);

// Deletes the marks that have no partner inside the text: a close mark with
// no open one before it, an open mark never closed.
void DropUnpairedMarks(QString &text, QChar openMark, QChar closeMark);
