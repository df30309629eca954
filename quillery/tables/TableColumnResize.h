// A table column made wider or narrower by dragging the right border of a
// cell of its first row. Over a held table a one-pixel handle with a resize
// cursor follows the pointer within 3 pixels of such a border; pressing it
// starts a drag (the mouse stays with the handle until the release) that
// shows the new widths in a small box above the pointer, "104 (500)" for the
// cell and the table, and a guide line over the view's height; the release
// writes the widths into the table.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QObject>
#include <QPoint>

class HtmlView;
class QLabel;
class QWidget;
struct EditingContext;

// The widths (a `width` on the first `widths.size()` cells of each of the
// table's own rows; a spanning cell or a missing one is skipped) and the
// table's border; the table loses its own `width` and keeps every other
// attribute. One undo unit; false when nothing changed.
bool ApplyTableColumnWidths(const EditingContext &context, HtmlElement table, const std::vector<int> &widths);

class TableColumnResizer : public QObject
{
public:
    // The resizer of the view, made on first use.
    static TableColumnResizer &Of(HtmlView &view);

    // On every mouse move over the book at client point (x, y) with the node
    // name of the element there; true while the pointer is over a table part
    // (a name beginning with "T").
    bool ShowTableResizeHandle(const QString &nodeName, int x, int y);

    QWidget *handle() const { return handle_; }
    QLabel *widthBox() const { return widthBox_; }
    QLabel *guideLine() const { return guideLine_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TableColumnResizer(HtmlView &view);
    void PlaceHandle(int x, int y);
    void StartResize(QPoint globalPoint);
    void DragResize(QPoint globalPoint);
    void EndResize();
    void ShowWidths(int cellWidth, int tableWidth, int x);
    void LetGo();

    HtmlView &view;
    QWidget *handle_;
    QLabel *widthBox_;
    QLabel *guideLine_;
    bool mouseOverTable = false;
    HtmlElement table;
    int column = 0; // 1-based, in the first row
    int cellWidth = 0; // offsetWidth of that cell when the handle was placed
    int tableWidth = 0;
    int shownCellWidth = 0;
    QPoint startPoint;
    QPoint lastAccepted;
};
