/*
 * Turns a book file into a working page on disk. Html0ToHtml0 reads the bytes. Without a
 * "<!lwfile" header, the page is converted and its pictures are copied into the work folder by
 * CopyBookPicturesToFolder. Otherwise the body is taken plain or expanded from chunks, and the
 * picture blocks after it are written out under names that IsSafePictureName admits. The
 * description is then split off to a page of its own, and the source is laid out in lines and
 * cleaned. A failure of the whole run returns false with a reason, while single pictures that fail
 * are only listed in PicturesLeftOut.
 */
#include "quillery/book/LwBookReader.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/book/ImgSource.h"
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
#include <QHash>
#include <QSet>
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
    // The end marker is looked for without its ">", so end points at its first byte, and the
    // picture data runs from the start tag's ">" up to there.
    const QByteArray endMarkerStart = endMarker.left(endMarker.size() - 1); // without ">"
    qsizetype pos = from;
    for (;;) {
        const qsizetype start = bytes.indexOf(LwPictureDataStart, pos);
        const qsizetype close = start < 0 ? -1 : bytes.indexOf('>', start);
        const qsizetype end = close < 0 ? -1 : bytes.indexOf(endMarkerStart, close + 1);
        if (end < 0)
            break;
        const QString tag = BytesToByteText(bytes.mid(start, close - start + 1));
        const QString name = ReadableSource(GetAttributeValue(tag, QStringLiteral("src"), false));
        pictures.append({name, bytes.mid(close + 1, end - close - 1)});
        // The next search starts at the end marker, past this block's data.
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
    // Trailing blanks are stepped over so that the wrapper's "</SPAN>" is found even before a
    // final line end; its seven characters are then cut.
    while (end > 0 && description.at(end - 1).isSpace())
        --end;
    if (QStringView(description).left(end).endsWith(QLatin1String("</SPAN>")))
        description.truncate(end - 7);
    const QString page
        = folder + u'/' + FileOperation(FoNameWithoutExtension, outFile) + QStringLiteral("Description.html0");
    // A true result from WriteWholeFile ends the expression. On failure, notWritten sets the
    // reason and gives false.
    return WriteWholeFile(page, description) || notWritten(errorText, page);
}

} // namespace

