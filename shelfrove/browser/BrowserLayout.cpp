// The browser window's layout in twips: the address row at the top, the search pane on the left and the
// library pane on the right with the separator between them, the status bar at the bottom.
#include "shelfrove/browser/BrowserF.h"

#include "shelfrove/browser/OuterPlacement.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "platform/forms/FormGeometry.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

using namespace Shelfrove;

void BrowserFWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!inResize && ToolbarWidth > 0)
        Form_Resize();
}

void BrowserFWindow::Form_Resize()
{
    // A minimized window keeps its last layout.
    if (isMinimized())
        return;
    // Setting the window's width below raises another resize, which this one covers.
    const bool wasInResize = inResize;
    inResize = true;
    // The window is kept at least 390 pixels wide.
    if (WidthTw(this) < 390 * TwipsPerPixelX)
        ResizeTw(this, 390 * TwipsPerPixelX, HeightTw(this));
    MoveTw(Toolbar1, 0, 0);
    Toolbar1->update();

    const double x0 = TwipsPerPixelX + ToolbarWidth;
    // The address box takes the width left after the toolbar, the go and down buttons, the drop
    // target and a 10-pixel margin. For example, in pixels, a window of 800, a toolbar of 200,
    // buttons of 30 and a drop target of 40 give 800 − 1 − 200 − 60 − 40 − 10 = 489. Below 100
    // pixels, the window is widened to fit 100.
    double w = WidthTw(this) - x0 - 2 * ButtonWidth - DropTargetWidth - 10 * TwipsPerPixelX;
    if (w < 100 * TwipsPerPixelX) {
        w = 100 * TwipsPerPixelX;
        ResizeTw(this, w + ToolbarWidth + 2 * ButtonWidth + DropTargetWidth + 10 * TwipsPerPixelX, HeightTw(this));
    }
    const double rowTop = 3 * TwipsPerPixelY;
    MoveTw(AddressBox, x0, rowTop, w, HeightTw(AddressBox));
    MoveTw(go1, x0 + w, rowTop, ButtonWidth, HeightTw(AddressBox));
    MoveTw(Mouth, LeftTw(go1) + ButtonWidth + TwipsPerPixelX, TwipsPerPixelY, DropTargetWidth, HeightTw(Mouth));
    MoveTw(DownBut, LeftTw(Mouth) + DropTargetWidth + TwipsPerPixelX, rowTop, ButtonWidth, HeightTw(AddressBox));

    PaneHeight = std::abs(ScaleHeightTw(this) - HeightTw(Status) - HeightTw(Toolbar1));
    // The shared BrowserWidth becomes the client width here, overwriting whatever value was
    // restored.
    BrowserWidth = static_cast<float>(std::abs(ScaleWidthTw(this)));

    if (WebSearch->isVisibleTo(this)) {
        // A shown search pane is widened to at least a third of the window. For example, a
        // 900-pixel window turns a stored 250 into 300.
        if (WidthTw(this) / 3 > SearchPaneWidth)
            SearchPaneWidth = static_cast<float>(WidthTw(this) / 3);
        ShownSearchWidth = SearchPaneWidth;
        SeparatorGap = SeparatorWidth;
        StatusPanel(1)->clear();
    } else {
        ShownSearchWidth = 0;
        SeparatorGap = 0;
        StatusPanel(1)->setText(SavedStatusText);
    }
    LayOutPanes();

    MoveTw(Status, 0, ScaleHeightTw(this) - HeightTw(Status), BrowserWidth, HeightTw(Status));
    // Panel 1 takes the status bar's width minus panels 2 and 3 and a 20-pixel margin, never below
    // 0.
    const double panel1 = BrowserWidth - WidthTw(StatusPanel(2)) - WidthTw(StatusPanel(3)) - 20 * TwipsPerPixelX;
    StatusPanel(1)->setFixedWidth(std::max(0, TwipsToPixelsX(panel1)));
    Status->update();
    Mouth->update();
    // Restores the earlier flag instead of clearing it, so a nested call leaves the outer call's
    // guard set.
    inResize = wasInResize;
}

void BrowserFWindow::LayOutPanes()
{
    // The library pane fills the width to the right of the search pane and the separator gap, both
    // 0 when the search pane is hidden. The separator and the drag bar sit at the search pane's
    // right edge.
    LibraryPaneWidth = BrowserWidth - ShownSearchWidth - SeparatorGap;
    MoveTw(Browser, ShownSearchWidth + SeparatorGap, HeightTw(Toolbar1), LibraryPaneWidth, PaneHeight);
    MoveTw(WebSearch, 0, TopTw(Browser), ShownSearchWidth, HeightTw(Browser));
    for (QWidget *bar : {static_cast<QWidget *>(Separator), static_cast<QWidget *>(Pic)})
        MoveTw(bar, LeftTw(WebSearch) + WidthTw(WebSearch), TopTw(Browser), SeparatorWidth, HeightTw(Browser));
}

