#include "platform/forms/FormPlacement.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A palette beside the main window: a tool window, or a window without a frame of the system's.
bool IsToolWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Tool || ((type == Qt::Window || type == Qt::Dialog) && (w->windowFlags() & Qt::FramelessWindowHint));
}

// A window's outer place and size, twips.
struct Box
{
    double left, top, width, height;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// A window about to be shown is as high as the frame the window manager is about to give it makes it.
Box OuterBox(const QWidget *w)
{
    return {LeftTw(w), TopTw(w), WidthTw(w), ShownHeightTw(w)};
}

bool Overlap(const Box &a, const Box &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

const char *const OutsideToolWindowsVariable = "LW_TOOL_WINDOWS";
const char *const FrameBottomToken = "frame bottom=";

// The tool windows of the program that started this one.
std::vector<Box> g_outsideToolWindows;

// The tool windows on the screen, other than the window being placed and its reference.
std::vector<Box> ShownToolWindows(const QWidget *window, const QWidget *reference)
{
    std::vector<Box> tools = g_outsideToolWindows;
    for (const QWidget *tool : QApplication::topLevelWidgets())
        if (tool != window && tool != reference && tool->isVisible() && IsToolWindow(tool))
            tools.push_back(OuterBox(tool));
    return tools;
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
    // The bottom by the frame the window manager is about to give: the estimate may be a pixel short.
    const float shownHeight = static_cast<float>(ShownHeightTw(Dialog));
    if (top + shownHeight > sh)
        top = sh - shownHeight;
    MoveTw(Dialog, left, top);
    if (Reference && (PositionCode == 0 || PositionCode == 1 || PositionCode == 3 || PositionCode == 19))
        MoveClearOfToolWindows(Reference, Dialog);
    else
        KeepClearOfToolWindows(Dialog);
    return true;
}

void MoveClearOfToolWindows(const QWidget *reference, QWidget *window)
{
    const double screenWidth = ScreenWidthTwips(), screenHeight = ScreenHeightTwips();
    for (const Box &tool : ShownToolWindows(window, reference)) {
        const Box placed = OuterBox(window);
        if (!Overlap(placed, tool))
            continue;
        // The caption stays on the screen.
        if (tool.bottom() + placed.height <= screenHeight)
            MoveTw(window, std::max(0.0, placed.left), tool.bottom());
        else if (tool.right() + placed.width <= screenWidth)
            MoveTw(window, tool.right(), std::max(0.0, placed.top));
    }
}

void KeepClearOfToolWindows(QWidget *window)
{
    const std::vector<Box> tools = ShownToolWindows(window, nullptr);
    const Box now = OuterBox(window);
    const auto clear = [&tools](const Box &box) {
        return std::none_of(tools.begin(), tools.end(), [&box](const Box &tool) { return Overlap(box, tool); });
    };
    if (clear(now))
        return;
    const double screenWidth = ScreenWidthTwips(), screenHeight = ScreenHeightTwips();
    // The least outer size: the minimum inner size the window has set, or what its layout needs when that is
    // more, and its frame, but never more than the window has now; a window without a minimum keeps its size.
    const QSize layoutNeeds = window->minimumSizeHint();
    const double leastWidth = window->minimumWidth() > 0
        ? std::min(now.width,
                   PixelsToTwipsX(std::max(window->minimumWidth(), layoutNeeds.width())) + now.width
                       - ScaleWidthTw(window))
        : now.width;
    const double leastHeight = window->minimumHeight() > 0
        ? std::min(now.height,
                   PixelsToTwipsY(std::max(window->minimumHeight(), layoutNeeds.height())) + now.height
                       - ScaleHeightTw(window))
        : now.height;
    std::optional<Box> best;
    double bestCost = 0;
    const auto consider = [&](const Box &box) {
        if (box.width < leastWidth || box.height < leastHeight || box.left < 0 || box.top < 0
            || box.right() > screenWidth || box.bottom() > screenHeight || !clear(box))
            return;
        const double cost = std::abs(box.left - now.left) + std::abs(box.top - now.top) + (now.width - box.width)
            + (now.height - box.height);
        if (!best || cost < bestCost) {
            best = box;
            bestCost = cost;
        }
    };
    for (const Box &tool : tools) {
        consider({tool.left - now.width, now.top, now.width, now.height});
        consider({tool.right(), now.top, now.width, now.height});
        consider({now.left, tool.bottom(), now.width, now.height});
        consider({now.left, tool.top - now.height, now.width, now.height});
    }
    // No free place at this size: the room beside, below or above a tool window, when the window fits it.
    if (!best) {
        for (const Box &tool : tools) {
            const double leftRoom = std::min(now.width, tool.left), rightRoom = std::min(now.width, screenWidth - tool.right());
            const double belowRoom = std::min(now.height, screenHeight - tool.bottom()), aboveRoom = std::min(now.height, tool.top);
            consider({tool.left - leftRoom, now.top, leftRoom, now.height});
            consider({tool.right(), now.top, rightRoom, now.height});
            consider({now.left, tool.bottom(), now.width, belowRoom});
            consider({now.left, tool.top - aboveRoom, now.width, aboveRoom});
        }
        if (!best)
            return;
    }
    if (best->width == now.width && best->height == now.height)
        MoveTw(window, best->left, best->top);
    else // sized by the estimated frame, which may be shorter than the one it is about to get
        MoveTw(window, best->left, best->top, best->width, best->height - (now.height - HeightTw(window)));
}

void PlaceForShowing(const QWidget *reference, QWidget *window)
{
    if (!window || window->isVisible())
        return;
    if (window->testAttribute(Qt::WA_Moved)) {
        if (!IsToolWindow(window))
            KeepClearOfToolWindows(window);
        return;
    }
    // The size it is about to be shown at, as showing it would settle it: its layout may widen it.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    else if (QLayout *layout = window->layout())
        layout->activate();
    PlaceFormRelativeTo(reference, window, reference ? 14 : 9);
}

void PlaceAtLowerLeft(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect area = screen->availableGeometry();
    // Measured by the outer height: the inner one would put the frame's bottom on the screen's edge.
    const double outer = HeightTw(window);
    const double titleBar = outer - PixelsToTwipsY(window->height());
    MoveTw(window, PixelsToTwipsX(area.left() + 2), PixelsToTwipsY(area.bottom() + 1) - (outer + titleBar + PixelsToTwipsY(2)));
    KeepClearOfToolWindows(window);
}

void CentreOnScreen(QWidget *window)
{
    MoveTw(window, (ScreenWidthTwips() - ScaleWidthTw(window)) / 2, (ScreenHeightTwips() - ScaleHeightTw(window)) / 2);
    KeepClearOfToolWindows(window);
}

QString ToolWindowsEnvironmentEntry()
{
    QStringList windows;
    for (const QWidget *tool : QApplication::topLevelWidgets())
        if (tool->isVisible() && IsToolWindow(tool)) {
            const Box box = OuterBox(tool);
            windows << QStringLiteral("%1,%2,%3,%4")
                           .arg(TwipsToPixelsX(box.left))
                           .arg(TwipsToPixelsY(box.top))
                           .arg(TwipsToPixelsX(box.width))
                           .arg(TwipsToPixelsY(box.height));
        }
    // The frame's bottom border too: the other program has no framed window to measure it by before its first.
    if (const int bottom = FramedWindowBottomBorder(); bottom >= 0)
        windows << QString::fromLatin1(FrameBottomToken) + QString::number(bottom);
    return QString::fromLatin1(OutsideToolWindowsVariable) + u'=' + windows.join(u';');
}

void TakeToolWindowsFromEnvironment()
{
    g_outsideToolWindows.clear();
    SetStarterFrameBottom(-1);
    const QString entry = qEnvironmentVariable(OutsideToolWindowsVariable);
    qunsetenv(OutsideToolWindowsVariable);
    for (const QString &window : entry.split(u';', Qt::SkipEmptyParts)) {
        if (window.startsWith(QLatin1String(FrameBottomToken))) {
            bool ok = false;
            const int bottom = window.mid(int(qstrlen(FrameBottomToken))).toInt(&ok);
            if (ok && bottom >= 0)
                SetStarterFrameBottom(bottom);
            continue;
        }
        const QStringList numbers = window.split(u',');
        bool ok = numbers.size() == 4;
        int values[4] = {};
        for (int i = 0; ok && i < 4; ++i)
            values[i] = numbers[i].trimmed().toInt(&ok);
        if (ok && values[2] > 0 && values[3] > 0)
            g_outsideToolWindows.push_back({PixelsToTwipsX(values[0]), PixelsToTwipsY(values[1]),
                                            PixelsToTwipsX(values[2]), PixelsToTwipsY(values[3])});
    }
}
