#include "verexa/tools/PreviewF.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

namespace verexa {

namespace {
QPointer<PreviewWindow> previewWindow;
}

PreviewWindow::PreviewWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Preview"));
    FbPreview = new HtmlView(this);
    FbPreview->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FbPreview);
}

void PreviewWindow::ShowPage(const QString &page)
{
    FbPreview->setDocumentHTML(page);
    FbPreview->setBrowseMode(true);
}

void PreviewWindow::PlaceBelow(int top)
{
    resize(550, 400);
    if (windowHandle())
        windowHandle()->setFramePosition(QPoint(1, top));
    else
        move(1, top);
}

PreviewWindow *PreviewF(QWidget *owner)
{
    if (!previewWindow)
        previewWindow = new PreviewWindow(owner);
    return previewWindow;
}

bool PreviewExists()
{
    return !previewWindow.isNull();
}

void UnloadPreviewF()
{
    delete previewWindow.data();
}

} // namespace verexa
