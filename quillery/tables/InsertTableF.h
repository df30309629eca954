// The insert-table window: a 5 x 5 grid that lights the cells from its
// top-left corner to the one under the pointer and shows that size in two
// boxes; a release over the grid, or "apply" with typed numbers, inserts a
// table of that size. It stays open for more tables until closed.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

class InsertTableWindow : public QWidget
{
    Q_OBJECT

public:
    // `insert` makes the table (columns, rows).
    explicit InsertTableWindow(std::function<void(int, int)> insert, QWidget *parent = nullptr);

    static constexpr int GridSize = 5;

    void PaintRectangularArea(int firstColumn, int lastColumn, int firstRow, int lastRow);
    void DisPaintRectangularArea(int firstColumn, int lastColumn, int firstRow, int lastRow);
    int HighlightedCellCount() const;

    QWidget *Row1[GridSize * GridSize] = {};
    QLineEdit *ColumnsT = nullptr;
    QLineEdit *RowsT = nullptr;
    QPushButton *ApplayB = nullptr;
    QPushButton *CloseB = nullptr;

    void ApplayB_Click();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ClearGridHighlight();
    void ShowGridCellSize(int cell);
    void SetDefaultTableSize();
    void MoveOverCell(int cell);
    void MoveOutsideGrid(QPoint point);
    int CellAt(QPoint point) const;
    bool IsHighlighted(int cell) const;
    void SetHighlighted(int cell, bool on);

    std::function<void(int, int)> insertTable;
    QRect gridBounds;
    bool sizeReset = false;
};

// The window's one instance, made on first use; closing it releases it.
InsertTableWindow &InsertTableF(std::function<void(int, int)> insert);
bool InsertTableWindowExists();
