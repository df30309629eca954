/*
 * Inserts a dropped picture file into the book. The file is measured, the drop point is resolved
 * to a top-level element, and the file is copied into the book's work folder. A centred DIV
 * holding an IMG is then inserted next to that element as one undo step.
 */
#include "quillery/editor/DroppedPicture.h"

#include "platform/image/ImageService.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/windows/MsgForm.h"

#include <QString>
#include <cmath>

namespace {

// Marks the new picture until its attributes are set.
const QString TemporaryId = QStringLiteral("&$@&%@GH[[");

QString PictureTag(const QString &name, int width, int height)
{
    return QStringLiteral("<IMG id=") + TemporaryId + QStringLiteral(" align=Baseline border=0 hspace=0 vspace=0 src=\"")
        + name + QStringLiteral("\" style=\"HEIGHT: ") + QString::number(height) + QStringLiteral("px; WIDTH: ")
        + QString::number(width) + QStringLiteral("px;\">");
}

// Every failure shows the message with the dropped path and clears the click-selection flag.
bool Fail(const QString &path)
{
    const QString text = RussianInterface ? QStringLiteral("вставка картинки невозможна:")
                                          : QStringLiteral("cannot insert the picture:");
    MyMsgBox(text + CrLf + path);
    ElementSelectedByClick = false;
    return false;
}

} // namespace

bool InsertPictureTag(const EditingContext &context, QString &picturePath, int dropX, int dropY)
{
    // Kept because PreparePictureForInsert points picturePath at the copy.
    const QString droppedPath = picturePath;
    const QSize size = ImageFileSize(picturePath);
    if (size.width() <= 0 || size.height() <= 0)
        return Fail(droppedPath);
    QString alignment;
    const int index = GetAlignmentAtSelection(context, dropX, dropY, alignment);
    // The drop point is checked before the copy, so that a failed drop leaves no file behind.
    if (index <= 0 || !PreparePictureForInsert(picturePath))
        return Fail(droppedPath);
    // The height follows the picture's proportions: with a width of 300, an 800 by 600 picture
    // gets 300 / 1.333 = 225.
    const double ratio = double(size.width()) / size.height();
    const int width = DefaultPictureWidth;
    const int height = int(std::nearbyint(width / ratio));
    const QString name = FileOperation(FoFileName, picturePath);
    const QString wrapped
        = QStringLiteral("<DIV align=center>") + PictureTag(name, width, height) + QStringLiteral("</DIV>");
    HtmlElement element = ElementAtIndex(context, index);
    TextRange range = TextRange::create(context.document);
    // An empty line's indent of non-breaking spaces is no text.
    const bool hasText = range.moveToElementText(element) && !range.text().trimmed().isEmpty();
    // From here on, the insertion and the attribute changes form one undo step.
    const CommandUndoGroup step(context.document);
    element.insertAdjacentHTML(hasText ? QStringLiteral("beforeBegin") : QStringLiteral("afterEnd"), wrapped);
    // The temporary id finds the new picture; src is set again from the trimmed name, and the id
    // is removed.
    if (HtmlElement picture = context.document.getElementById(TemporaryId)) {
        picture.setAttribute(QStringLiteral("src"), name.trimmed());
        picture.removeAttribute(QStringLiteral("id"));
    }
    if (EditorHost *host = InstalledEditorHost())
        host->SetToolWindowElementName(QString());
    ElementSelectedByClick = false;
    return true;
}
