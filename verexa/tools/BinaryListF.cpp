/*
 * Keeps one binary-list window, reached through binaryList, whose list holds the opening tags that
 * BinaryOpeningTags finds in BinaryPartsText. GetBinaryTags refills the list, and a click on a
 * picture's entry passes its id attribute to ExtractAndShowImage, which reads the part, writes it
 * under ImagesFolder and opens the written file in the image viewer. Closing the window deletes
 * ImagesFolder, so every image written while it was open is removed then.
 */
#include "verexa/tools/BinaryListF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "quillery/text/HtmlTextReaders.h"
#include "verexa/core/BinaryParts.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/ImageViewerF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace verexa {

namespace {
SingleWindow<BinaryListWindow> binaryList;
}

BinaryListWindow::BinaryListWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Binary Resources"));
    TagListF = new QListWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TagListF);
    connect(TagListF, &QListWidget::itemClicked, this, [this] { TagListF_Click(); });
    resize(500, 300);
}

void BinaryListWindow::GetBinaryTags()
{
    TagListF->clear();
    // The callback passes the extraction progress count n to the status panel, and does nothing
    // while showStatus is unset.
    const QStringList tags = BinaryOpeningTags(BinaryPartsText, [this](int n) {
        if (showStatus)
            showStatus(QStringLiteral("...extracting images...") + QString::number(n));
    });
    TagListF->addItems(tags);
    // With no tags the window is neither shown nor raised, so it stays as it was.
    if (!tags.isEmpty()) {
        show();
        raise();
    }
}

void BinaryListWindow::TagListF_Click()
{
    const QListWidgetItem *item = TagListF->currentItem();
    if (!item || !IsImagePartTag(item->text()))
        return;
    selectedId = GetAttributeValue(item->text(), QStringLiteral("id"), false);
    if (!selectedId.isEmpty())
        ExtractAndShowImage(selectedId);
}

void BinaryListWindow::ExtractAndShowImage(const QString &id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImagePart part = ReadImagePart(BinaryPartsText, id);
    QString path;
    if (part.found && IsImagePartTag(part.openingTag))
        path = WriteShownImage(part, id, ImagesFolder);
    // The cursor is restored before the critical message, so that box never opens under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!part.found && showCritical)
        showCritical(QStringLiteral("cannot find image resource"));
    // A part that is found but is not a picture leaves path empty, so it gets neither a message
    // nor the viewer.
    if (!path.isEmpty())
        ImageViewerF()->ShowImageInViewer(path, part.openingTag);
}

void BinaryListWindow::closeEvent(QCloseEvent *event)
{
    DeleteFolderTree(ImagesFolder);
    QWidget::closeEvent(event);
}

BinaryListWindow *BinaryListF()
{
    return binaryList.instance();
}

void UnloadBinaryListF()
{
    delete binaryList.existing();
}

} // namespace verexa
