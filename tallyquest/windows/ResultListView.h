// The result list's view: rows of equal height (a hundred thousand stay quick), whole-row selection of
// several rows, and a drag that offers the file of the row with the focus, for copying only.
#pragma once

#include <QTreeView>

class QMimeData;

// The row the file commands (go, view, drag) act on: the row with the focus mark when the list shows it
// selected, else the one selected row; -1 when there is none, so that no command acts on a row the list does
// not show selected (a delete leaves the focus mark on a row it does not select).
int ActedOnRow(const QAbstractItemView *list);

class ResultListView : public QTreeView
{
public:
    explicit ResultListView(QWidget *parent);

    // The drag's data: the file of the row ActedOnRow names, when there is one and its file is there; null
    // otherwise. The caller owns it.
    QMimeData *CurrentFileData() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
