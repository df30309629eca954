/*
 * Finds the whole rows a selection spans and copies, cuts, deletes or drags them. RowOf maps each
 * end of the selection range to its TR, RowsBetween turns the two ends into the run of rows of one
 * table, and RemoveRows and SelectRows finish the edit. Every change to the document runs inside
 * RunAsOneUnit, so one undo reverses it.
 */
#include "quillery/tables/TableRowCommands.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "platform/clipboard/LwClipboard.h"
#include "platform/sound/Sound.h"
#include "quillery/editor/PicturePaths.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/tables/TableStructureCommands.h"

#include <utility>
#include <vector>

HtmlElement RowOf(const HtmlElement &element)
{
    // The walk stops at the first element whose tag IsPageTag accepts, so a TR above that element
    // is never returned.
    for (HtmlElement e = element; e && !IsPageTag(e.tagName()); e = e.parentElement())
        if (e.tagName() == QLatin1String("TR"))
            return e;
    return {};
}

namespace {

constexpr int DoNotPrompt = 2;

// The rows from `first` to `last` of their table, in the table's order; empty
// unless both are rows of one table.
std::vector<HtmlElement> RowsBetween(const HtmlElement &first, const HtmlElement &last, HtmlElement &table)
{
    // `table` is set even when the result comes back empty.
    table = TableOfPart(first);
    if (!table || TableOfPart(last) != table)
        return {};
    // rowIndex counts within the table's rows collection, so these bounds index `rows` directly;
    // the swap lets the ends come in either order, e.g. 3 and 1 give rows 1, 2, 3.
    int from = first.rowIndex(), to = last.rowIndex();
    if (from > to)
        std::swap(from, to);
    const ElementCollection rows = table.rows();
    std::vector<HtmlElement> between;
    for (int i = from; i <= to; ++i)
        between.push_back(rows.item(i));
    return between;
}

// Removes the rows, or the table when they are all of its rows.
void RemoveRows(const EditingContext &context, HtmlElement table, std::vector<HtmlElement> rows)
{
    // Removing every row would leave an empty table, so the table goes in their place.
    if (int(rows.size()) >= table.rows().length())
        rows = {table};
    context.selection.empty();
    RunAsOneUnit(context, [&] {
        for (HtmlElement &e : rows)
            e.setOuterHTML(QString());
    });
}

// Selects the rows from `first` to `last` and brings them into view: at the
// top when they moved up, at the bottom when they moved down.
void SelectRows(const EditingContext &context, const HtmlElement &first, const HtmlElement &last, bool movedUp)
{
    // The range starts as the text of the first row and is stretched to the end of the last; if
    // the last row cannot be reached, only the first is selected.
    TextRange range = context.selection.createRange();
    if (range.isNull() || !range.moveToElementText(first))
        return;
    TextRange end = range.duplicate();
    if (end.moveToElementText(last))
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
    range.select();
    range.scrollIntoView(movedUp);
}

} // namespace

bool CopyTableRowsToClipboard(const EditingContext &context, const TextRange &range, const QString &html, bool cut,
                              bool forDrag)
{
    // Not taken for a drag, for a selection holding a whole table, for HTML with no row start tag
    // or for a null range.
    if (forDrag || html.contains(QLatin1String("TABLE")) || !html.contains(QLatin1String("<TR")) || range.isNull())
        return false;
    HtmlElement table;
    const std::vector<HtmlElement> rows
        = RowsBetween(RowOf(ElementAtRangeEnd(range, ProbeFirst)), RowOf(ElementAtRangeEnd(range, ProbeLast)), table);
    if (rows.empty())
        return false;
    // Only width, a centred alignment and border carry over to the new table.
    const QString width = table.getAttribute(QStringLiteral("width")).trimmed();
    const QString border = table.getAttribute(QStringLiteral("border")).trimmed();
    QString markup = QStringLiteral("<TABLE");
    if (!width.isEmpty())
        markup += QStringLiteral(" width=") + width;
    if (table.getAttribute(QStringLiteral("align")).trimmed() == QLatin1String("center"))
        markup += QStringLiteral(" align=center");
    if (!border.isEmpty())
        markup += QStringLiteral(" border=") + border;
    markup += QStringLiteral("><TBODY>");
    for (const HtmlElement &row : rows)
        markup += row.outerHTML();
    markup += QStringLiteral("</TBODY></TABLE>");
    FixImageSourcePaths(markup);
    // The view's own copy of the selection runs first; the "LW" record is set after it.
    context.view.ExecWB(HtmlView::CopyCommand, DoNotPrompt);
    SetLwClipboardData(QStringLiteral("LW"), markup, false, false);
    // Rows are removed only after their markup is on the clipboard, since it was read from their
    // outerHTML.
    if (cut)
        RemoveRows(context, table, rows);
    return true;
}

