/*
 * Finds the table, cell and row under a client point of the book view by walking from the element
 * at that point up through its parents, and maps a row or cell back to its own table.
 * GetTableIndexAtPoint gives the innermost table's source index, which TablePartAtPoint and
 * ContextMenuTable turn back into an element with ElementAtIndex. The column and row finders go
 * through TablePartAtPoint, so a point on a border or cell spacing still gives a cell of that
 * table.
 */
#include "quillery/tables/TableHitTests.h"

#include "platform/web/HtmlDocument.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"

#include <QPoint>

namespace {

// Caps the upward walk in GetTableIndexAtPoint at 101 elements; anything nested deeper counts as
// no table.
constexpr int ParentStepLimit = 100;

bool Is(const HtmlElement &element, const char *tag)
{
    return element && element.tagName() == QLatin1String(tag);
}

// The cell (tag "TD") or row ("TR") of `table` at the point.
HtmlElement TablePartAtPoint(const EditingContext &context, int x, int y, const char *tag)
{
    const HtmlElement at = ElementFromPoint(context, x, y);
    const int tableIndex = GetTableIndexAtPoint(context, x, y);
    // Both -1 (no table) and index 0 count as no table here.
    if (!at || tableIndex <= 0)
        return {};
    const HtmlElement table = ElementAtIndex(context, tableIndex);
    // First the element at the point and its parents up to the table itself; the TableOfPart check
    // keeps only parts whose own row and table structure leads to this table.
    for (HtmlElement e = at; e && e != table; e = e.parentElement())
        if (Is(e, tag) && TableOfPart(e) == table)
            return e;
    // On the border or the spacing: walk back, but never out of this table.
    for (int i = at.sourceIndex() - 1; i > tableIndex; --i) {
        const HtmlElement e = ElementAtIndex(context, i);
        if (Is(e, tag) && TableOfPart(e) == table)
            return e;
    }
    return {};
}

} // namespace

HtmlElement TableOfPart(const HtmlElement &part)
{
    // A cell's row is its parent; anything else must itself be a TR.
    HtmlElement e = Is(part, "TD") || Is(part, "TH") ? part.parentElement() : part;
    if (!Is(e, "TR"))
        return {};
    // The table is the row's parent or grandparent (a section element between them); no more than
    // two steps are taken.
    for (int step = 0; step < 2 && e; ++step) {
        e = e.parentElement();
        if (Is(e, "TABLE"))
            return e;
    }
    return {};
}

int GetTableIndexAtPoint(const EditingContext &context, int x, int y)
{
    HtmlElement e = ElementFromPoint(context, x, y);
    for (int step = 0; e && step <= ParentStepLimit; ++step, e = e.parentElement()) {
        // Reaching BODY ends the walk with -1, so an element outside any table gives none.
        if (Is(e, "BODY"))
            return -1;
        if (Is(e, "TABLE"))
            return e.sourceIndex();
    }
    return -1;
}

int GetTableColumnAtPoint(const EditingContext &context, int x, int y)
{
    const HtmlElement cell = TablePartAtPoint(context, x, y, "TD");
    // cellIndex is 0-based; the result is 1-based.
    return cell ? cell.cellIndex() + 1 : -1;
}

int GetTableRowAtPoint(const EditingContext &context, int x, int y)
{
    const HtmlElement row = TablePartAtPoint(context, x, y, "TR");
    return row ? row.rowIndex() + 1 : -1;
}

bool GetTableUnderMouse(const EditingContext &context, const QPoint &at)
{
    const HtmlElement e = ElementFromPoint(context, at.x(), at.y());
    // Only the element right at the point is tested, not its parents, so text inside a cell's own
    // child element does not count.
    for (const char *tag : {"TABLE", "TR", "TD", "CAPTION", "TBODY"})
        if (Is(e, tag))
            return true;
    return false;
}

HtmlElement ContextMenuTable(const EditingContext &context, const QPoint &at)
{
    const int index = GetTableIndexAtPoint(context, at.x(), at.y());
    return index > 0 ? ElementAtIndex(context, index) : HtmlElement();
}
