/*
 * Links the editor to the table-row and picture-window tools, and prepares picture files. The
 * table-row and window calls go through function objects held in function-local statics, which the
 * Install functions replace; until then the calls return false or do nothing. The picture helpers
 * copy or convert files into the work folder, select a picture's own line, and find the alignment
 * of the top-level element under a point.
 */
#include "quillery/editor/EditingToolsLinks.h"

#include "platform/image/ImageService.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/NewNames.h"
#include "quillery/text/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {
PictureWindowHooks &Hooks()
{
    static PictureWindowHooks hooks;
    return hooks;
}

std::function<bool(const TextRange &, const QString &, bool, bool)> &TableRowsCopy()
{
    static std::function<bool(const TextRange &, const QString &, bool, bool)> copy;
    return copy;
}

std::function<bool(const QString &, int, int)> &TableRowsMove()
{
    static std::function<bool(const QString &, int, int)> move;
    return move;
}
} // namespace

bool CopyTableRowsToClipboard(const TextRange &range, const QString &html, bool cut, bool forDrag)
{
    // An empty hook gives false without a call.
    return TableRowsCopy() && TableRowsCopy()(range, html, cut, forDrag);
}

void InstallTableRowsCopy(std::function<bool(const TextRange &, const QString &, bool, bool)> copy)
{
    TableRowsCopy() = std::move(copy);
}

bool MoveTableRows(const QString &text, int dropX, int dropY)
{
    return TableRowsMove() && TableRowsMove()(text, dropX, dropY);
}

void InstallTableRowsMove(std::function<bool(const QString &, int, int)> move)
{
    TableRowsMove() = std::move(move);
}

bool PreparePictureForInsert(QString &path, bool useBookFolder)
{
    // The extension of the file name only: a dot in a folder name is none.
    const QString extension = QFileInfo(path).suffix().trimmed().toLower();
    if (extension.isEmpty())
        return false;
    // Only the picture window's folder is made here; the book's work folder is used as it is.
    const QString folder = useBookFolder ? BookWorkFolder : PictureWindowFolder();
    if (!useBookFolder && !QDir().mkpath(folder))
        return false;
    const auto newName = [&folder](const QString &type) {
        const QString name = MakeRandomPictureName(type, true, QString());
        // An empty name from MakeRandomPictureName makes the whole path empty, which counts as
        // failure.
        return name.isEmpty() ? QString() : folder + u'/' + name;
    };
    const bool keepType = extension == QLatin1String("png") || extension == QLatin1String("jpg");
    QString copy = newName(keepType ? extension : QStringLiteral("jpg"));
    if (copy.isEmpty())
        return false;
    // Example: photo.BMP has the extension bmp, so it is converted to a new jpg; if that fails, it
    // is copied under a second name ending in bmp.
    bool made = keepType ? QFile::copy(path, copy) : ConvertImageFile(QStringLiteral("jpg"), path, copy, false);
    if (!made && !keepType) {
        copy = newName(extension);
        made = !copy.isEmpty() && QFile::copy(path, copy);
    }
    // The copy must exist afterwards, whatever the copy call reported.
    if (!made || !FileExists(copy))
        return false;
    // path changes only on success.
    path = copy;
    return true;
}

QString PictureWindowFolder()
{
    return BookWorkFolder + u'/' + TmpImagePrefix;
}

void SelectPictureUnderMouse(const EditingContext &context, const QPoint &click)
{
    const HtmlElement picture = ElementFromPoint(context, click.x(), click.y());
    if (!picture || picture.tagName() != QLatin1String("IMG"))
        return;
    const int top = picture.offsetTop();
    const int height = picture.offsetHeight();
    // The nearest block before the picture in source order is its container
    // when it starts with the picture and holds no text of its own. Our layout
    // keeps a line's descent below a picture on the baseline, so the line may
    // be a few pixels taller than the picture.
    constexpr int LineDescentAllowance = 10;
    // Looks back at most 30 elements in source order; an earlier picture or table ends the look
    // without a selection.
    int index = picture.sourceIndex() - 1;
    for (int looked = 0; looked < 30 && index > 0; ++looked, --index) {
        const HtmlElement element = ElementAtIndex(context, index);
        const QString tag = element.tagName();
        if (tag == QLatin1String("IMG") || tag == QLatin1String("TABLE"))
            return;
        if (!BlockTags.contains(tag))
            continue;
        const int extra = element.offsetHeight() - height;
        // Only the first block met is checked. Example: a picture at top 120 that is 200 high, and
        // a DIV at top 120 that is 208 high, give an extra of 8, within 10, so an empty DIV is
        // selected.
        if (element.offsetTop() == top && extra >= 0 && extra <= LineDescentAllowance
            && TrimBlanks(element.outerText()).isEmpty()) {
            TextRange line = TextRange::create(context.document);
            if (line.moveToElementText(element))
                line.select();
        }
        return;
    }
}

int GetAlignmentAtSelection(const EditingContext &context, int x, int y, QString &alignment)
{
    HtmlElement element = ElementFromPoint(context, x, y);
    // An empty line between the book's elements is a line break the hit test
    // does not see: the point lands on the body there.
    if (element && element.tagName() == QLatin1String("BODY"))
        element = ElementAtIndex(context, GetBodyElementAtPosition(context, x, y, ProbeFirst, false, false, true));
    // When the body search finds no line break, the index -1 gives a null element and the result
    // is 0.
    if (!element || IsPageTag(element.tagName()))
        return 0;
    // Climbs to the element directly under the page element, whose align attribute decides.
    while (element.parentElement() && !IsPageTag(element.parentElement().tagName()))
        element = element.parentElement();
    const QString align = element.getAttribute(QStringLiteral("align")).toLower();
    // Any other value, or no value, reads as left.
    alignment = align == QLatin1String("center") || align == QLatin1String("right") ? align : QStringLiteral("left");
    return element.sourceIndex();
}

void Picture_EditDblClick()
{
    if (Hooks().editPicture)
        Hooks().editPicture();
}

void PassSelectedPictureToFb2Export()
{
    if (Hooks().passToFb2Export)
        Hooks().passToFb2Export();
}

void InstallPictureWindowHooks(PictureWindowHooks hooks)
{
    Hooks() = std::move(hooks);
}
