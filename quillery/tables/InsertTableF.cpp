/*
 * A window with a GridSize-by-GridSize grid of cells for picking a table size with the mouse, plus
 * boxes for columns and rows and apply and close buttons. Moving over a cell highlights the
 * rectangle from the top-left cell to that cell and writes its column and row into the boxes.
 * Leaving the grid clears the highlight and resets the boxes to 3 by 2 once. Releasing over a
 * cell, or pressing apply, passes the boxes' whole numbers to the insert callback. Apply first
 * raises each box to at least 1 and clamps it to its limit. One window is kept through a
 * SingleWindow.
 */
#include "quillery/tables/InsertTableF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/tables/TableInsertion.h"
#include "quillery/text/RoundHalfEven.h"
#include "quillery/windows/MsgForm.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Holds the window that InsertTableF returns.
SingleWindow<InsertTableWindow> instance;

const char *const NormalStyle = "background: palette(base); border: 1px solid palette(mid);";
const char *const HighlightStyle = "background: #0000ff; border: 1px solid palette(mid);";

// Layout in twips: cells of 285 at a pitch of 300 from (90, 60).
constexpr double CellSizeTw = 285, CellPitchTw = 300, GridLeftTw = 90, GridTopTw = 60;

// The number a box's text starts with, 0 when it starts with none.
double LeadingNumber(const QString &text)
{
    // Optional blanks and sign, then digits with an optional fraction, or a point and digits.
    // "12abc" gives 12, " .5x" gives 0.5, and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).toDouble() : 0;
}

// The box's whole number; false when the text is not a number alone.
bool WholeNumber(const QString &text, int &value)
{
    bool ok = false;
    // Rounds half to even after the range check, so "2.5" gives 2 and "3.5" gives 4; text with
    // anything besides the number fails.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || number > 32767 || number < -32768)
        return false;
    value = RoundHalfEven(number);
    return true;
}

} // namespace

InsertTableWindow::InsertTableWindow(std::function<void(int, int)> insert, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint)
    , insertTable(std::move(insert))
{
    // Closing deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Insert table"));
    // Tracking delivers mouseMoveEvent without a button held.
    setMouseTracking(true);
    for (int i = 0; i < GridSize * GridSize; ++i) {
        auto *cell = new QWidget(this);
        cell->setObjectName(QStringLiteral("Row1_%1").arg(i));
        cell->setAttribute(Qt::WA_StyledBackground);
        // The cells let mouse events through to the window, which finds the cell by geometry in
        // CellAt.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setStyleSheet(QLatin1String(NormalStyle));
        // The "highlighted" property is the cell's state; its style sheet follows it in
        // SetHighlighted.
        cell->setProperty("highlighted", false);
        // Cell i sits in column i % GridSize and row i / GridSize. Cell GridSize + 1 is at column
        // 1, row 1 counted from zero, which places it at (390, 360) twips.
        MoveTw(cell, GridLeftTw + (i % GridSize) * CellPitchTw, GridTopTw + (i / GridSize) * CellPitchTw, CellSizeTw,
               CellSizeTw);
        Row1[i] = cell;
    }
    ColumnsT = new QLineEdit(this);
    RowsT = new QLineEdit(this);
    MoveTw(ColumnsT, 90, 1650, 705, 285);
    MoveTw(RowsT, 870, 1650, 705, 285);
    ApplayB = new QPushButton(QStringLiteral("apply"), this);
    CloseB = new QPushButton(QStringLiteral("close"), this);
    MoveTw(ApplayB, 90, 1980, 735, 315);
    MoveTw(CloseB, 870, 1980, 735, 315);
    // Pressing in either box clears the grid highlight through eventFilter.
    for (QLineEdit *box : {ColumnsT, RowsT})
        box->installEventFilter(this);
    connect(ApplayB, &QPushButton::clicked, this, &InsertTableWindow::ApplayB_Click);
    connect(CloseB, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(TwipsToPixelsX(1665), TwipsToPixelsY(2385));
    FitControlsToText(this);

    // The grid bounds are taken after sizing and fitting, from the first and last cells' final
    // geometry.
    const QRect first = Row1[0]->geometry();
    const QRect last = Row1[GridSize * GridSize - 1]->geometry();
    gridBounds = QRect(first.topLeft(), last.bottomRight());
    SetDefaultTableSize();
}

void InsertTableWindow::PaintRectangularArea(int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    // Rows and columns are 1-based and inclusive, and each bound is clipped at GridSize. For
    // example, (1, 3, 1, 2) highlights cells 0 to 2 and GridSize to GridSize + 2.
    for (int row = firstRow; row <= lastRow && row <= GridSize; ++row)
        for (int column = firstColumn; column <= lastColumn && column <= GridSize; ++column)
            SetHighlighted((row - 1) * GridSize + column - 1, true);
}

void InsertTableWindow::DisPaintRectangularArea(int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    // Nothing is cleared if any bound passes GridSize. MoveOverCell passes column + 1 on the last
    // column, where no cells lie to the right.
    if (std::max(firstColumn, lastColumn) > GridSize || std::max(firstRow, lastRow) > GridSize)
        return;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            SetHighlighted((row - 1) * GridSize + column - 1, false);
}

int InsertTableWindow::HighlightedCellCount() const
{
    int count = 0;
    for (int i = 0; i < GridSize * GridSize; ++i)
        count += IsHighlighted(i) ? 1 : 0;
    return count;
}

bool InsertTableWindow::IsHighlighted(int cell) const
{
    // Indexes outside the grid count as not highlighted.
    return cell >= 0 && cell < GridSize * GridSize && Row1[cell]->property("highlighted").toBool();
}

void InsertTableWindow::SetHighlighted(int cell, bool on)
{
    // A cell already in the wanted state keeps its style sheet untouched.
    if (cell < 0 || cell >= GridSize * GridSize || IsHighlighted(cell) == on)
        return;
    Row1[cell]->setProperty("highlighted", on);
    Row1[cell]->setStyleSheet(QLatin1String(on ? HighlightStyle : NormalStyle));
}

void InsertTableWindow::ClearGridHighlight()
{
    for (int i = 0; i < GridSize * GridSize; ++i)
        SetHighlighted(i, false);
}

void InsertTableWindow::ShowGridCellSize(int cell)
{
    // Converts the 0-based cell index to the 1-based column and row shown.
    ColumnsT->setText(QString::number(cell % GridSize + 1));
    RowsT->setText(QString::number(cell / GridSize + 1));
}

void InsertTableWindow::SetDefaultTableSize()
{
    ColumnsT->setText(QStringLiteral("3"));
    RowsT->setText(QStringLiteral("2"));
}

int InsertTableWindow::CellAt(QPoint point) const
{
    for (int i = 0; i < GridSize * GridSize; ++i)
        if (Row1[i]->geometry().contains(point))
            return i;
    // Points in the 15-twip gaps between cells also give -1.
    return -1;
}

void InsertTableWindow::MoveOverCell(int cell)
{
    // Cleared so the next move outside the grid resets the boxes again.
    sizeReset = false;
    ShowGridCellSize(cell);
    const int column = cell % GridSize + 1, row = cell / GridSize + 1;
    // Highlights up to the cell, then clears everything right of its column in every row and below
    // its row in columns up to it. Going from (4, 4) to (2, 3) thus clears columns 3 and 4, and
    // row 4.
    PaintRectangularArea(1, column, 1, row);
    DisPaintRectangularArea(column + 1, GridSize, 1, GridSize);
    DisPaintRectangularArea(1, column, row + 1, GridSize);
}

void InsertTableWindow::MoveOutsideGrid(QPoint point)
{
    // A point inside the grid's bounds but in a gap keeps the highlight.
    if (gridBounds.contains(point))
        return;
    ClearGridHighlight();
    // The boxes are reset once per stay outside the grid, so values typed there survive later
    // moves.
    if (!sizeReset) {
        SetDefaultTableSize();
        sizeReset = true;
    }
}

void InsertTableWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int cell = CellAt(point);
    if (cell >= 0)
        MoveOverCell(cell);
    else
        MoveOutsideGrid(point);
}

void InsertTableWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside any cell does nothing. Values are taken as the boxes show them, with no
    // clamping to the limits.
    if (CellAt(event->position().toPoint()) < 0)
        return;
    int columns = 0, rows = 0;
    if (WholeNumber(ColumnsT->text(), columns) && WholeNumber(RowsT->text(), rows) && insertTable)
        insertTable(columns, rows);
}

bool InsertTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == ColumnsT || watched == RowsT))
        ClearGridHighlight();
    // The event is passed on, not consumed, so the box still takes the press.
    return QWidget::eventFilter(watched, event);
}

void InsertTableWindow::ApplayB_Click()
{
    struct Box
    {
        QLineEdit *box;
        int limit;
        int value = 0;
    };
    Box boxes[] = {{ColumnsT, MaxInsertedTableColumns}, {RowsT, MaxInsertedTableRows}};
    bool valid = true;
    bool tooLarge = false;
    for (Box &b : boxes) {
        // Text whose leading number is below 1 becomes "1": "0", "abc" and "-2" all do. "5x"
        // stays, then fails as a whole number, and nothing is inserted.
        if (LeadingNumber(b.box->text()) < 1)
            b.box->setText(QStringLiteral("1"));
        bool number = false;
        const double typed = b.box->text().trimmed().toDouble(&number);
        // Any number past the limit is too large, also one past the 16-bit range.
        if (number && (typed > 32767 || RoundHalfEven(typed) > b.limit)) {
            b.box->setText(QString::number(b.limit));
            tooLarge = true;
        } else if (!WholeNumber(b.box->text(), b.value)) {
            valid = false;
        }
    }
    // Nothing is inserted on this press. The too-large box now holds its limit, so a second press
    // can insert.
    if (tooLarge) {
        MyMsgBox((RussianInterface ? QStringLiteral("таблица может иметь не более %1 столбцов и %2 строк")
                                   : QStringLiteral("a table can have at most %1 columns and %2 rows"))
                     .arg(MaxInsertedTableColumns)
                     .arg(MaxInsertedTableRows));
        return;
    }
    if (valid && insertTable)
        insertTable(boxes[0].value, boxes[1].value);
}

InsertTableWindow &InsertTableF(std::function<void(int, int)> insert)
{
    // The callback is moved only into the window this lambda builds.
    return *instance.instance([&] { return new InsertTableWindow(std::move(insert)); });
}

bool InsertTableWindowExists()
{
    return instance.existing() != nullptr;
}
