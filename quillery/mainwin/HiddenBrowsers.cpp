/*
 * Wraps a hidden HtmlView as the zoom-test browser, placing it in twips and reading or setting its
 * zoom through the view's ExecWB zoom command.
 */
#include "quillery/mainwin/HiddenBrowsers.h"

#include "platform/webview/HtmlView.h"
#include "quillery/core/ScreenMetricsGlobals.h"

#include <QString>
#include <QVariant>

ZoomTestView::ZoomTestView(QWidget *parent)
    : view_(new HtmlView(parent))
{
    view_->setObjectName(QStringLiteral("WBzoom"));
    view_->hide();
    QObject::connect(view_, &HtmlView::DocumentComplete, view_, [] { ZoomTestPageComplete(); });
}

void ZoomTestView::SetLeftTwips(double left)
{
    // Twips become whole pixels by division, truncated toward zero; the y position is kept.
    view_->move(static_cast<int>(left / TwipsPerPixelX), view_->y());
}

void ZoomTestView::Navigate(const QString &url)
{
    view_->Navigate(url);
}

int ZoomTestView::ZoomLevel() const
{
    QVariant level;
    view_->ExecWB(HtmlView::ZoomCommand, 0, QVariant(), &level);
    return level.toInt();
}

void ZoomTestView::SetZoomLevel(int level)
{
    view_->ExecWB(HtmlView::ZoomCommand, 0, level);
}
