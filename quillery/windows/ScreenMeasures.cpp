/*
 * Builds a ScreenMeasures from the platform. The twips per pixel come from their own calls, and
 * every other field is copied from a single ReadSystemMetrics snapshot, so those fields all come
 * from the same reading.
 */
#include "quillery/windows/ScreenMeasures.h"

#include "platform/forms/ScreenMetrics.h"
#include "quillery/core/MainDefinition.h"

ScreenMeasures ReadScreenMeasures()
{
    const SystemMetrics m = ReadSystemMetrics();
    ScreenMeasures screen;
    screen.TwipsPerPixelX = ScreenTwipsPerPixelX();
    screen.TwipsPerPixelY = ScreenTwipsPerPixelY();
    screen.CaptionHeight = m.CaptionHeight;
    screen.BorderWidth = m.BorderWidth;
    screen.BorderHeight = m.BorderHeight;
    screen.EdgeWidth = m.EdgeWidth;
    screen.EdgeHeight = m.EdgeHeight;
    screen.SizeFrameWidth = m.SizeFrameWidth;
    screen.SizeFrameHeight = m.SizeFrameHeight;
    screen.MenuHeight = m.MenuHeight;
    screen.VScrollWidth = m.VScrollWidth;
    screen.ScreenWidth = m.ScreenWidth;
    screen.ScreenHeight = m.ScreenHeight;
    return screen;
}
