/*
 * Sets the result list up for read-only, whole-row selection of several rows and a copy-only drag.
 * ActedOnRow gives the drag and the file commands the row they act on.
 */
#include "tallyquest/windows/ResultListView.h"

#include "tallyquest/engine/BookRow.h"

#include <QDrag>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>

ResultListView::ResultListView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

int ActedOnRow(const QAbstractItemView *list)
{
    const QItemSelectionModel *selection = list->selectionModel();
    if (!selection)
        return -1;
    const QModelIndex current = list->currentIndex();
    // Example: with three rows selected and the focus on an unselected row, the focus row is
    // passed over, selectedRows finds three rows, and the result is -1.
    if (current.isValid() && selection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

QMimeData *ResultListView::CurrentFileData() const
{
    const int row = ActedOnRow(this);
    if (row < 0)
        return nullptr;
    // The path is read through the model from the CellFull column of that row. A path that is no
    // longer a file gives no drag.
    const QString path = model()->index(row, CellFull).data().toString();
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

// The actions Qt offers are ignored: the drag only ever offers copy, and it does not start at all
// without a file.
void ResultListView::startDrag(Qt::DropActions)
{
    QMimeData *data = CurrentFileData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
