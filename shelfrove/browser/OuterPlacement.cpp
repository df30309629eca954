/*
 * Places a top-level window by its outer frame in twips: a shown window is moved directly, while a
 * hidden one gets its inner area inset by the frame that the system metrics predict.
 */
#include "shelfrove/browser/OuterPlacement.h"

#include "shelfrove/browser/ShelfroveDefinition.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"

#include <QWidget>

using namespace Shelfrove;

namespace {

struct ExpectedFrame
{
    double side, bottom, caption;
};

ExpectedFrame FrameToCome()
{
    const SystemMetrics m = ReadSystemMetrics();
    return {m.SizeFrameWidth * TwipsPerPixelX, m.SizeFrameHeight * TwipsPerPixelY, m.CaptionHeight * TwipsPerPixelY};
}

} // namespace

void PlaceOuterBounds(QWidget *window, double left, double top, double width, double height)
{
    if (window->isVisible()) {
        MoveTw(window, left, top, width, height);
        return;
    }
    const ExpectedFrame f = FrameToCome();
    // For example, with a 4-pixel frame, a 20-pixel caption and 15 twips a pixel, the inner area
    // starts 60 twips right and 360 down, and is 120 narrower and 420 lower.
    PlaceClientRectTw(window, {left + f.side, top + f.bottom + f.caption, width - 2 * f.side,
                               height - 2 * f.bottom - f.caption});
}

void MoveOuter(QWidget *window, double left, double top)
{
    if (window->isVisible()) {
        MoveTw(window, left, top);
        return;
    }
    const ExpectedFrame f = FrameToCome();
    window->move(TwipsToPixelsX(left + f.side), TwipsToPixelsY(top + f.bottom + f.caption));
}
