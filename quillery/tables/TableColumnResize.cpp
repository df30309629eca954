/*
 * Implements dragging a table column's width. One TableColumnResizer per HtmlView is found by its
 * object name and owns three viewport children: the handle, the width box and the guide line.
 * Mouse moves over the book call ShowTableResizeHandle, which holds the table under the pointer
 * and puts the handle on a first-row cell's right border. The handle's press, move and release
 * then reach StartResize, DragResize and EndResize through eventFilter. The column and widths
 * recorded at placing and pressing carry through to the release, which passes all first-row widths
 * to ApplyTableColumnWidths.
 */
#include "quillery/tables/TableColumnResize.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/tables/TableCommand.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/text/StringOperations.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QString>

namespace {

// Both bounds are strict, so for a border at 200 the handle shows for x from 197 to 203.
constexpr int HitZone = 4; // a border within 3 pixels of the pointer
constexpr int MinimumCellWidth = 10;
constexpr int CellPadding = 4; // offsetWidth less this is the width attribute

// The element's left edge in the view's client coordinates.
int ClientLeft(const HtmlElement &element)
{
    int left = 0;
    // The offsetLeft values are summed up the offsetParent chain until BODY, then the body's
    // horizontal scroll is subtracted. For example, a cell 10 into a table at 50, with a scroll of
    // 20, gives 40.
    for (HtmlElement e = element; e && e.tagName() != QLatin1String("BODY"); e = e.offsetParent())
        left += e.offsetLeft();
    const HtmlDocument *document = element.document();
    return left - (document ? document->body().scrollLeft() : 0);
}

QString WithoutWidth(const QString &html)
{
    const qsizetype end = html.indexOf(u'>');
    if (end < 0)
        return html;
    // Only the start tag loses its width, so the widths of nested tables and cells are kept.
    return RegExpReplace(html.left(end), QStringLiteral("\\s+width=(\"[^\"]*\"|'[^']*'|[^\\s>]*)"), QString(), false)
        + html.mid(end);
}

} // namespace

bool ApplyTableColumnWidths(const EditingContext &context, HtmlElement table, const std::vector<int> &widths)
{
    // A held table may have been taken out of the document by an earlier edit, and an empty list
    // has nothing to write.
    if (!table || !table.isConnected() || widths.empty())
        return false;
    const ElementCollection rows = table.rows();
    // The vertical scroll is saved before the edit and put back after it, while the horizontal
    // scroll is reset to 0.
    const int scrollTop = context.document.body().scrollTop();
    // A negative border is written as "0", and only when the attribute differs.
    const QString border = QString::number(std::max(0, table.border()));
    context.selection.empty();
    const bool changed = RunAsOneUnit(context, [&] {
        for (int r = 0; r < rows.length(); ++r) {
            const ElementCollection cells = rows.item(r).cells();
            // The loop stops at the shorter of the widths list and the row, so cells past the list
            // keep their widths.
            for (int k = 0; k < int(widths.size()) && k < cells.length(); ++k) {
                HtmlElement cell = cells.item(k);
                const QString width = QString::number(widths[size_t(k)]);
                // Spanning cells and cells already at the width are skipped, so an unchanged table
                // adds nothing to the undo unit.
                if (cell.getAttribute(QStringLiteral("colSpan")).toInt() > 1 || cell.getAttribute(QStringLiteral("width")) == width)
                    continue;
                cell.setAttribute(QStringLiteral("width"), width);
            }
        }
        if (table.getAttribute(QStringLiteral("border")) != border)
            table.setAttribute(QStringLiteral("border"), border);
        // Written back whole, so that an undo gives the tag back as it was.
        if (table.hasAttribute(QStringLiteral("width")))
            table.setOuterHTML(WithoutWidth(table.outerHTML()));
    });
    context.document.body().setScrollLeft(0);
    context.document.body().setScrollTop(scrollTop);
    // The value is RunAsOneUnit's answer: true only when the undo stack gained a unit.
    return changed;
}

