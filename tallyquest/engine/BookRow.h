// One row of the result list: a book file's cells, in the order of the list's columns.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

enum BookCell {
    CellAuthor = 0, // the author, or the whole name when none was split off
    CellTitle,
    CellSerie,
    CellType,
    CellSize, // digits grouped in threes with blanks
    CellDate,
    CellFull, // the full path; every file command uses it
    CellSortSize, // hidden: the size zero-padded
    CellSortSer, // hidden: the series with its number zero-padded
    BookCellCount
};

using BookRow = std::array<QString, BookCellCount>;

// The column keys, which are also the header texts, and the widths in twips.
const QStringList &ResultColumnKeys();
const QStringList &ResultColumnWidths();
