#include "quillery/text/BookLinks.h"

#include <QRegularExpression>

#include "platform/files/ConfinedFile.h"
#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

const QLatin1String FileUrlStart("file:///");

// A reference names one real file: not a folder, and not the matches of a mask
// (FileExists expands "*" and "?", which a picture name must not do).
bool IsExistingFile(const QString &path)
{
    // A reference of only blanks is rejected before the file system is asked.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

// "file:///home/a.jpg" names "/home/a.jpg": the address start gives way to the
// root of the path.
void FileUrlsToPaths(QString &text, Qt::CaseSensitivity cs)
{
    text.replace(FileUrlStart, QLatin1String("/"), cs);
}

// The folder part of a path with its trailing "/" ("" for a bare name).
QString FolderPart(const QString &path)
{
    return FileOperation(FoFolderPart, path);
}

QString WithoutTrailingSlash(QString folder)
{
    // A lone "/" is kept, so the root never becomes an empty folder.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The picture of an IMG tag of the working document, from the book's folders only.
QString workingBookPicture(const QString &tag)
{
    return ResolveBookPicture(GetAttributeValue(tag, QStringLiteral("src"), false), {BookWorkFolder, CurrentHtml0Folder});
}

} // namespace

void StripFileFromHrefs(QString &page)
{
    if (page.contains(QLatin1String("href=\"file")))
        page = RegExpReplace(page, QStringLiteral("href=\"file[^#]*#"), QStringLiteral("href=\"#"), true);
}

void StripFileUrlFromSrc(QString &page)
{
    const QString prefix = QLatin1String("file://") + BookWorkFolder + u'/';
    // Once any src starts with the prefix, the prefix is removed wherever it appears in the page,
    // not only in src values.
    if (page.contains(QLatin1String("src=\"") + prefix))
        page.remove(prefix);
}

QStringList LocalAddressForms(const QString &address)
{
    const qsizetype end = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end < 0)
        return {address};
    // An address of the page itself ("#top", "?page=2") names no file.
    if (end == 0)
        return {};
    return {address.left(end), address};
}

QString StripFileUrlPrefix(const QString &urlOrPath)
{
    QString path = urlOrPath;
    path.replace(QLatin1String("%20"), QLatin1String(" "));
    FileUrlsToPaths(path, Qt::CaseSensitive);
    return path;
}

QString ResolveLocalPath(const QString &link)
{
    // A link with no file address comes back untouched, "%20" and surrounding blanks included.
    if (!link.contains(FileUrlStart, Qt::CaseInsensitive))
        return link;
    QString path = link;
    FileUrlsToPaths(path, Qt::CaseSensitive);
    path.replace(QLatin1String("%20"), QLatin1String(" "));
    return path.trimmed();
}

void OpenWithShell(const QString &target)
{
    StartOutsideProgram(QStringLiteral("xdg-open"), {target});
}

