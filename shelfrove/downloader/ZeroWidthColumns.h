#pragma once

#include <QObject>

class QHeaderView;
class QMouseEvent;

// Columns kept at width 0 at the end of a list stay reachable, as in a list view: the divider after the last
// column that has a width belongs to the zero-width columns behind it, and a drag there opens the first of
// them. The header alone would resize only the column before the divider, and the zero-width columns could
// never be shown.
class ZeroWidthColumns : public QObject
{
public:
    explicit ZeroWidthColumns(QHeaderView *header);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The zero-width column that a press at viewport position x opens, or -1.
    int ColumnOpenedAt(int x) const;
    // Viewport position of the divider after the last column that has a width.
    int LastDivider() const;

    QHeaderView *header;
    int opening = -1; // the column being dragged open
};
