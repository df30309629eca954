/*
 * Turns the working document's local pictures into the picture part of a Leafwright book.
 * EmbedLwPictureData walks the IMG tags in order and finds each picture in the book folders. It
 * converts pictures other than png or jpg to JPEG in a work folder and, unless told to keep sizes,
 * shrinks them to their tag's size. Each picture is collected as a block from MakeLwPictureBlock
 * while its tag is given the matching name.
 */
#include "quillery/book/LwPictureData.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/book/ImgSource.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"

#include <QString>
#include <QStringList>

namespace {

bool isWebAddress(const QString &src)
{
    // Counts as a web address only when one of UrlPrefixes starts the text; a match further in
    // does not count.
    return FindArrayItemInText(src, UrlPrefixes, 0) == 0;
}

// The numeric value of a WIDTH or HEIGHT text ("100", "100px"); 0 when none.
double leadingNumber(const QString &text)
{
    // Only the leading digits and dots count: "100px" gives 100, "" gives 0, and "1.2.3" does not
    // parse and gives 0.
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == u'.'))
        ++end;
    return t.left(end).toDouble();
}

QByteArray pictureBytes(const QString &path, const QString &ext, const QString &tag, bool keepPictureSizes)
{
    QByteArray whole;
    static_cast<void>(ReadFileBytes(path, whole)); // an unreadable picture goes in empty, like an empty file
    // Gif pictures are never resized.
    if (keepPictureSizes || ext == QLatin1String("gif"))
        return whole;
    const double width = leadingNumber(GetAttributeValue(tag, QStringLiteral("WIDTH"), false));
    const double height = leadingNumber(GetAttributeValue(tag, QStringLiteral("HEIGHT"), false));
    // A missing WIDTH or HEIGHT reads as 0, so that picture is stored as it is.
    if (width <= 8 || height <= 8)
        return whole;
    const QByteArray resized = ResizeImageToData(path, int(width), int(height), ext);
    // A failed resize falls back to the original bytes.
    return resized.isEmpty() ? whole : resized;
}

} // namespace

QByteArray MakeLwPictureBlock(const QString &name, const QByteArray &data)
{
    return LwPictureDataStart + QByteArray(" src=\"") + ByteTextToBytes(name) + "\">" + data + LwPictureDataEnd;
}

void EmbedLwPictureData(QString &html, QByteArray &pictureData, bool keepPictureSizes, const QString &workFolder,
                        const QStringList &bookFolders)
{
    pictureData.clear();
    int n = 0;
    qsizetype pos = 0;
    for (;;) {
        // The search starts at pos. After a kept tag pos moves past it, and after a removal it
        // stays at p, so no tag is skipped or read twice.
        const qsizetype p = html.indexOf(QLatin1String("<IMG "), pos);
        if (p < 0)
            break;
        ShowStatusMessage(QStringLiteral("...arranging pictures...") + QString::number(n + 1));
        const qsizetype q = html.indexOf(u'>', p);
        // An IMG tag with no closing ">" ends the pass and leaves the rest of the text unchanged.
        if (q < 0)
            break;
        const QString tag = html.mid(p, q - p + 1);
        const QString src = FindImgSource(tag).value;
        QString path = BookPictureOfSource(src, bookFolders);
        // Counted before the branch, so a web or missing picture also uses a number. With a.png, a
        // web picture and b.bmp, the names are LwIm__1.png and LwIm__3.jpg.
        ++n;
        QString newTag;
        // Only a picture goes into the book: a file of any other content stays on this machine.
        if (!path.isEmpty() && ImageFileSize(path).isValid()) {
            QString ext = FileOperation(FoExtension, path).toLower();
            if (ext != QLatin1String("png") && ext != QLatin1String("jpg")) {
                // A private copy: a "name.jpg" beside the user's picture may be another picture.
                const QString jpgPath = workFolder + QStringLiteral("/LwIm__") + QString::number(n) + ".jpg";
                if ((FolderExists(workFolder) || CreateFolderPath(workFolder))
                    && ConvertImageFile(QStringLiteral("jpg"), path, jpgPath, false)) {
                    path = jpgPath;
                    ext = QStringLiteral("jpg");
                }
            }
            const QString name = QStringLiteral("LwIm__") + QString::number(n) + u'.' + ext;
            // Every tag has its own number, so no name can repeat.
            pictureData += MakeLwPictureBlock(name, pictureBytes(path, ext, tag, keepPictureSizes));
            newTag = ReplaceImgSource(tag, name);
        } else if (isWebAddress(src)) {
            pos = q + 1;
            continue;
        }
        // An empty newTag removes the tag entirely.
        html.replace(p, tag.size(), newTag);
        pos = p + newTag.size();
    }
}