bool IsSafePictureName(const QString &name)
{
    // A name with a separator, or "." or "..", could name a file outside the target folder;
    // control characters are refused as well.
    if (name.isEmpty() || name == u'.' || name == QLatin1String("..") || name.contains(u'/') || name.contains(u'\\'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

QStringList CopyBookPicturesToFolder(QString &page, const QString &bookFile, const QString &folder)
{
    QStringList notCopied;
    const QStringList bookFolders {QFileInfo(bookFile).absolutePath()};
    // Keyed by canonical path, so two sources that name one file, even when spelled differently,
    // share one copy.
    QHash<QString, QString> copyOf; // picture file -> the name of its copy
    // Names already given in `folder` during this call. A second file also called pic.jpg is
    // copied as pic_2.jpg, and a third as pic_3.jpg.
    QSet<QString> takenNames;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = page.indexOf(QLatin1String("<img"), pos, Qt::CaseInsensitive);
        const qsizetype close = start < 0 ? -1 : page.indexOf(u'>', start);
        if (close < 0)
            break;
        pos = close;
        const QString tag = page.mid(start, close - start + 1);
        const QString src = FindImgSource(tag).value;
        const QString path = BookPictureOfSource(src, bookFolders);
        // Only a picture comes in: a text or anything else under a picture's
        // name stays where it is.
        if (path.isEmpty() || !ImageFileSize(path).isValid())
            continue;
        const QString file = QFileInfo(path).canonicalFilePath();
        QString name = copyOf.value(file);
        if (name.isEmpty()) {
            const QFileInfo info(path);
            name = info.fileName();
            for (int n = 2; takenNames.contains(name); ++n)
                name = info.completeBaseName() + u'_' + QString::number(n)
                    + (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
            const QString target = folder + u'/' + name;
            // A picture that already is the target file is not copied onto itself.
            if (QFileInfo(path) != QFileInfo(target) && !CopyFiles(path, target)) {
                notCopied.append(ReadableSource(src));
                continue;
            }
            copyOf.insert(file, name);
            takenNames.insert(name);
        }
        // The page is byte text, so the copy's name is written as its UTF-8 bytes. A source
        // already equal to that is left as it is.
        const QString written = BytesToByteText(name.toUtf8());
        if (src != written) {
            const QString newTag = ReplaceImgSource(tag, written);
            page.replace(start, tag.size(), newTag);
            // The tag may change length, so the scan resumes at the new tag's ">" rather than the
            // old one.
            pos = start + newTag.size() - 1;
        }
    }
    return notCopied;
}

bool Html0ToHtml0(const QString &bookFile, const QString &outFile, QString &pictureFolder, bool forHelp, bool noCleaner,
                  bool convertByMeta, bool &isLwFile, QString *errorText, PicturesLeftOut *picturesLeftOut)
{
    isLwFile = false;
    if (forHelp) {
        pictureFolder = FileOperation(FoFolderPart, outFile);
        CreateFolderPath(pictureFolder);
    }
    // A help page's pictures go to the output folder; otherwise, a picture folder that exists
    // becomes the work folder.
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
        // A help page only gets its head normalized and, when asked, its UTF-8 conversion. It is
        // written as .htm next to outFile, and its pictures are not copied.
        if (forHelp) {
            if (convertByMeta)
                ConvertHtmlToUtf8ByMeta(text);
            const QString page = FileOperation(FoPathWithoutExtension, outFile) + QStringLiteral(".htm");
            return WriteWholeFile(page, text) || notWritten(errorText, page);
        }
        ConvertHtmlToUtf8ByMeta(text);
        // A picture that cannot be copied costs only itself.
        const QStringList notCopied = CopyBookPicturesToFolder(text, bookFile, BookWorkFolder);
        if (!WriteWholeFile(outFile, text))
            return notWritten(errorText, outFile);
        if (picturesLeftOut)
            picturesLeftOut->notCopied = notCopied;
        return true;
    }

    isLwFile = true;
    const QString header = BytesToByteText(bytes.left(headerLength));
    const bool compressed = LwHeaderIsCompressed(header);
    QByteArray body;
    qsizetype picturesFrom = headerLength;
    if (compressed) {
        qsizetype consumed = 0;
        // consumed counts from the end of the header, which is why it is added to headerLength to
        // find the picture blocks.
        if (!ExpandLwCompressedBody(bytes.mid(headerLength), body, &consumed, errorText))
            return false;
        picturesFrom += consumed;
    } else {
        // A plain body runs to the first picture block, or to the end of the file when there is
        // none.
        const qsizetype firstPicture = bytes.indexOf(LwPictureDataStart, headerLength);
        body = bytes.mid(headerLength, firstPicture < 0 ? -1 : firstPicture - headerLength);
        picturesFrom += body.size();
    }

    PicturesLeftOut leftOut;
    for (const Picture &picture : readPictureBlocks(bytes, picturesFrom)) {
        // A name that would reach outside the folder is never written anywhere;
        // a picture that cannot be written costs only itself.
        if (!IsSafePictureName(picture.name))
            leftOut.notPlainNames << picture.name;
        else if (!WriteFileBytes(targetFolder + u'/' + picture.name, picture.data))
            leftOut.notWritten << picture.name;
    }
    if (picturesLeftOut)
        *picturesLeftOut = leftOut;
    // The raw file and, later, the body are dropped once copied out, so a large book is not held
    // twice.
    bytes.clear();

    QString text = BytesToByteText(body);
    body.clear();
    if (convertByMeta)
        ConvertHtmlToUtf8ByMeta(text);
    NormalizeBookHead(text, false);
    // The description leaves the text before the line layout and cleaning, so its page keeps the
    // source as it was read.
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
