/*
 * One preview window, created on demand through a SingleWindow holder, that shows an HTML page
 * with no context menu. It deletes itself when closed. PreviewExists and UnloadPreviewF use the
 * holder's existing() rather than instance(), so they work on an existing window.
 */
#include "verexa/tools/PreviewF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"

#include <QVBoxLayout>
#include <QWindow>

namespace verexa {

namespace {
SingleWindow<PreviewWindow> previewWindow;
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
    // With a native handle the frame's corner is placed, so the frame's top edge is at `top`;
    // otherwise move is used.
    if (windowHandle())
        windowHandle()->setFramePosition(QPoint(1, top));
    else
        move(1, top);
}

PreviewWindow *PreviewF(QWidget *owner)
{
    return previewWindow.instance([&] { return new PreviewWindow(owner); });
}

bool PreviewExists()
{
    return previewWindow.existing() != nullptr;
}

void UnloadPreviewF()
{
    // When no window exists this deletes a null pointer, which does nothing.
    delete previewWindow.existing();
}

} // namespace verexa
