/*
 * Treats the document's binary parts as one string and works on it with plain searches for
 * "<binary", ">" and "</binary>", not with a parser. Lookups by id go through FindBinaryPartId,
 * which ReadImagePart and RemoveBinaryPart build on. Listing and extraction walk forward from one
 * tag's '>' to the next "<binary", capped at MaxBinaryPasses. Decoded data stays byte text until
 * writePicture turns it into bytes for every file written here; new parts go the other way, bytes
 * to byte text to base64.
 */
#include "verexa/core/BinaryParts.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/Base64.h"
#include "quillery/core/FileOperations.h"
#include "quillery/text/HtmlTextReaders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace verexa {

namespace {

// Both markers are matched case-sensitively, so a part written "<BINARY" is never found here.
const QString PartStart = QStringLiteral("<binary");
const QString PartEnd = QStringLiteral("</binary>");

// The extension part of an id: after its last ".", or the whole id; lower case.
QString idExtension(const QString &id)
{
    // "cover.JPG" gives "jpg", and an id "png" with no dot gives "png" as a whole.
    const qsizetype dot = id.lastIndexOf(u'.');
    return (dot < 0 ? id : id.mid(dot + 1)).toLower();
}

// Pictures written here are copies of what the book holds, so they are written in place, without the
// flush to disk that guards the user's own files: extracting fifty stays quick on a busy disk.
bool writePicture(const QString &path, const QString &bytes)
{
    QFile file(path);
    const QByteArray data = ByteTextToBytes(bytes);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush())
        return true;
    // A failed open, short write or flush removes the file, so no half-written picture stays under
    // its name.
    file.remove();
    return false;
}

bool startsWithPngSignature(const QString &bytes)
{
    // Only these four characters are compared, held as byte text like the decoded data they are
    // matched against.
    static const QString signature = QString(ByteTextChar(137)) + QStringLiteral("PNG");
    return bytes.startsWith(signature);
}

} // namespace

qsizetype FindBinaryPartId(const QString &binaryParts, const QString &id)
{
    const QString needle = QStringLiteral("id=\"") + id + u'"';
    // Each later hit is tried in turn when an earlier one is the tail of a longer attribute name.
    for (qsizetype at = binaryParts.indexOf(needle); at >= 0; at = binaryParts.indexOf(needle, at + 1)) {
        // "xid=" or "l:id=" is another attribute.
        if (at == 0 || binaryParts.at(at - 1).isSpace())
            return at;
    }
    return -1;
}

