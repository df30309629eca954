/*
 * Runs the file viewer: a reusable default window from WbF and, on request, extra windows that
 * delete themselves on close. ShowFileInWb_NoLang unpacks a packed book into this window's folder,
 * reports a missing file, and then shows the file in this window or a new one through showIn.
 * Links go through HelpPaneNavigation. When the default window finishes loading its own file, its
 * zoom is reset and its unpacked folder is cleared.
 */
#include "quillery/help/WbF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/help/HelpForm.h"
#include "quillery/help/PackedHelpPages.h"
#include "quillery/help/PaneFindBox.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QUuid>

namespace {

SingleWindow<WbFWindow> g_viewer;

QString ViewerFileUrl(const QString &path)
{
    return QStringLiteral("file:///") + (path.startsWith(u'/') ? path.mid(1) : path);
}

} // namespace

WbFWindow::WbFWindow()
{
    setAttribute(Qt::WA_QuitOnClose, false);
    FindB = new QPushButton(QStringLiteral("find"), this);
    ZoomSizeL = new QComboBox(this);
    WB = new HtmlView(this);
    WB->setBrowseMode(true);
    FindBox = new PaneFindBox(this);
    FindBox->setPane(WB);
    MoveTw(FindB, 30, 0, 705, 315);
    MoveTw(ZoomSizeL, 750, 0, 1005, 315);
    MoveTw(WB, 30, 330, 5595, 3975);
    resize(TwipsToPixelsX(7845), TwipsToPixelsY(4470));
    // Each window gets its own folder, made of the instance temp folder, "viewer-" and 8
    // characters of a fresh UUID, so clearing one never deletes another window's pages.
    UnpackFolder = InstanceTempFolderPath() + QStringLiteral("/viewer-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    ZoomSizeL->addItems(FontSizeWords);
    ZoomSizeL->setCurrentIndex(qBound(0, HelpZoomSize, int(FontSizeWords.size()) - 1));
    connect(FindB, &QPushButton::clicked, this, [this] {
        MoveTw(FindBox, LeftTw(WB), TopTw(WB), 3600, 345);
        FindBox->open();
    });
    connect(ZoomSizeL, &QComboBox::activated, this, &WbFWindow::ApplyViewerZoom);
    connect(WB, &HtmlView::BeforeNavigate2, this,
            [this](const QString &url, bool *cancel) { HelpPaneNavigation(url, *cancel, skipNextPage_); });
    connect(WB, &HtmlView::DocumentComplete, this, &WbFWindow::WB_DocumentComplete);
}

WbFWindow &WbF()
{
    return *g_viewer.instance();
}

void WbFWindow::ShowFileInWb_NoLang(const QString &File, const QString &Caption, float Width, float Height,
                                    float Left, float Top, bool NewWindow, bool ShowZoom)
{
    // CurrentFile belongs to this window even when the file opens in a new one; the new window
    // keeps CurrentFile empty.
    CurrentFile = File;
    if (FileExists(CurrentFile))
        UnpackHtml0HelpFile(CurrentFile, UnpackFolder);
    if (CurrentFile.isEmpty() || !FileExists(CurrentFile)) {
        MyMsgBox((RussianInterface ? QStringLiteral("файл не найден") : QStringLiteral("cannot find file")) + CrLf
                 + CurrentFile);
        return;
    }
    if (!NewWindow) {
        showIn(this, CurrentFile, Caption, Width, Height, Left, Top, ShowZoom);
        return;
    }
    // A window of its own: its file is not this window's, so its completion is left alone.
    auto *window = new WbFWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    showIn(window, CurrentFile, Caption, Width, Height, Left, Top, ShowZoom);
}

void WbFWindow::showIn(WbFWindow *target, const QString &file, const QString &caption, float width, float height,
                       float left, float top, bool showZoom)
{
    target->show();
    target->raise();
    if (!caption.isEmpty())
        target->setWindowTitle(caption);
    // Unlike the help window, these values are pixels, and a width given alone keeps the current
    // height.
    if (width > 0)
        target->resize(int(width), target->height());
    if (height > 0)
        target->resize(target->width(), int(height));
    if (left > 0)
        target->move(int(left), target->y());
    if (top > 0)
        target->move(target->x(), int(top));
    target->ZoomSizeL->setVisible(showZoom);
    target->WB->Navigate(ViewerFileUrl(file));
}

void WbFWindow::WB_DocumentComplete(const QString &url)
{
    if (skipNextPage_) {
        skipNextPage_ = false;
        return;
    }
    // Only the load of this window's CurrentFile, compared as a file URL, resets the zoom to 0 and
    // clears the unpacked pages; other pages loaded in the pane are left alone.
    if (CurrentFile.isEmpty() || url != ViewerFileUrl(CurrentFile))
        return;
    WB->ExecWB(HtmlView::ZoomCommand, 2, 0);
    ClearUnpackedPages(UnpackFolder);
}

void WbFWindow::ApplyViewerZoom()
{
    const int i = FontSizeWords.indexOf(ZoomSizeL->currentText());
    if (i < 0)
        return;
    const int step = LevelDigits.value(i).toInt();
    HelpZoomSize = step;
    HtmlStyle style = WB->document().body().style();
    const QString size = style.getPropertyValue(QStringLiteral("font-size"));
    // A body font size set in percent or points, such as "120%", is reset to "100%" before the
    // zoom step is applied; sizes in other units stay as they are.
    if (size.contains(u'%') || size.contains(QLatin1String("pt")))
        style.setProperty(QStringLiteral("font-size"), QStringLiteral("100%"));
    WB->ExecWB(HtmlView::ZoomCommand, 2, step);
}

void WbFWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // The pane sits below the 315-twip control row, with 3 pixels of padding above and below and
    // 30 twips on each side. At 15 twips per pixel, top is 360, and a 4470-twip-high client area
    // gives a pane 4065 twips high.
    const double pad = 3 * TwipsPerPixelY;
    const double top = 315 + pad;
    ResizeTw(WB, ScaleWidthTw(this) - 2 * 30, ScaleHeightTw(this) - top - pad);
    MoveTw(WB, 30, top);
}

void WbFWindow::closeEvent(QCloseEvent *event)
{
    ClearUnpackedPages(UnpackFolder);
    QWidget::closeEvent(event);
}