QString ResolveRelativePath(const QString &path, bool fileUrl, const QString &referencePath, bool relativeCleanup)
{
    QString p = path;
    if (IsExistingFile(p))
        return p;
    if (relativeCleanup) {
        p.replace(QLatin1String("%20"), QLatin1String(" "));
        FileUrlsToPaths(p, Qt::CaseInsensitive);
        p.replace(u'\\', u'/'); // a book made on Windows may use either separator
        // Every "../" goes, wherever it stands: "pics/../a.png" is tried as "pics/a.png".
        p.remove(QLatin1String("../"));
        if (p.trimmed().startsWith(QLatin1String("./")))
            p.remove(QLatin1String("./"));
        if (IsExistingFile(p))
            return p;
    }
    if (fileUrl && p.contains(FileUrlStart, Qt::CaseInsensitive)) {
        p.replace(QLatin1String("%20"), QLatin1String(" "));
        FileUrlsToPaths(p, Qt::CaseInsensitive);
        if (IsExistingFile(p))
            return p;
    }

    const QString name = FileOperation(FoFileName, p);
    QStringList candidates {BookWorkFolder + u'/' + p};
    if (!referencePath.isEmpty())
        candidates << FolderPart(referencePath) + p;
    for (const QString &candidate : candidates)
        if (IsExistingFile(candidate))
            return candidate;
    // Cleared so that the later list does not try these two again.
    candidates.clear();

    // A name that reads as a mask would match any file: only plain names are searched for.
    if (!name.isEmpty() && !name.contains(u'*') && !name.contains(u'?')) {
        // The tree search leaves its find in FileSearchStatus, which is emptied first so that an
        // earlier search's result is not taken for this one.
        FileSearchStatus.clear();
        LocateFileInFolderTree(BookWorkFolder, name);
        if (IsExistingFile(FileSearchStatus))
            return FileSearchStatus;
    }

    const QString inputFolder = FolderPart(InputFilePath);
    candidates << CurrentHtml0Folder + name << InputFileFolder + name << InputFileFolder + p << inputFolder + name
               << inputFolder + p;
    const QStringList parts = p.split(u'/');
    // Traced: "img/pics/a.png" splits into three parts, so "pics/a.png" is tried below the input
    // file's folder and below the work folder.
    if (parts.size() >= 3) {
        const QString holder = parts.at(parts.size() - 2);
        candidates << inputFolder + holder + u'/' + name << BookWorkFolder + u'/' + holder + u'/' + name;
    }
    // An absolute reference is also read against the loaded file's folder and the program folder;
    // the trailing "/" is dropped because the reference starts with one.
    if (p.startsWith(u'/'))
        candidates << WithoutTrailingSlash(FolderPart(LoadedFilePath)) + p << ProgramFolder + p;
    candidates << ProgramFolder + u'/' + name;
    // The innermost named folder of the reference: "../pics/a.png" gives "pics", tried below the
    // program folder.
    QStringList folders = FolderPart(p).split(u'/');
    folders.removeIf([](const QString &part) { return part.trimmed().isEmpty(); });
    if (!folders.isEmpty())
        candidates << ProgramFolder + u'/' + folders.last() + u'/' + name;

    for (const QString &candidate : candidates)
        if (IsExistingFile(candidate))
            return candidate;
    return {};
}

QString ResolveBookPicture(const QString &src, const QStringList &folders)
{
    QString path = src.trimmed();
    path.replace(QLatin1String("%20"), QLatin1String(" "));
    path.replace(u'\\', u'/'); // a book made on Windows may use either separator
    FileUrlsToPaths(path, Qt::CaseInsensitive);
    QString withinBook = path;
    withinBook.remove(QLatin1String("../"));
    if (withinBook.startsWith(QLatin1String("./")))
        withinBook.remove(0, 2);
    // Forms are the outer loop, so every folder is tried with the full path before any folder is
    // tried with the bare name. "../img/a.png" gives "../img/a.png", "img/a.png" and "a.png".
    for (const QString &form : {path, withinBook, FileOperation(FoFileName, path)}) {
        for (const QString &folder : folders) {
            const QString file = FileInsideFolder(folder, form);
            if (!file.isEmpty())
                return file;
        }
    }
    return {};
}

QString GetFirstImageFile(QString &page, QString &imgTag, bool removeTag)
{
    imgTag.clear();
    const qsizetype img = page.indexOf(QLatin1String("<IMG"));
    const qsizetype heading = page.indexOf(QLatin1String("<H2"));
    // Both tags are matched in capitals only, and a page with no H2 gives no picture.
    if (img < 0 || heading < 0 || img > heading)
        return {};
    const qsizetype close = page.indexOf(u'>', img);
    if (close < 0)
        return {};
    // The tag runs to the first ">", which is included.
    const QString tag = page.mid(img, close - img + 1);
    const QString file = workingBookPicture(tag);
    if (!IsExistingFile(file))
        return {};
    imgTag = tag;
    if (removeTag)
        page.remove(img, tag.size());
    return file;
}

void RemoveImageTagOfFile(QString &page, const QString &file, const QString &imgTag)
{
    if (!IsExistingFile(file))
        return;
    const QString found = workingBookPicture(imgTag);
    // The tag is taken out only when it resolves to this same file, so a tag naming another
    // picture stays.
    if (!IsExistingFile(found) || found != file)
        return;
    // Only the first copy of the tag is removed.
    const qsizetype at = page.indexOf(imgTag);
    if (at >= 0)
        page.remove(at, imgTag.size());
}

bool IsScriptAddress(const QString &address, bool isLink)
{
    QString plain;
    for (const QChar c : address) {
        // Blanks, control characters and both quotes are dropped and the rest lowered, so " 'Java
        // Script:x'" reads as "javascript:x".
        if (c.unicode() > 32 && c != u'"' && c != u'\'')
            plain += c.toLower();
    }
    return plain.startsWith(QLatin1String("javascript:")) || plain.startsWith(QLatin1String("vbscript:"))
        || (isLink && plain.startsWith(QLatin1String("data:")));
}