QString ImageFileExtension(const QString &id, const QString &decodedBytes)
{
    const QString extension = idExtension(id);
    // "jpeg" is not taken as is: "x.jpeg" with PNG data gives ".png", with any other data ".jpg".
    if (extension == QLatin1String("png") || extension == QLatin1String("jpg"))
        return u'.' + extension;
    return startsWithPngSignature(decodedBytes) ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

QString ImageFileBaseName(const QString &id)
{
    const qsizetype dot = id.lastIndexOf(u'.');
    // The extension goes before the path, so "../x.png" loses ".png" first, then ".." and the
    // separator.
    QString name = dot < 0 ? id : id.left(dot);
    // An id is a name, never a path: only what follows the last separator counts.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

bool IsImagePartTag(const QString &openingTag)
{
    // Only this exact lowercase text with a double quote counts; single quotes or spaces around
    // "=" read as a non-picture.
    return openingTag.contains(QLatin1String("content-type=\"image"));
}

QStringList BinaryOpeningTags(const QString &binaryParts, const std::function<void(int)> &progress)
{
    QStringList tags;
    qsizetype from = 0;
    // An empty text gives no tags and no progress call; otherwise progress hears the count so far
    // plus one before each search, the last failing one included.
    for (int pass = 0; pass < MaxBinaryPasses && !binaryParts.isEmpty(); ++pass) {
        if (progress)
            progress(int(tags.size()) + 1);
        const qsizetype start = binaryParts.indexOf(PartStart, from);
        const qsizetype close = start < 0 ? -1 : binaryParts.indexOf(u'>', start);
        if (close < 0)
            break;
        const QString tag = binaryParts.mid(start, close - start + 1).trimmed();
        if (!tag.isEmpty())
            tags += tag;
        // Base64 data holds no '<', so the next "<binary" past this '>' is the next part's tag.
        from = close;
    }
    return tags;
}

ExtractedImages ExtractAllImages(const QString &binaryParts, const QString &folder,
                                 const std::function<void(int)> &progress)
{
    ExtractedImages extracted;
    if (binaryParts.isEmpty())
        return extracted;
    // The folder is made before any part is read, so it exists even when the text holds no
    // picture.
    QDir().mkpath(folder);
    qsizetype from = 0;
    int images = 0; // image parts met: the running number of those without a name
    for (int pass = 0; pass < MaxBinaryPasses; ++pass) {
        if (progress)
            progress(images + 1);
        const qsizetype start = binaryParts.indexOf(PartStart, from);
        const qsizetype close = start < 0 ? -1 : binaryParts.indexOf(u'>', start);
        if (close < 0)
            break;
        const QString tag = binaryParts.mid(start, close - start + 1);
        // A non-picture is passed over from its '>', while a picture's search resumes after its
        // "</binary>".
        if (!IsImagePartTag(tag)) {
            from = close;
            continue;
        }
        const qsizetype end = binaryParts.indexOf(PartEnd, close);
        // A picture without "</binary>" ends the whole extraction; files already written stay.
        if (end < 0)
            break;
        const QString bytes = Base64Decode(binaryParts.mid(close + 1, end - close - 1));
        const QString id = GetAttributeValue(tag, QStringLiteral("id"), false);
        const QString name = ImageFileBaseName(id);
        // Pictures are counted whether written or not, so the third one without a usable name is
        // "FbImage_3" even after a failed write.
        ++images;
        // Two ids with one base name write one file, the later replacing the earlier, yet both are
        // counted and listed.
        const QString file = folder + u'/'
                             + (name.isEmpty() ? QStringLiteral("FbImage_") + QString::number(images) : name)
                             + ImageFileExtension(id, bytes);
        if (writePicture(file, bytes)) {
            ++extracted.count;
            extracted.files += file;
        } else {
            ++extracted.notWritten;
        }
        from = end;
    }
    return extracted;
}

DeletedImages DeleteExtractedImages(const QString &folder)
{
    DeletedImages deleted;
    if (!FolderExists(folder))
        return deleted;
    // Hidden and system files below are counted too; folders themselves are not.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    for (; files.hasNext(); files.next())
        ++deleted.files;
    deleted.left = !DeleteFolderTree(folder);
    return deleted;
}

ImagePart ReadImagePart(const QString &binaryParts, const QString &id)
{
    ImagePart part;
    const qsizetype at = FindBinaryPartId(binaryParts, id);
    if (at < 0)
        return part;
    const qsizetype close = binaryParts.indexOf(u'>', at);
    const qsizetype end = close < 0 ? -1 : binaryParts.indexOf(PartEnd, close);
    if (end < 0)
        return part;
    // The opening '<' is the last one before the id, so the id must stand inside the opening tag
    // itself.
    const qsizetype open = binaryParts.lastIndexOf(u'<', at);
    part.found = true;
    part.openingTag = binaryParts.mid(open, close - open + 1);
    part.bytes = Base64Decode(binaryParts.mid(close + 1, end - close - 1));
    return part;
}

QString WriteShownImage(const ImagePart &part, const QString &id, const QString &folder)
{
    // Emptying first leaves only the newly shown picture; the number runs 0 to 10000, so names can
    // repeat.
    DeleteFolderTree(folder);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/image_") + QString::number(QRandomGenerator::global()->bounded(10001))
                         + ImageFileExtension(id, part.bytes);
    return writePicture(path, part.bytes) ? path : QString();
}

QString CheckNewImageFile(const QString &href, const QString &filePath)
{
    const QString extension = FileOperation(FoExtension, filePath).toLower();
    if (extension != QLatin1String("png") && extension != QLatin1String("jpg"))
        return QStringLiteral("cannot add image resource");
    // A substring test: href "pic.png" accepts any ".png" file, while "pic.jpg" refuses one with
    // this message.
    if (!href.contains(extension))
        return QStringLiteral("cannot add image resource\r\nimage file extension does not correspond to href");
    return {};
}

bool AppendImageFile(QString &binaryParts, const QString &href, const QString &filePath)
{
    QByteArray bytes;
    if (!ReadFileBytes(filePath, bytes))
        return false;
    // Every file that is not PNG, ".jpg" included, is marked image/jpeg; the href becomes the id
    // unchanged.
    const bool png = FileOperation(FoExtension, filePath).toLower() == QLatin1String("png");
    binaryParts += QStringLiteral("\r\n<binary content-type=\"image/") + (png ? QStringLiteral("png") : QStringLiteral("jpeg"))
                   + QStringLiteral("\" id=\"") + href + QStringLiteral("\">") + Base64Encode(BytesToByteText(bytes))
                   + PartEnd;
    return true;
}

bool RemoveBinaryPart(QString &binaryParts, const QString &id)
{
    const qsizetype at = FindBinaryPartId(binaryParts, id);
    const qsizetype start = at < 0 ? -1 : binaryParts.lastIndexOf(PartStart, at);
    const qsizetype end = start < 0 ? -1 : binaryParts.indexOf(PartEnd, at);
    if (end < 0)
        return false;
    // Removing the only part of "\r\n<binary ...>data</binary>" leaves "\r\n", which the check
    // below empties.
    binaryParts.remove(start, end + PartEnd.size() - start);
    static const QRegularExpression lineBreaks(QStringLiteral("(\r\n){2,}"));
    binaryParts.replace(lineBreaks, QStringLiteral("\r\n"));
    // The size cap keeps the strip copy to short texts; fewer than five other characters cannot
    // hold a "<binary" tag.
    if (binaryParts.size() < 500 && QString(binaryParts).remove(u'\r').remove(u'\n').size() < 5)
        binaryParts.clear();
    return true;
}

} // namespace verexa
