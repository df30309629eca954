#include "FormGeometry.h"

#include "ScreenMetrics.h"

#include <QApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

constexpr int HourglassPointer = 11;

// Decoration around a top-level window. The platform window is made first, so
// that the frame is known also before the window was ever shown.
QMargins FrameMargins(QWidget *w)
{
    if (!w->isWindow())
        return {};
    w->winId();
    const QWindow *handle = w->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect OuterRect(const QWidget *w)
{
    return w->isWindow() ? w->frameGeometry() : w->geometry();
}

int g_pointer = 0;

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
    // QWidget::move places the outer frame of a window and the geometry of a control.
    w->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void MoveTw(QWidget *w, double left, double top, double width, double height)
{
    const QMargins m = FrameMargins(w);
    const int x = TwipsToPixelsX(left);
    const int y = TwipsToPixelsY(top);
    const int cw = std::max(0, TwipsToPixelsX(width) - m.left() - m.right());
    const int ch = std::max(0, TwipsToPixelsY(height) - m.top() - m.bottom());
    w->resize(cw, ch);
    w->move(x, y);
}

void ResizeTw(QWidget *w, double width, double height)
{
    const QMargins m = FrameMargins(w);
    w->resize(std::max(0, TwipsToPixelsX(width) - m.left() - m.right()),
              std::max(0, TwipsToPixelsY(height) - m.top() - m.bottom()));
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
