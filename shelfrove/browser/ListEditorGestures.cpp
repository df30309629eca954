// Renaming an entry in a box laid over its row, and moving an entry by dragging it. Rows are taken to be
// 15 pixels high, the first visible one starting 3.7 pixels below the top of the list.
#include "shelfrove/browser/ListEditorF.h"

#include "shelfrove/browser/ShelfroveDefinition.h"
#include "platform/forms/FormGeometry.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

using namespace Shelfrove;

namespace {

constexpr double RowHeightPixels = 15;
constexpr double FirstRowPixels = 3.7;

} // namespace

int ListEditorWindow::FirstVisibleRow() const
{
    return ListNames->verticalScrollBar()->value();
}

void ListEditorWindow::rename1_Click()
{
    const int r = ListNames->currentRow();
    if (r < 0 || r >= LinkNames.size())
        return;
    const int first = FirstVisibleRow();
    const double contentHeight =
        TwipsPerPixelY * RowHeightPixels * ListNames->count() + TwipsPerPixelY * FirstRowPixels;
    const double boxWidth =
        WidthTw(ListNames) - (contentHeight > HeightTw(ListNames) ? 20 : 4) * TwipsPerPixelX;
    const double boxTop = TwipsPerPixelY * RowHeightPixels * r + TwipsPerPixelY * FirstRowPixels
        - TwipsPerPixelY * RowHeightPixels * first;
    MoveTw(Text1, LeftTw(ListNames) + 2 * TwipsPerPixelX, boxTop, boxWidth, HeightTw(Text1));
    Text1->setText(LinkNames[r]);
    RenameRow = r;
    Text1->show();
    Text1->raise();
    Text1->setFocus(Qt::OtherFocusReason);
}

void ListEditorWindow::Text1_End()
{
    Text1->hide();
    if (RenameRow < 0 || RenameRow >= LinkNames.size() || RenameRow >= ListNames->count())
        return;
    const QString newName = Text1->text();
    LinkNames[RenameRow] = newName;
    ListNames->item(RenameRow)->setText(newName);
}

void ListEditorWindow::ListNames_MouseDown()
{
    MouseIsDown = true;
    InMouseUp = false;
    const int current = ListNames->currentRow();
    DragFromRow = static_cast<qint16>(
        current >= 0 && ListNames->item(current)->isSelected() ? current : -1);
}

void ListEditorWindow::ListNames_MouseMove(double y)
{
    if (MouseIsDown && !InMouseUp && DragFromRow != -1) {
        Dragging = true;
        LastMouseY = static_cast<float>(y);
    } else {
        LastMouseY = -1;
        Dragging = false;
    }
}

void ListEditorWindow::ListNames_MouseUp()
{
    InMouseUp = true;
    MouseIsDown = false;
    if (Dragging && DragFromRow >= 0 && DragFromRow < LinkNames.size()) {
        // Halves go to the even row, as the rounding the drop rule was made with does.
        const double rows = (LastMouseY - TwipsPerPixelY * FirstRowPixels) / (TwipsPerPixelY * RowHeightPixels);
        int drop = static_cast<int>(std::nearbyint(rows)) + FirstVisibleRow();
        drop = std::clamp(drop, 0, static_cast<int>(LinkNames.size()) - 1);
        DropRow = static_cast<qint16>(drop);
        if (DropRow != DragFromRow) {
            LinkNames.move(DragFromRow, DropRow);
            LinkUrls.move(DragFromRow, DropRow);
            FillLists();
            ListNames->scrollToItem(ListNames->item(DropRow));
            // As a list box whose one selected row is unselected: no row is current either, so rename and remove
            // act on nothing until the user selects a row again.
            ListNames->setCurrentRow(-1);
        }
    }
    LastMouseY = -1;
    Dragging = MouseIsDown = InMouseUp = false;
}

bool ListEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        Text1_End();
    return QWidget::eventFilter(watched, event);
}

LinkListBox::LinkListBox(QWidget *parent)
    : QListWidget(parent)
{
}

// The press selects its row before the window hears of it, as a list box does.
void LinkListBox::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    if (MouseDown)
        MouseDown();
}

// While a button is down the list neither selects nor scrolls: the window's drag rule alone moves entries.
void LinkListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        QListWidget::mouseMoveEvent(event);
    if (MouseMove)
        MouseMove(PixelsToTwipsY(viewport()->mapTo(this, event->position().toPoint()).y()));
}

void LinkListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (MouseUp)
        MouseUp();
}
