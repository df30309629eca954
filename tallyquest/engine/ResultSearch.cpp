/*
 * Sorting and cell search for result rows. SortCellOfColumn maps a visible column to the cell that
 * serves as its key. SortBookRows orders rows by that cell without regard to case. FindTextInCell
 * finds text by 1-based positions and checks word bounds with IsWordSeparator.
 */
#include "tallyquest/engine/ResultSearch.h"

#include <algorithm>

int SortCellOfColumn(int column1Based)
{
    // Column 3 sorts by CellSortSer and column 5 by CellSortSize; any other column maps to cell
    // column-1, so column 1 is cell 0.
    if (column1Based == 3)
        return CellSortSer;
    if (column1Based == 5)
        return CellSortSize;
    return column1Based - 1;
}

void SortBookRows(std::vector<BookRow> &rows, int cell, bool ascending)
{
    // An out-of-range cell leaves the rows unchanged.
    if (cell < 0 || cell >= BookCellCount)
        return;
    // Sorting indexes keeps the moves of the nine texts a row to one pass at the end.
    std::vector<qsizetype> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = QString::compare(rows[a][cell], rows[b][cell], Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<BookRow> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

bool IsWordSeparator(QChar c)
{
    static const QString separators = QStringLiteral(
        u" -_\"\u00AB\u00BB.$#@\u2013*\u2014(){}[]?!%\u2026\u201C\u201D\u201A,\u2019\u2039\u203A");
    return separators.contains(c);
}

bool FindTextInCell(const QString &findText, const QString &cellText, const CellSearch &how, int &foundPosition,
                    int &startPosition)
{
    const Qt::CaseSensitivity cs = how.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A forward search starts no earlier than 1. A backward search keeps -1 to mean the end of the
    // cell.
    if (startPosition < 1 && !how.backwards)
        startPosition = 1;
    qsizetype hit;
    if (how.backwards) {
        const qsizetype from = startPosition == -1 ? cellText.size() : startPosition;
        // The match must end at or before from. Example, "bc" in "abcabc" from -1: lastIndexOf
        // searches from index 4 and finds 4, giving position 5. Searching again from 5 looks from
        // index 3 and finds 1, giving position 2.
        hit = from - findText.size() < 0 ? -1 : cellText.lastIndexOf(findText, from - findText.size(), cs);
    } else {
        // Converts the 1-based start to a 0-based index.
        hit = cellText.indexOf(findText, startPosition - 1, cs);
    }
    // A miss (-1) becomes 0.
    foundPosition = int(hit + 1);
    if (hit < 0) {
        startPosition = 1;
        return false;
    }
    if (how.wholeWord) {
        const qsizetype end = hit + findText.size();
        const bool startOk = hit == 0 || IsWordSeparator(cellText.at(hit - 1));
        // A match that reaches the end of the cell needs no separator after it.
        const bool endOk = findText.size() >= cellText.size() || end >= cellText.size()
                           || IsWordSeparator(cellText.at(end));
        if (!startOk || !endOk) {
            startPosition = 1;
            return false;
        }
    }
    startPosition = foundPosition;
    return true;
}
