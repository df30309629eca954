/*
 * Shows one picture file. ShowImageInViewer loads the file into a label inside a scroll area and
 * fills three status panels: the image size, ContextTagText and the given opening tag. It then
 * deletes the file. Closing deletes the ImagesFolder tree. Resizing gives the size panel a fixed
 * width and splits the rest between the two tag panels. UnloadImageViewerF deletes the instance
 * when one exists.
 */
#include "verexa/tools/ImageViewerF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/image/ImageService.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/EditorState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QStatusBar>
#include <QString>
#include <QTextDocument>
#include <QVBoxLayout>

namespace verexa {

namespace {
SingleWindow<ImageViewerWindow> imageViewer;
// The first panel's width of the design, in twips.
constexpr int SizePanelTwips = 900;
}

ImageViewerWindow::ImageViewerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Duredir Book Image"));
    // Created without a parent; setWidget on the scroll area takes ownership of it.
    ImVi = new QLabel;
    ImVi->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ImVi->setContentsMargins(2, 2, 2, 2);
    auto *area = new QScrollArea(this);
    area->setWidget(ImVi);
    // The label fills the area, so its alignment centres a small picture, while a larger one
    // scrolls.
    area->setWidgetResizable(true);
    StatusMsg = new QStatusBar(this);
    StatusMsg->setSizeGripEnabled(false);
    for (QLabel *&panel : panels) {
        panel = new QLabel(StatusMsg);
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(1); // a long tag is cut, it never widens the window
        StatusMsg->addWidget(panel);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area, 1);
    layout->addWidget(StatusMsg);
    move(1, 1); // the frame, one pixel from the screen's corner
    resize(500, 400);
}

void ImageViewerWindow::ShowImageInViewer(const QString &path, const QString &openingTag)
{
    if (!FileExists(path))
        return;
    imagePath = path;
    imageTag = openingTag;
    // No return lies between this and the restore below, so the wait cursor is always removed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!isVisible())
        show();
    setWindowTitle(QStringLiteral(" Duredir Book Image"));
    QImage image;
    if (LoadImageFile(path, image)) {
        ImVi->setPixmap(QPixmap::fromImage(image));
        // E.g. "640x480". When loading fails, the picture and the size are cleared, but the tag
        // panels are still filled.
        panels[0]->setText(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    } else {
        ImVi->clear();
        panels[0]->clear();
    }
    panels[1]->setText(ContextTagText);
    panels[2]->setText(openingTag);
    // A tag longer than its panel shows whole in the panel's tool tip (as text, never as markup).
    for (QLabel *panel : panels)
        panel->setToolTip(panel->text().isEmpty() ? QString()
                                                  : Qt::convertFromPlainText(panel->text(), Qt::WhiteSpaceNoWrap));
    QApplication::restoreOverrideCursor();
    // The picture is on screen: its file is no longer needed.
    QFile::remove(path);
    raise();
}

QString ImageViewerWindow::StatusPanel(int panel) const
{
    // Panels are numbered from 1; any other number gives an empty text.
    return panel >= 1 && panel <= 3 ? panels[panel - 1]->text() : QString();
}

void ImageViewerWindow::closeEvent(QCloseEvent *event)
{
    // Removes the whole ImagesFolder tree on every close.
    DeleteFolderTree(ImagesFolder);
    QWidget::closeEvent(event);
}

void ImageViewerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Converts twips to pixels. E.g. at 15 twips per pixel the size panel gets 60 pixels, and a
    // 500-pixel window leaves (500-60-10)/2 = 215 for each tag panel. max keeps a narrow window at
    // 0.
    const int sizePanel = int(SizePanelTwips / TwipsPerPixelX);
    const int tagPanel = std::max(0, (width() - sizePanel - 10) / 2);
    panels[0]->setMaximumWidth(sizePanel);
    panels[1]->setMaximumWidth(tagPanel);
    panels[2]->setMaximumWidth(tagPanel);
}

ImageViewerWindow *ImageViewerF()
{
    return imageViewer.instance();
}

void UnloadImageViewerF()
{
    // Deleting a null pointer does nothing, so a call with no window open is harmless.
    delete imageViewer.existing();
}

} // namespace verexa
