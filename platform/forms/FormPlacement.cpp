#include "platform/forms/FormPlacement.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"

#include <QWidget>

namespace {

struct RectTw
{
    float left, top, width, height;
    bool intersects(const RectTw &o) const
    {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
    }
};

struct SizeTw
{
    float width, height;
};

// A window placed beside its reference does not cover the tool windows the
// reference keeps there (its own shown tool windows): it goes below the one it
// would cover, or right of it when there is no room below.
void KeepClearOfToolWindows(const QWidget &reference, const QWidget &dialog, RectTw place, SizeTw screen, float &left,
                            float &top)
{
    for (const QObject *child : reference.children()) {
        const auto *tool = qobject_cast<const QWidget *>(child);
        if (!tool || tool == &dialog || !tool->isVisible() || tool->windowType() != Qt::Tool)
            continue;
        const RectTw at{static_cast<float>(LeftTw(tool)), static_cast<float>(TopTw(tool)),
                        static_cast<float>(WidthTw(tool)), static_cast<float>(HeightTw(tool))};
        if (!place.intersects(at))
            continue;
        if (at.top + at.height + place.height <= screen.height)
            place.top = at.top + at.height;
        else if (at.left + at.width + place.width <= screen.width)
            place.left = at.left + at.width;
    }
    left = place.left;
    top = place.top;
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
    if (Reference && (PositionCode == 0 || PositionCode == 1 || PositionCode == 3 || PositionCode == 19))
        KeepClearOfToolWindows(*Reference, *Dialog, {left, top, dw, dh}, {sw, sh}, left, top);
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
    return true;
}
