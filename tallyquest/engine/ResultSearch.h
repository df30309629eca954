// Sorting the result rows and finding a text in one of their cells.
#pragma once

#include "tallyquest/engine/BookRow.h"

#include <QString>

#include <vector>

// The cell a column sorts by: "serie" and "size" sort by their hidden padded companions.
int SortCellOfColumn(int column1Based);

// Sorts without case, stable: rows with equal keys keep their order in either direction.
void SortBookRows(std::vector<BookRow> &rows, int cell, bool ascending);

// The characters that bound a whole word.
bool IsWordSeparator(QChar c);

struct CellSearch
{
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
};

// Finds `findText` in `cellText` from the 1-based `startPosition` (-1 backwards: from the end). On a match
// returns true with `foundPosition` the 1-based hit and `startPosition` moved to it; else `startPosition`
// goes back to 1 (`foundPosition` keeps a hit refused as no whole word, 0 when there was none).
bool FindTextInCell(const QString &findText, const QString &cellText, const CellSearch &how, int &foundPosition,
                    int &startPosition);
