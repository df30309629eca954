// One table of the book cleaner: replacement rows, the cleaning scope chosen
// for the loaded book and the comment page that describes the table.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct CleanerRow
{
    QString find;
    QString replacement;
    bool matchCase = false;
    bool regExp = false;
    bool enabled = true; // takes part in cleaning ("use")

    bool operator==(const CleanerRow &) const = default;
};

// Cleaning scope of the loaded book: 3 the selection, 4 the whole book.
// Older text tables also hold 0 to 2, which the window shows as the selection.
constexpr qint16 CleanSelectionScope = 3;
constexpr qint16 CleanWholeBookScope = 4;

struct RuleTable
{
    QList<CleanerRow> rows;
    qint16 scope = CleanWholeBookScope;
    QByteArray comment; // the comment page, byte for byte
};
