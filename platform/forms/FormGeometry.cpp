#include "platform/forms/FormGeometry.h"

#include "platform/forms/ScreenMetrics.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr int HourglassPointer = 11;

// Whether the window system frames top-level windows (the offscreen and minimal ones do not).
bool PlatformFramesWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The frame a window manager gives a window: a sizing border and a caption.
QMargins StandardFrame()
{
    const SystemMetrics m = ReadSystemMetrics();
    return QMargins(m.SizeFrameWidth, m.SizeFrameHeight + m.CaptionHeight, m.SizeFrameWidth, m.SizeFrameHeight);
}

// Decoration around a top-level window. The platform window is made first, so
// that a known frame is used also before the window is shown again; one that
// a window manager has not framed yet (not shown, or shown a moment ago) gets
// the frame it is about to get, so that its caption comes where it was placed,
// not above it.
QMargins FrameMargins(const QWidget *w)
{
    if (!w->isWindow())
        return {};
    const_cast<QWidget *>(w)->winId();
    const QWindow *handle = w->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull() && PlatformFramesWindows() && !(w->windowFlags() & Qt::FramelessWindowHint))
        return StandardFrame();
    return frame;
}

// The outer frame of a window (shown or not), the place of a control in its parent.
QRect OuterRect(const QWidget *w)
{
    return w->isWindow() ? w->geometry().marginsAdded(FrameMargins(w)) : w->geometry();
}

// Places a window by its outer frame or a control in its parent; sizes are outer sizes.
void Place(QWidget *w, int x, int y, int width, int height)
{
    const QMargins m = FrameMargins(w);
    w->setGeometry(x + m.left(), y + m.top(), std::max(0, width - m.left() - m.right()),
                   std::max(0, height - m.top() - m.bottom()));
}

// The frame a window has, or, before a window manager has framed it, the
// frame it is about to get.
QMargins ExpectedFrame(const QWidget *w)
{
    return w->isVisible() ? FrameMargins(w) : StandardFrame();
}

// Moves a client rectangle, frame included, onto the free area of the screen
// under its centre (the primary screen when there is none).
QRect KeptOnScreen(QRect client, const QMargins &frame)
{
    const QScreen *screen = QGuiApplication::screenAt(client.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return client;
    const QRect free = screen->availableGeometry().marginsRemoved(frame);
    client.setWidth(std::min(client.width(), free.width()));
    client.setHeight(std::min(client.height(), free.height()));
    client.moveLeft(std::max(free.left(), std::min(client.left(), free.right() + 1 - client.width())));
    client.moveTop(std::max(free.top(), std::min(client.top(), free.bottom() + 1 - client.height())));
    return client;
}

int g_pointer = 0;
int g_starterFrameBottom = -1;

} // namespace

int TwipsToPixelsX(double twips)
{
    return static_cast<int>(std::lround(twips / ScreenTwipsPerPixelX()));
}

int TwipsToPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / ScreenTwipsPerPixelY()));
}

double PixelsToTwipsX(int pixels)
{
    return pixels * ScreenTwipsPerPixelX();
}

double PixelsToTwipsY(int pixels)
{
    return pixels * ScreenTwipsPerPixelY();
}

double LeftTw(const QWidget *w)
{
    return PixelsToTwipsX(OuterRect(w).x());
}

double TopTw(const QWidget *w)
{
    return PixelsToTwipsY(OuterRect(w).y());
}

double WidthTw(const QWidget *w)
{
    return PixelsToTwipsX(OuterRect(w).width());
}

double HeightTw(const QWidget *w)
{
    return PixelsToTwipsY(OuterRect(w).height());
}

int FramedWindowBottomBorder()
{
    for (const QWidget *framed : QApplication::topLevelWidgets())
        if (framed->isVisible() && framed->windowHandle() && !(framed->windowFlags() & Qt::FramelessWindowHint)
            && (framed->windowType() == Qt::Window || framed->windowType() == Qt::Dialog)) { // a tool window's frame is thinner
            const QMargins real = framed->windowHandle()->frameMargins();
            if (!real.isNull())
                return real.bottom();
        }
    return g_starterFrameBottom;
}

void SetStarterFrameBottom(int pixels)
{
    g_starterFrameBottom = pixels;
}

double ShownHeightTw(const QWidget *w)
{
    int deeper = 0;
    const bool framed = w->windowHandle() && !w->windowHandle()->frameMargins().isNull();
    if (w->isWindow() && !framed && !(w->windowFlags() & Qt::FramelessWindowHint))
        deeper = std::max(0, FramedWindowBottomBorder() - FrameMargins(w).bottom());
    return HeightTw(w) + PixelsToTwipsY(deeper);
}

double ScaleWidthTw(const QWidget *w)
{
    return PixelsToTwipsX(w->width());
}

double ScaleHeightTw(const QWidget *w)
{
    return PixelsToTwipsY(w->height());
}

void MoveTw(QWidget *w, double left, double top)
{
    const QRect outer = OuterRect(w);
    Place(w, TwipsToPixelsX(left), TwipsToPixelsY(top), outer.width(), outer.height());
}

void MoveTw(QWidget *w, double left, double top, double width, double height)
{
    Place(w, TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void ResizeTw(QWidget *w, double width, double height)
{
    const QRect outer = OuterRect(w);
    Place(w, outer.x(), outer.y(), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

ClientRectTwips ClientRectTw(const QWidget *window)
{
    const QRect r = window->geometry();
    return {PixelsToTwipsX(r.x()), PixelsToTwipsY(r.y()), PixelsToTwipsX(r.width()), PixelsToTwipsY(r.height())};
}

void PlaceClientRectTw(QWidget *window, const ClientRectTwips &rect)
{
    const QRect wanted(TwipsToPixelsX(rect.left), TwipsToPixelsY(rect.top), std::max(0, TwipsToPixelsX(rect.width)),
                       std::max(0, TwipsToPixelsY(rect.height)));
    // The bottom border the window manager is about to give may be deeper than the estimate.
    QMargins frame = ExpectedFrame(window);
    frame.setBottom(frame.bottom() + TwipsToPixelsY(ShownHeightTw(window) - HeightTw(window)));
    window->setGeometry(KeptOnScreen(wanted, frame));
}

void SetScreenMousePointer(int pointer)
{
    if (pointer == g_pointer)
        return;
    if (g_pointer == HourglassPointer)
        QApplication::restoreOverrideCursor();
    if (pointer == HourglassPointer)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    g_pointer = pointer;
}

int ScreenMousePointer()
{
    return g_pointer;
}
