#include "quillery/book/LwBookReader.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

const QString DescriptionStart = QStringLiteral("<SPAN id=Fb2Description>");

struct Picture
{
    QString name;
    QByteArray data;
};

// The picture blocks from `from` on. A block without its end marker ends the scan.
QList<Picture> readPictureBlocks(const QByteArray &bytes, qsizetype from)
{
    QList<Picture> pictures;
    const QByteArray endMarker(LwPictureDataEnd);
    const QByteArray endMarkerStart = endMarker.left(endMarker.size() - 1); // without ">"
    qsizetype pos = from;
    for (;;) {
        const qsizetype start = bytes.indexOf(LwPictureDataStart, pos);
        const qsizetype close = start < 0 ? -1 : bytes.indexOf('>', start);
        const qsizetype end = close < 0 ? -1 : bytes.indexOf(endMarkerStart, close + 1);
        if (end < 0)
            break;
        const QString tag = BytesToByteText(bytes.mid(start, close - start + 1));
        QString name = GetAttributeValue(tag, QStringLiteral("src"), false);
        bool utf8 = false;
        const QString decoded = DecodeBytes(ByteTextToBytes(name), CodePageUtf8, &utf8);
        if (utf8)
            name = decoded;
        pictures.append({name, bytes.mid(close + 1, end - close - 1)});
        pos = end;
    }
    return pictures;
}

bool notWritten(QString *errorText, const QString &path)
{
    if (errorText)
        *errorText = QStringLiteral("cannot write ") + path;
    return false;
}

// The description (from its wrapper to the end) moves out of the text; only
// the wrapper's own tags are taken off, so the description's spans stay.
// False, with the reason, when the description page cannot be written.
bool writeDescription(QString &text, const QString &folder, const QString &outFile, QString *errorText)
{
    const qsizetype start = text.indexOf(DescriptionStart);
    if (start < 0)
        return true;
    QString description = text.mid(start + DescriptionStart.size());
    text.truncate(start);
    qsizetype end = description.size();
    while (end > 0 && description.at(end - 1).isSpace())
        --end;
    if (QStringView(description).left(end).endsWith(QLatin1String("</SPAN>")))
        description.truncate(end - 7);
    const QString page
        = folder + u'/' + FileOperation(FoNameWithoutExtension, outFile) + QStringLiteral("Description.html0");
    return WriteWholeFile(page, description) || notWritten(errorText, page);
}

} // namespace

bool IsSafePictureName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

QStringList CopyBookPicturesToFolder(const QString &bookFile, const QString &folder)
{
    QStringList notCopied;
    const QString text = ReadWholeFile(bookFile);
    const QStringList bookFolders {QFileInfo(bookFile).absolutePath()};
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = text.indexOf(QLatin1String("<img"), pos, Qt::CaseInsensitive);
        const qsizetype close = start < 0 ? -1 : text.indexOf(u'>', start);
        if (close < 0)
            break;
        pos = close;
        const QString src = GetAttributeValue(text.mid(start, close - start + 1), QStringLiteral("src"), false);
        const QString path = ResolveBookPicture(src, bookFolders);
        // Only a picture comes in: a text or anything else under a picture's
        // name stays where it is.
        if (path.isEmpty() || !ImageFileSize(path).isValid())
            continue;
        const QString target = folder + u'/' + QFileInfo(path).fileName();
        if (QFileInfo(path) != QFileInfo(target) && !CopyFiles(path, target)) {
            bool utf8 = false;
            const QString name = DecodeBytes(ByteTextToBytes(src), CodePageUtf8, &utf8);
            notCopied.append(utf8 ? name : src);
        }
    }
    return notCopied;
}