void BrowserFWindow::ResizeBrowserOnSearch()
{
    // This does the same pane layout as Form_Resize, without widening the search pane to a third
    // and without touching the status text.
    const bool shown = WebSearch->isVisibleTo(this);
    ShownSearchWidth = shown ? SearchPaneWidth : 0;
    SeparatorGap = shown ? SeparatorWidth : 0;
    LayOutPanes();
}

void BrowserFWindow::Separator_MouseDown(double)
{
    // The drag bar takes the separator's place. The separator's left edge and the library pane's
    // left edge and width are kept, so that MouseUp can apply the drag offset to them.
    Separator->hide();
    MoveTw(Pic, LeftTw(Separator), TopTw(Separator));
    Pic->show();
    Pic->raise();
    Dragging = true;
    DragStartLeft = LeftTw(Separator);
    DragOffset = 0;
    DragOldLeft = LeftTw(Browser);
    DragOldWidth = WidthTw(Browser);
}

void BrowserFWindow::Separator_MouseMove(double x)
{
    if (!Dragging)
        return;
    const double n = DragStartLeft + x;
    // A move is taken only while the new left edge lies between 0 and 20 pixels short of
    // BrowserWidth. Otherwise the bar stays where it is and DragOffset keeps the last accepted
    // offset.
    if (n > 0 && n < BrowserWidth - 20 * TwipsPerPixelX) {
        MoveTw(Pic, n, TopTw(Pic));
        DragOffset = x;
    }
}

void BrowserFWindow::Separator_MouseUp(double)
{
    Pic->hide();
    Separator->show();
    // The library pane moves by the offset and shrinks by the same amount, so its right edge stays
    // fixed. For example, in pixels, a 5-pixel separator at 300, a library pane at 305 with width
    // 495, and an offset of +50 give a library pane at 355 with width 445, a search pane width of
    // 350 and the separator at 350.
    MoveTw(Browser, DragOldLeft + DragOffset, TopTw(Browser), DragOldWidth - DragOffset, HeightTw(Browser));
    MoveTw(WebSearch, LeftTw(WebSearch), TopTw(WebSearch), LeftTw(Browser) - WidthTw(Separator),
           HeightTw(WebSearch));
    MoveTw(Separator, DragStartLeft + DragOffset, TopTw(Separator));
    // The new width is kept in the shared SearchPaneWidth, which the settings save.
    SearchPaneWidth = static_cast<float>(WidthTw(WebSearch));
    Dragging = false;
}

// The separator's mouse events in twips from its left edge. The separator hides while the drag bar is shown,
// so the drag bar takes the mouse for the rest of the drag.
bool BrowserFWindow::SeparatorEvent(QEvent *event)
{
    const auto type = event->type();
    // Other events pass on unhandled.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // During a drag, x is measured from the drag's start rather than from the hidden separator's
    // current left edge, matching how Separator_MouseMove adds x to DragStartLeft.
    const double x = PixelsToTwipsX(mapFromGlobal(mouse->globalPosition().toPoint()).x())
        - (Dragging ? DragStartLeft : LeftTw(Separator));
    if (type == QEvent::MouseButtonPress) {
        Separator_MouseDown(x);
        Pic->grabMouse();
    } else if (type == QEvent::MouseMove) {
        Separator_MouseMove(x);
    } else if (Dragging) {
        Pic->releaseMouse();
        Separator_MouseUp(x);
    }
    return true;
}

void BrowserFWindow::PlaceDownloaderBelowAddressRow(QWidget *downloader) const
{
    int rowBottom = 0;
    for (const QWidget *control : {static_cast<const QWidget *>(Toolbar1), static_cast<const QWidget *>(AddressBox),
                                   static_cast<const QWidget *>(go1), static_cast<const QWidget *>(Mouth),
                                   static_cast<const QWidget *>(DownBut)})
        rowBottom = std::max(rowBottom, control->geometry().bottom() + 1);
    const QPoint below = mapToGlobal(QPoint(0, rowBottom + 2));
    MoveOuter(downloader, PixelsToTwipsX(below.x()), PixelsToTwipsY(below.y()));
    PlaceClientRectTw(downloader, ClientRectTw(downloader)); // kept on the screen, frame and all
}