void DeleteTableRows(const EditingContext &context, const QPoint &at)
{
    // With no selection the row at the context point is deleted instead.
    if (context.selection.type() == QLatin1String("None")) {
        DeleteTableRowAtPoint(context, at);
        return;
    }
    const TextRange range = context.selection.createRange();
    if (range.isNull())
        return;
    HtmlElement table;
    const std::vector<HtmlElement> rows
        = RowsBetween(RowOf(ElementAtRangeEnd(range, ProbeFirst)), RowOf(ElementAtRangeEnd(range, ProbeLast)), table);
    if (!rows.empty())
        RemoveRows(context, table, rows);
}

bool MoveTableRows(const EditingContext &context, const QString &html, int x, int y)
{
    // A drag holding no table markup is not taken and does not beep.
    if (!html.contains(QLatin1String("<T")))
        return false;
    const HtmlElement dropCell = ElementFromPoint(context, x, y);
    // The drop must land on a TD itself, not on an element inside a cell.
    if (!dropCell || dropCell.tagName() != QLatin1String("TD")) {
        Beep();
        return false;
    }
    const TextRange range = context.selection.createRange();
    if (range.isNull())
        return false;
    const HtmlElement firstRow = RowOf(ElementAtRangeEnd(range, ProbeFirst));
    // A selection that does not start in a table's row is refused without a beep.
    if (!TableOfPart(firstRow))
        return false;
    HtmlElement table;
    const std::vector<HtmlElement> rows = RowsBetween(firstRow, RowOf(ElementAtRangeEnd(range, ProbeLast)), table);
    const HtmlElement targetRow = RowOf(dropCell);
    if (rows.empty() || TableOfPart(targetRow) != table) {
        Beep();
        return false;
    }
    context.selection.empty();
    // Row numbers from 1: the rows follow the target row.
    const int first = rows.front().rowIndex() + 1;
    const int last = rows.back().rowIndex() + 1;
    const int target = targetRow.rowIndex() + 1;
    // Rows 3 to 5 (first 3, last 5) refuse targets 2 to 5: row 2 is just above them, so following
    // it would leave them where they are.
    if (target >= first - 1 && target <= last) {
        Beep();
        return true;
    }
    QString rowsHtml;
    for (const HtmlElement &row : rows)
        rowsHtml += row.outerHTML();
    bool inserted = false;
    RunAsOneUnit(context, [&] {
        // The copies go in first and the originals are removed only when that worked, all within
        // one undo unit.
        inserted = HtmlElement(targetRow).insertAdjacentHTML(QStringLiteral("afterEnd"), rowsHtml);
        if (inserted)
            for (HtmlElement row : rows)
                row.setOuterHTML(QString());
    });
    // A failed insertion still counts as taken, so the caller moves nothing itself.
    if (!inserted) {
        Beep();
        return true;
    }
    const bool movedUp = target < first;
    const int count = int(rows.size());
    // 0-based index of the first moved row. Rows 3 to 5 onto target 8: removing them moves row 8
    // to index 4, so the moved rows sit at 5 to 7, i.e. 8 - 3. Onto target 1 they sit at 1 to 3.
    const int firstMoved = movedUp ? target : target - count; // from 0
    // The rows are read again, since the old row elements are gone.
    const ElementCollection now = table.rows();
    SelectRows(context, now.item(firstMoved), now.item(firstMoved + count - 1), movedUp);
    return true;
}
