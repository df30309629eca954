#include "platform/forms/FormPlacement.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

// A palette beside the main window: a tool window, or a window without a frame of the system's.
bool IsToolWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Tool || ((type == Qt::Window || type == Qt::Dialog) && (w->windowFlags() & Qt::FramelessWindowHint));
}

} // namespace


bool PlaceFormRelativeTo(const QWidget *Reference, QWidget *Dialog, int PositionCode, float OffsetX, float OffsetY)
{
    if (!Dialog || PositionCode < 0 || PositionCode > 20)
        return false;
    // Single precision throughout, as the stored positions are; a halved difference keeps its fraction.
    const float sw = static_cast<float>(ScreenWidthTwips());
    const float sh = static_cast<float>(ScreenHeightTwips());
    const float rl = Reference ? static_cast<float>(LeftTw(Reference)) : 0;
    const float rt = Reference ? static_cast<float>(TopTw(Reference)) : 0;
    const float rw = Reference ? static_cast<float>(WidthTw(Reference)) : 0;
    const float rh = Reference ? static_cast<float>(HeightTw(Reference)) : 0;
    const float dw = static_cast<float>(WidthTw(Dialog));
    const float dh = static_cast<float>(HeightTw(Dialog));

    struct Place
    {
        float left, top;
    };
    const Place places[21] = {
        {rl + rw, rt}, // right of the reference, tops aligned
        {rl + rw, rt + rh}, // beyond its lower right corner
        {rl, rt + rh}, // below it, left edges aligned
        {rl + rw, rt + rh - dh}, // right of it, bottoms aligned
        {rl, rt + rh - dh}, // inside it at its lower left corner
        {0, 0}, // screen corners
        {0, sh - dh},
        {sw - dw, 0},
        {sw - dw, sh - dh},
        {(sw - dw) / 2, (sh - dh) / 2}, // screen centre
        {(sw - dw) / 2, 0},
        {(sw - dw) / 2, sh - dh},
        {0, (sh - dh) / 2},
        {sw - dw, (sh - dh) / 2},
        {rl + (rw - dw) / 2, rt + (rh - dh) / 2}, // centred on the reference
        {rl + (rw - dw) / 2, rt},
        {rl + (rw - dw) / 2, rt + rh},
        {rl + (rw - dw) / 2, rt + rh - dh},
        {rl, rt + (rh - dh) / 2},
        {rl + rw, rt + (rh - dh) / 2},
        {rl + rw - dw, rt + (rh - dh) / 2},
    };
    float left = places[PositionCode].left + OffsetX;
    float top = places[PositionCode].top + OffsetY;
    // On the screen, left and top edges first: a dialog larger than the screen ends up with a negative place.
    if (left < 0)
        left = 0;
    if (left + dw > sw)
        left = sw - dw;
    if (top < 0)
        top = 0;
    if (top + dh > sh)
        top = sh - dh;
    MoveTw(Dialog, left, top);
    if (Reference && (PositionCode == 0 || PositionCode == 1 || PositionCode == 3 || PositionCode == 19))
        MoveClearOfToolWindows(Reference, Dialog);
    return true;
}

void MoveClearOfToolWindows(const QWidget *reference, QWidget *window)
{
    const double screenWidth = ScreenWidthTwips(), screenHeight = ScreenHeightTwips();
    for (const QWidget *tool : QApplication::topLevelWidgets()) {
        if (tool == window || tool == reference || !tool->isVisible() || !IsToolWindow(tool))
            continue;
        const double left = LeftTw(window), top = TopTw(window), width = WidthTw(window), height = HeightTw(window);
        const double toolLeft = LeftTw(tool), toolTop = TopTw(tool);
        const double toolRight = toolLeft + WidthTw(tool), toolBottom = toolTop + HeightTw(tool);
        if (left >= toolRight || toolLeft >= left + width || top >= toolBottom || toolTop >= top + height)
            continue;
        // The caption stays on the screen.
        if (toolBottom + height <= screenHeight)
            MoveTw(window, std::max(0.0, left), toolBottom);
        else if (toolRight + width <= screenWidth)
            MoveTw(window, toolRight, std::max(0.0, top));
    }
}
