// The section tree the section editor gives the book: each title has a level
// (1 the top); the check works out which section marks go before each title,
// and "apply" writes them into the live document.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class HtmlDocument;

struct Fb2SectionTree {
    bool ok = false;
    QStringList starts; // the marks before title i: one section start
    QStringList ends;   // the section ends after title i (before title i + 1)
};

// The tree for the titles' levels (the first title always counts as level 1;
// a deeper title may skip levels). The sections still open after the last
// title are closed there, also when the book has one title only.
Fb2SectionTree CheckSectionTree(const QList<int> &levels);

// Deletes every section mark of the document; true when there was one.
bool RemoveSectionMarks(HtmlDocument &document);

// The titles of the document as the editor lists them: text with line ends
// made blanks, trimmed, three blanks in front for every level beyond the first.
QStringList SectionTitleList(const HtmlDocument &document, const QList<int> &levels);

// Removes the old marks and writes the tree's marks before the titles (the
// ends after the last title stay out: the export closes what is open).
// One undo takes it all back. Returns the number of titles, or -1 when the check failed and nothing changed.
int ApplySectionTree(HtmlDocument &document, const QList<int> &levels);
