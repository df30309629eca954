/*
 * Filters mouse events on a header's viewport so that a drag at the divider after the last column
 * that has a width opens the zero-width column behind it. A left press asks ColumnOpenedAt which
 * column it opens and keeps that column in opening. Moves then size it from its own left edge, and
 * the release clears opening. While a drag is under way, or while the pointer hovers over that
 * divider, the events are eaten so that the header does not resize the column in front of the
 * divider.
 */
#include "shelfrove/downloader/ZeroWidthColumns.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <cstdlib>

ZeroWidthColumns::ZeroWidthColumns(QHeaderView *header)
    : QObject(header)
    , header(header)
{
    // Header mouse events arrive at the viewport, not at the header itself; parented to the
    // header, this object goes away with it.
    header->viewport()->installEventFilter(this);
}

int ZeroWidthColumns::LastDivider() const
{
    // Walks the columns in visual order from the right, so moved columns count by their place on
    // screen; hidden columns and columns of width 0 are passed over.
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column) && header->sectionSize(column) > 0)
            return header->sectionViewportPosition(column) + header->sectionSize(column);
    }
    // When no column has a width, the divider is the left edge of the first visual column.
    return header->sectionViewportPosition(header->logicalIndex(0));
}

int ZeroWidthColumns::ColumnOpenedAt(int x) const
{
    // The style's grip margin is the reach around the divider that still counts as a hit, the same
    // slack the header allows its own dividers.
    const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int divider = LastDivider();
    if (std::abs(x - divider) > grip)
        return -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // A column of width 0 that starts exactly at the divider lies behind it; the first such
        // column in visual order is the one opened.
        if (!header->isSectionHidden(column) && header->sectionSize(column) == 0
            && header->sectionViewportPosition(column) == divider)
            return column;
    }
    return -1;
}

bool ZeroWidthColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != header->viewport())
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            opening = ColumnOpenedAt(mouse->position().toPoint().x());
        // Returning true eats the press, so the header starts no resize of its own.
        return opening >= 0;
    case QEvent::MouseMove:
        if (opening >= 0) {
            // The width runs from the column's left edge to the pointer: with the edge at 500 and
            // the pointer at 580, the column gets 80; a pointer left of the edge gives 0.
            const int width = mouse->position().toPoint().x() - header->sectionViewportPosition(opening);
            header->resizeSection(opening, std::max(0, width));
            return true;
        }
        // With no button held, the resize cursor shows over that divider to say a drag will open
        // something there.
        if (mouse->buttons() == Qt::NoButton && ColumnOpenedAt(mouse->position().toPoint().x()) >= 0) {
            header->viewport()->setCursor(Qt::SplitHCursor);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (opening < 0)
            return false;
        opening = -1;
        return true;
    case QEvent::MouseButtonDblClick:
        // The header would fit the column before the divider to its contents.
        return ColumnOpenedAt(mouse->position().toPoint().x()) >= 0;
    default:
        return false;
    }
}
