#include "tallyquest/windows/ResultListView.h"

#include "tallyquest/engine/BookRow.h"

#include <QDrag>
#include <QFileInfo>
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

QMimeData *ResultListView::CurrentFileData() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return nullptr;
    const QString path = model()->index(current.row(), CellFull).data().toString();
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

void ResultListView::startDrag(Qt::DropActions)
{
    QMimeData *data = CurrentFileData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
