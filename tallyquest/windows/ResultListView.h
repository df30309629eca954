// The result list's view: rows of equal height (a hundred thousand stay quick), whole-row selection of
// several rows, and a drag that offers the file of the row with the focus, for copying only.
#pragma once

#include <QTreeView>

class QMimeData;

class ResultListView : public QTreeView
{
public:
    explicit ResultListView(QWidget *parent);

    // The drag's data: the file of the row with the focus mark, when that row is selected and its file is
    // there; null otherwise. The caller owns it.
    QMimeData *CurrentFileData() const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
