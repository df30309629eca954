/*
 * Adds and deletes columns and rows of the table under the context point. Each command finds the
 * table with ContextMenuTable and its 1-based column or row with the hit tests, collects the cells
 * or rows to change, then makes every change in one RunAsOneUnit call. TableColumnCount supplies
 * the cell count of a new row and decides when deleting a column deletes the whole table.
 */
#include "quillery/tables/TableStructureCommands.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/text/RoundHalfEven.h"

#include <QString>

#include <QPoint>

namespace {

// Has no content, unlike the cells of EmptyTableHtml.
const QString EmptyCell = QStringLiteral("<TD></TD>");

int ContextColumn(const EditingContext &context, const QPoint &at)
{
    return GetTableColumnAtPoint(context, at.x(), at.y());
}

int ContextRow(const EditingContext &context, const QPoint &at)
{
    return GetTableRowAtPoint(context, at.x(), at.y());
}

void DeleteTable(const EditingContext &context, HtmlElement table)
{
    RunAsOneUnit(context, [&] { table.setOuterHTML(QString()); });
}

} // namespace

int TableColumnCount(const HtmlElement &table)
{
    const ElementCollection rows = table.rows();
    if (rows.length() == 0)
        return 0;
    int cells = 0;
    for (int i = 0; i < rows.length(); ++i)
        cells += rows.item(i).cells().length();
    // Rows of 3, 2 and 2 cells give 7/3 and so 2; rows of 3 and 2 give 2.5, which rounds to 2;
    // rows of 3, 3, 4 and 4 give 3.5, which rounds to 4.
    return RoundHalfEven(double(cells) / rows.length());
}

void AddTableColumn(const EditingContext &context, const QPoint &at, bool afterCurrent)
{
    const HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    // 0 stands for "at the start"; after the current column a real column of at least 1 is needed.
    const int column = afterCurrent ? ContextColumn(context, at) : 0;
    if (afterCurrent && column < 1)
        return;
    const ElementCollection rows = table.rows();
    RunAsOneUnit(context, [&] {
        for (int i = 0; i < rows.length(); ++i) {
            HtmlElement row = rows.item(i);
            const ElementCollection cells = row.cells();
            // A row shorter than the column gets its cell at its end.
            if (!afterCurrent)
                row.insertAdjacentHTML(QStringLiteral("afterBegin"), EmptyCell);
            else if (cells.length() >= column)
                cells.item(column - 1).insertAdjacentHTML(QStringLiteral("afterEnd"), EmptyCell);
            else
                row.insertAdjacentHTML(QStringLiteral("beforeEnd"), EmptyCell);
        }
    });
}

void DeleteTableColumn(const EditingContext &context, const QPoint &at)
{
    const HtmlElement table = ContextMenuTable(context, at);
    const int column = table ? ContextColumn(context, at) : -1;
    if (column < 1)
        return;
    // A count of 1 comes from an average below 1.5, e.g. rows of 1, 1 and 2 cells; rows of 1 and 2
    // give 2 and keep the table.
    if (TableColumnCount(table) == 1) {
        DeleteTable(context, table);
        return;
    }
    const ElementCollection rows = table.rows();
    // Everything to remove is collected before any removal, so each index read from rows and cells
    // refers to the table as it was.
    std::vector<HtmlElement> doomed;
    for (int i = 0; i < rows.length(); ++i) {
        const ElementCollection cells = rows.item(i).cells();
        // Rows too short for the column are left untouched.
        if (cells.length() < column)
            continue;
        // A row left without cells goes with its last one.
        doomed.push_back(cells.length() == 1 ? rows.item(i) : cells.item(column - 1));
    }
    RunAsOneUnit(context, [&] {
        for (HtmlElement &e : doomed)
            e.setOuterHTML(QString());
    });
}

void AddTableRow(const EditingContext &context, const QPoint &at, bool afterCurrent)
{
    const HtmlElement table = ContextMenuTable(context, at);
    if (!table)
        return;
    // Adding before the first row anchors on row 1 and inserts before it.
    const int row = afterCurrent ? ContextRow(context, at) : 1;
    const ElementCollection rows = table.rows();
    if (row < 1 || rows.length() == 0)
        return;
    // Only the first row's alignment is copied to the new row.
    const QString align = rows.item(0).getAttribute(QStringLiteral("align"));
    QString html = align.isEmpty() ? QStringLiteral("<TR>") : QStringLiteral("<TR align=%1>").arg(align);
    html += CrLf;
    // At least one cell, even when the rows hold no cells on average.
    for (int i = std::max(1, TableColumnCount(table)); i > 0; --i)
        html += EmptyCell + CrLf;
    html += QStringLiteral("</TR>");
    HtmlElement anchor = rows.item(row - 1);
    RunAsOneUnit(context, [&] {
        anchor.insertAdjacentHTML(afterCurrent ? QStringLiteral("afterEnd") : QStringLiteral("beforeBegin"), html);
    });
}

void DeleteTableRowAtPoint(const EditingContext &context, const QPoint &at)
{
    const HtmlElement table = ContextMenuTable(context, at);
    const int row = table ? ContextRow(context, at) : -1;
    if (row < 1)
        return;
    const ElementCollection rows = table.rows();
    // Removing the only row would leave an empty table, so the table goes instead.
    if (rows.length() == 1) {
        DeleteTable(context, table);
        return;
    }
    HtmlElement doomed = rows.item(row - 1);
    RunAsOneUnit(context, [&] { doomed.setOuterHTML(QString()); });
}
