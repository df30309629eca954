/*
 * Implements the table model over the row vector. rowCount, columnCount, data and headerData read
 * only `rows`. The walk fills `pending` through AddPending, and FlushPending moves the whole batch
 * in with a single insert notice. Clear, Sort and RemoveRow change `rows` only between the model's
 * begin and end notices, so the view never reads the vector while it is changing.
 */
#include "tallyquest/windows/ResultListModel.h"

#include "tallyquest/engine/ResultSearch.h"

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : BookCellCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    // Only the display role carries text; every other role, and any row past the end, gets an
    // empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= rows.size())
        return QVariant();
    return rows[size_t(index.row())][size_t(index.column())];
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= BookCellCount)
        return QVariant();
    return ResultColumnKeys().at(section);
}

void ResultListModel::Clear()
{
    beginResetModel();
    rows.clear();
    // Pending rows are dropped too, so a later flush cannot bring back rows from the earlier
    // search.
    pending.clear();
    endResetModel();
}

void ResultListModel::AddPending(BookRow &&row)
{
    pending.push_back(std::move(row));
}

void ResultListModel::FlushPending()
{
    if (pending.empty())
        return;
    // Example: with 40 rows shown and 5 pending, rows 40 to 44 are announced. The empty check
    // above keeps the last row from falling below the first.
    beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + pending.size() - 1));
    rows.insert(rows.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    pending.clear();
    endInsertRows();
}

void ResultListModel::Sort(int cell, bool ascending)
{
    // Sorting moves every row, so the whole view is reset rather than told of single moves.
    beginResetModel();
    SortBookRows(rows, cell, ascending);
    endResetModel();
}

void ResultListModel::RemoveRow(int row0)
{
    beginRemoveRows(QModelIndex(), row0, row0);
    rows.erase(rows.begin() + row0);
    endRemoveRows();
}
