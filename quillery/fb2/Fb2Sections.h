// The body's final shape after the element conversion: sections from the
// titles or the section marks, the body's own title and leading picture,
// empty lines where DuredirBook needs or forbids them, and (plain variant)
// the program's signature. Text in and out is UTF-8 byte text.
#pragma once

#include <QString>

struct Fb2Run;

// The library variant when run.bookForLibrary, else Fb2ArrangeSectionsPlain.
void Fb2ArrangeSections(QString &text, Fb2Run &run);
void Fb2ArrangeSectionsPlain(QString &text, Fb2Run &run);
// Puts "<body>", the leading picture and the body title (author, book title,
// series) in front; sets run.bodyTitle.
void Fb2MakeBodyHead(QString &text, Fb2Run &run);
// An epigraph that follows other content of a section starts a section.
void Fb2SplitSectionsAtEpigraphs(QString &text);
// Control characters XML 1.0 forbids become blanks.
void Fb2BlankInvalidCharacters(QString &text);
// Sections close in order: an end without a start goes, every section still
// open at the end is closed.
void Fb2BalanceSections(QString &text);
