// The result list's view: rows of equal height (a hundred thousand stay quick), whole-row selection of
// several rows, and a drag that offers the file of the row with the focus, for copying only.
#pragma once

#include <QTreeView>

class ResultListView : public QTreeView
{
public:
    explicit ResultListView(QWidget *parent);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
