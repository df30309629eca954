// The rows of the result list as a table model over one vector, so that a hundred thousand rows stay light.
// The walk's rows wait in a pending batch and reach the view at the folder turns.
#pragma once

#include "tallyquest/engine/BookRow.h"

#include <QAbstractTableModel>

#include <vector>

class ResultListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Clear();
    void AddPending(BookRow &&row);
    void FlushPending(); // the pending rows become rows of the list
    qsizetype PendingCount() const { return qsizetype(pending.size()); }
    int Rows() const { return int(rows.size()); }
    const QString &Cell(int row0, int cell) const { return rows[size_t(row0)][size_t(cell)]; }
    void Sort(int cell, bool ascending);
    void RemoveRow(int row0);

private:
    std::vector<BookRow> rows;
    std::vector<BookRow> pending;
};
