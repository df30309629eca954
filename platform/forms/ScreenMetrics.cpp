/*
 * Reads the primary screen's size and logical resolution and the widget style's frame and scroll
 * bar sizes, and turns pixels into twips through that resolution. Without a GUI application, or
 * without a screen, it gives 96 dpi figures, zero screen sizes and fixed frame sizes.
 */
#include "platform/forms/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double StandardDpi = 96.0;

// Null unless the running application is a QGuiApplication, so callers without one take the 96 dpi
// and zero-size fallbacks.
QScreen *Primary()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

// At 96 dpi this gives 1440 / 96 = 15 twips per pixel, and at 120 dpi it gives 12. A zero or
// negative dpi counts as 96.
double TwipsPerPixel(double dpi)
{
    if (dpi <= 0)
        dpi = StandardDpi;
    return TwipsPerInch / dpi;
}

// A style exists only with a QApplication. A style answer of zero or less also falls back.
int StyleMetric(QStyle::PixelMetric metric, int fallback)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return fallback;
    const int value = QApplication::style()->pixelMetric(metric);
    return value > 0 ? value : fallback;
}

} // namespace

double ScreenTwipsPerPixelX()
{
    const QScreen *screen = Primary();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : StandardDpi);
}

double ScreenTwipsPerPixelY()
{
    const QScreen *screen = Primary();
    return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : StandardDpi);
}

int ScreenWidthPixels()
{
    // Zero without a screen, so the twips sizes built on it are zero too.
    const QScreen *screen = Primary();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeightPixels()
{
    const QScreen *screen = Primary();
    return screen ? screen->geometry().height() : 0;
}

double ScreenWidthTwips()
{
    return ScreenWidthPixels() * ScreenTwipsPerPixelX();
}

double ScreenHeightTwips()
{
    return ScreenHeightPixels() * ScreenTwipsPerPixelY();
}

SystemMetrics ReadSystemMetrics()
{
    // Where the style has no measure of its own, the classic desktop sizes at 96 dpi stand in.
    SystemMetrics m;
    m.CaptionHeight = StyleMetric(QStyle::PM_TitleBarHeight, 19);
    m.BorderWidth = 1;
    m.BorderHeight = 1;
    m.EdgeWidth = 2;
    m.EdgeHeight = 2;
    m.SizeFrameWidth = 4;
    m.SizeFrameHeight = 4;
    m.MenuHeight = 19;
    m.VScrollWidth = StyleMetric(QStyle::PM_ScrollBarExtent, 17);
    m.ScreenWidth = ScreenWidthPixels();
    m.ScreenHeight = ScreenHeightPixels();
    return m;
}

int TitleBarTextWidth(const QWidget *window, const QString &title)
{
    const SystemMetrics m = ReadSystemMetrics();
    // Window managers draw titles bold, between the icon and the buttons and apart from both.
    QFont bold = window->font();
    bold.setBold(true);
    // For example, with caption height 19 and size frame 4 this is the bold text's advance plus 95
    // plus 8.
    return QFontMetrics(bold).horizontalAdvance(title) + 5 * m.CaptionHeight + 2 * m.SizeFrameWidth;
}