TableColumnResizer &TableColumnResizer::Of(HtmlView &view)
{
    // The constructor sets this object name and the view as parent, so every later call returns
    // the same resizer, which goes with the view.
    if (auto *existing = view.findChild<TableColumnResizer *>(QStringLiteral("TableColumnResizer"),
                                                              Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TableColumnResizer(view);
}

TableColumnResizer::TableColumnResizer(HtmlView &view)
    : QObject(&view)
    , view(view)
    , handle_(new QWidget(view.viewport()))
    , widthBox_(new QLabel(view.viewport()))
    , guideLine_(new QLabel(view.viewport()))
{
    setObjectName(QStringLiteral("TableColumnResizer"));
    handle_->setCursor(Qt::SplitHCursor);
    handle_->setMouseTracking(true);
    // The handle's press, move and release come to eventFilter and drive the drag.
    handle_->installEventFilter(this);
    widthBox_->setStyleSheet(QStringLiteral("background: white; border: 1px solid black; font-size: 8pt;"));
    // The guide line lets mouse events through to whatever lies under it.
    guideLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w : std::initializer_list<QWidget *>{handle_, widthBox_, guideLine_})
        w->hide();
}

bool TableColumnResizer::ShowTableResizeHandle(const QString &nodeName, int x, int y)
{
    // Any node name not beginning with "T" counts as leaving the table and drops the held one.
    if (!nodeName.startsWith(u'T')) {
        if (mouseOverTable)
            LetGo();
        return false;
    }
    mouseOverTable = true;
    // A table is looked up only when none is held or the held one is out of the document. An index
    // of 0 or less means no table.
    if (!table || !table.isConnected()) {
        const EditingContext context = EditingContextOf(view);
        const int index = GetTableIndexAtPoint(context, x, y);
        table = index > 0 ? ElementAtIndex(context, index) : HtmlElement();
    }
    PlaceHandle(x, y);
    return true;
}

void TableColumnResizer::LetGo()
{
    mouseOverTable = false;
    table = HtmlElement();
}

void TableColumnResizer::PlaceHandle(int x, int y)
{
    // Only the first row's cells are tried. A table without rows or cells is dropped.
    const ElementCollection cells = table ? table.rows().item(0).cells() : ElementCollection();
    if (cells.length() == 0) {
        table = HtmlElement();
        return;
    }
    for (int i = 0; i < cells.length(); ++i) {
        const HtmlElement cell = cells.item(i);
        const int right = ClientLeft(cell) + cell.offsetWidth();
        if (right - HitZone < x && x < right + HitZone) {
            column = i + 1;
            cellWidth = cell.offsetWidth();
            // The handle is a 1x1 widget under the pointer. Its split cursor is what the user
            // sees.
            handle_->setGeometry(x, y, 1, 1);
            handle_->show();
            handle_->raise();
            return;
        }
    }
    // Away from every border, the handle hides and no drag can start.
    handle_->hide();
}

void TableColumnResizer::ShowWidths(int cell, int tableTotal, int x)
{
    QString text = QString::number(cell);
    // The total is left out when the first row had no cells at the press.
    if (tableWidth > 0)
        text += QStringLiteral(" (%1)").arg(tableTotal);
    widthBox_->setText(text);
    widthBox_->adjustSize();
    // The box sits 2 pixels right of the guide line and 4 pixels above the handle.
    widthBox_->move(x + 2, handle_->y() - widthBox_->height() - 4);
    guideLine_->move(x, 0);
}

void TableColumnResizer::StartResize(QPoint globalPoint)
{
    startPoint = lastAccepted = globalPoint;
    const ElementCollection cells = table ? table.rows().item(0).cells() : ElementCollection();
    tableWidth = 0;
    if (cells.length() > 0) {
        for (int i = 0; i < cells.length(); ++i)
            tableWidth += cells.item(i).offsetWidth();
        // Border on both sides, 2 per cell and 2 more: cells 100, 150 and 200 with border 1 give
        // 450+2+6+2 = 460.
        tableWidth += 2 * std::max(0, table.border()) + 2 * cells.length() + 2;
    }
    shownCellWidth = cellWidth;
    guideLine_->setGeometry(handle_->x(), 0, 1, view.viewport()->height());
    // ViewTextColor is read as hex without '#'. An invalid colour falls back to black.
    const QColor colour(QLatin1Char('#') + ViewTextColor);
    guideLine_->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                  .arg((colour.isValid() ? colour : QColor(Qt::black)).name()));
    ShowWidths(cellWidth, tableWidth, handle_->x());
    for (QLabel *w : {widthBox_, guideLine_}) {
        w->show();
        w->raise();
    }
}

void TableColumnResizer::DragResize(QPoint globalPoint)
{
    if (!widthBox_->isVisible())
        return;
    const int d = globalPoint.x() - startPoint.x();
    // A move that would leave the cell under 10 pixels puts the cursor back at the last accepted
    // point. For example, cellWidth 30 with d = -25 gives 5, so the move is refused.
    if (cellWidth + d < MinimumCellWidth) {
        QCursor::setPos(lastAccepted);
        return;
    }
    // The shown width is the width attribute to be written: cellWidth 108 dragged +20 shows 124,
    // with the table total shown +20.
    shownCellWidth = cellWidth + d - CellPadding;
    ShowWidths(shownCellWidth, tableWidth + d, handle_->x() + d);
    lastAccepted = globalPoint;
}

void TableColumnResizer::EndResize()
{
    if (!widthBox_->isVisible())
        return;
    widthBox_->hide();
    guideLine_->hide();
    const ElementCollection cells = table ? table.rows().item(0).cells() : ElementCollection();
    // A press and release without a move changes nothing.
    if (shownCellWidth == cellWidth || column < 1 || column > cells.length())
        return;
    std::vector<int> widths;
    for (int i = 0; i < cells.length(); ++i)
        widths.push_back(i + 1 == column ? shownCellWidth : cells.item(i).offsetWidth() - CellPadding);
    const HtmlElement resized = table;
    // The table is released first, so the next mouse move looks the table up afresh.
    table = HtmlElement();
    ApplyTableColumnWidths(EditingContextOf(view), resized, widths);
}

bool TableColumnResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != handle_)
        return false;
    // Only a mouse event may be read as one: the handle's show and paint events pass here too.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        StartResize(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseMove:
        DragResize(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        EndResize();
        return true;
    default:
        return false;
    }
}
