/*
 * Holds the result list's nine column keys and widths, each list built once on first use and
 * shared by reference; their order follows BookCell, so a cell's index picks its key and width.
 */
#include "tallyquest/engine/BookRow.h"

const QStringList &ResultColumnKeys()
{
    static const QStringList keys {QStringLiteral("author"), QStringLiteral("title"), QStringLiteral("serie"),
                                   QStringLiteral("type"),   QStringLiteral("size"),  QStringLiteral("date"),
                                   QStringLiteral("full"),   QStringLiteral("SortSize"), QStringLiteral("SortSer")};
    return keys;
}

const QStringList &ResultColumnWidths()
{
    // The two sort-key columns get width 0.
    static const QStringList widths {QStringLiteral("2500"), QStringLiteral("2500"), QStringLiteral("550"),
                                     QStringLiteral("550"),  QStringLiteral("1000"), QStringLiteral("1450"),
                                     QStringLiteral("8000"), QStringLiteral("0"),    QStringLiteral("0")};
    return widths;
}