bool Html0ToHtml0(const QString &bookFile, const QString &outFile, QString &pictureFolder, bool forHelp, bool noCleaner,
                  bool convertByMeta, bool &isLwFile, QString *errorText, QStringList *picturesLeftOut)
{
    isLwFile = false;
    if (forHelp) {
        pictureFolder = FileOperation(FoFolderPart, outFile);
        CreateFolderPath(pictureFolder);
    }
    const bool ownFolder = !forHelp && !pictureFolder.isEmpty() && FolderExists(pictureFolder);
    // The pictures of a book read into a folder of its own go there.
    ScopedChange workFolder(BookWorkFolder, ownFolder ? pictureFolder : BookWorkFolder);
    const QString targetFolder = forHelp ? QDir::cleanPath(pictureFolder) : BookWorkFolder;

    QByteArray bytes;
    // An empty file is an empty book; one that cannot be read is no book at all.
    if (!ReadFileBytes(bookFile, bytes) && (!QFileInfo::exists(bookFile) || QFileInfo(bookFile).size() > 0)) {
        if (errorText)
            *errorText = QStringLiteral("cannot read ") + bookFile;
        return false;
    }
    const qsizetype headerLength = LwHeaderLength(bytes);
    if (headerLength == 0) {
        QString text = BytesToByteText(bytes);
        NormalizeBookHead(text, false);
        if (forHelp) {
            if (convertByMeta)
                ConvertHtmlToUtf8ByMeta(text);
            const QString page = FileOperation(FoPathWithoutExtension, outFile) + QStringLiteral(".htm");
            return WriteWholeFile(page, text) || notWritten(errorText, page);
        }
        ConvertHtmlToUtf8ByMeta(text);
        if (!WriteWholeFile(outFile, text))
            return notWritten(errorText, outFile);
        // A picture that cannot be copied costs only itself.
        const QStringList notCopied = CopyBookPicturesToFolder(bookFile, BookWorkFolder);
        if (picturesLeftOut)
            *picturesLeftOut = notCopied;
        return true;
    }

    isLwFile = true;
    const QString header = BytesToByteText(bytes.left(headerLength));
    const bool compressed = LwHeaderIsCompressed(header);
    QByteArray body;
    qsizetype picturesFrom = headerLength;
    if (compressed) {
        qsizetype consumed = 0;
        if (!ExpandLwCompressedBody(bytes.mid(headerLength), body, &consumed, errorText))
            return false;
        picturesFrom += consumed;
    } else {
        const qsizetype firstPicture = bytes.indexOf(LwPictureDataStart, headerLength);
        body = bytes.mid(headerLength, firstPicture < 0 ? -1 : firstPicture - headerLength);
        picturesFrom += body.size();
    }

    QStringList refusedNames;
    for (const Picture &picture : readPictureBlocks(bytes, picturesFrom)) {
        // A name that would reach outside the folder is never written anywhere.
        if (!IsSafePictureName(picture.name)) {
            refusedNames << picture.name;
            continue;
        }
        const QString path = targetFolder + u'/' + picture.name;
        if (!WriteFileBytes(path, picture.data))
            return notWritten(errorText, path);
    }
    if (picturesLeftOut)
        *picturesLeftOut = refusedNames;
    bytes.clear();

    QString text = BytesToByteText(body);
    body.clear();
    if (convertByMeta)
        ConvertHtmlToUtf8ByMeta(text);
    NormalizeBookHead(text, false);
    if (!writeDescription(text, targetFolder, outFile, errorText))
        return false;
    if (!forHelp) {
        ShowStatusMessage(QStringLiteral("...inserting line ends..."));
        BreakLoadedBookSource(text);
    }
    int limit = 0;
    RemoveEmptyDivs(text, limit);
    if (!forHelp && !noCleaner) {
        // The language is the header's fourth field.
        int codePage = convertByMeta ? CodePageUtf8 : GetCodePageForLanguage(ReadLwHeaderFields(header).value(3), text);
        RunCleanerRules(ImportCleanUpRules2, text, codePage, true, QString());
    }
    return WriteWholeFile(outFile, text) || notWritten(errorText, outFile);
}
