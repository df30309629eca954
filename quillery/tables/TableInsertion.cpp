/*
 * Builds the markup of an empty bordered table and inserts it after the book element found at the
 * start of the selection, inside one RunAsOneUnit call so a single undo removes it. For 2 columns
 * and 1 row the markup is the TABLE and TBODY start tags, one TR holding two width-40 cells each
 * followed by CrLf, then the closing tags.
 */
#include "quillery/tables/TableInsertion.h"

#include "platform/web/HtmlElement.h"
#include "platform/web/TextRange.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/TableCommand.h"

#include <QString>

QString EmptyTableHtml(int columns, int rows)
{
    const QString cell = QStringLiteral("<TD width=40>&nbsp;</TD>") + CrLf;
    QString row = QStringLiteral("<TR>");
    for (int c = 0; c < columns; ++c)
        row += cell;
    row += QStringLiteral("</TR>");
    QString html = QStringLiteral("<TABLE border=1><TBODY>");
    // Room for every copy of the row plus the closing tags.
    html.reserve(html.size() + row.size() * rows + 20);
    for (int r = 0; r < rows; ++r)
        html += row;
    return html + QStringLiteral("</TBODY></TABLE>");
}

bool InsertEmptyTable(const EditingContext &context, int columns, int rows)
{
    // Sizes are checked before any markup is built, so an oversized request allocates nothing.
    if (columns < 1 || rows < 1 || columns > MaxInsertedTableColumns || rows > MaxInsertedTableRows)
        return false;
    TextRange none;
    HtmlElement element = ElementAtIndex(context, GetBookElementAtSelection(context, ProbeFirst, false, false, none));
    if (!element)
        return false;
    const QString html = EmptyTableHtml(columns, rows);
    // The answer is RunAsOneUnit's, given after the insertion.
    return RunAsOneUnit(context, [&] { element.insertAdjacentHTML(QStringLiteral("afterEnd"), html); });
}
