#include "verexa/tools/PreviewF.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/view/HtmlView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace verexa {

namespace {
QPointer<PreviewWindow> window;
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
    setGeometry(1, top, 550, 400);
}

PreviewWindow *PreviewF()
{
    if (!window)
        window = new PreviewWindow;
    return window;
}

bool PreviewExists()
{
    return !window.isNull();
}

void UnloadPreviewF()
{
    delete window.data();
}

} // namespace verexa
