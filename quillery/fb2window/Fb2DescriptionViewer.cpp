/*
 * Shows, in one shared window, the description page that lies in the book work folder under the
 * input file's name without its extension. Fb2DescriptionViewer hands out that window;
 * ShowFf2Description points its HTML view at the page, shows the window on the first call since it
 * was last closed, and raises it on every call that finds the page. closeEvent clears the open
 * flag, so the next call shows the window again.
 */
#include "quillery/fb2window/Fb2DescriptionViewer.h"

#include "platform/forms/SingleWindow.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QString>

namespace {

SingleWindow<Fb2DescriptionWindow> viewer;
bool viewerOpen = false;

} // namespace

Fb2DescriptionWindow &Fb2DescriptionViewer()
{
    return *viewer.instance();
}

QString Fb2DescriptionPagePath()
{
    // The page name is the input file's name without extension followed by Description.html0.
    return BookWorkFolder + u'/' + FileOperation(FoNameWithoutExtension, InputFilePath) + QStringLiteral("Description.html0");
}

Fb2DescriptionWindow::Fb2DescriptionWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Book Description"));
    ShowDescription = new HtmlView(this);
    resize(480, 560);
    // On each completed load the view takes the focus and gets the zoom command.
    connect(ShowDescription, &HtmlView::DocumentComplete, this, [this] {
        ShowDescription->setFocus();
        ShowDescription->ExecWB(HtmlView::ZoomCommand, 0, 1);
    });
}

void Fb2DescriptionWindow::ShowFf2Description()
{
    const QString page = Fb2DescriptionPagePath();
    // Nothing happens when there is no input file or the page is not a regular file.
    if (InputFilePath.isEmpty() || !QFileInfo(page).isFile())
        return;
    ShowDescription->Navigate(QStringLiteral("file:///") + page);
    // The flag keeps show() to the first call after opening or closing; raise runs on every call.
    if (!viewerOpen) {
        viewerOpen = true;
        show();
    }
    raise();
}

void Fb2DescriptionWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizing is skipped while minimized; the view fills the window otherwise.
    if (!isMinimized())
        ShowDescription->setGeometry(0, 0, width(), height());
}

void Fb2DescriptionWindow::closeEvent(QCloseEvent *event)
{
    viewerOpen = false;
    event->accept();
}
