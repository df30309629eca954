/*
 * Provides file, folder and path routines built on Qt and std::filesystem, where a path whose last
 * component holds "*" or "?" is a mask. listMask expands a mask into visible regular files in name
 * order. Copy, move and delete then handle each file, and they are true only when that list was
 * non-empty and every file succeeded. FileOperation maps an integer code onto those routines or
 * onto splitting a path at its last "/" or ".".
 */
#include "quillery/core/FileOperations.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimeZone>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isMask(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    return name.contains('*') || name.contains('?');
}

// Keeps the trailing "/": "/a/b.txt" gives "/a/". With no "/", lastIndexOf is -1 and the result is
// "".
QString folderPartOf(const QString &path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// "*.*" matches every name, as it does for the system's own masks.
QString nameFilterOf(const QString &mask)
{
    const QString name = nameOf(mask);
    return name == "*.*" ? QStringLiteral("*") : name;
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Visible regular files (or links to them) that a mask lists, in name order.
// FIFOs, sockets and devices are no files to copy or delete: opening a FIFO
// would wait for a writer.
QStringList listMask(const QString &mask)
{
    // A mask with no folder part lists the current folder, and QDir::Files without QDir::Hidden
    // leaves hidden files out.
    const QString folder = folderPartOf(mask);
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList names = dir.entryList({nameFilterOf(mask)}, QDir::Files, QDir::Name);
    names.removeIf([&](const QString &name) {
        std::error_code error;
        // is_regular_file follows links, so a link to a regular file stays and a dangling one is
        // dropped.
        return !fs::is_regular_file(nativePath(dir.filePath(name)), error);
    });
    return names;
}

void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

bool transferOne(const QString &source, const QString &target, bool move)
{
    makeWritable(source);
    // QFile::rename refuses an existing target, so a move never replaces a file; the source is
    // made writable even when the transfer then fails.
    const bool done = move ? QFile::rename(source, target) : CopyFileSafely(source, target);
    if (done)
        makeWritable(target);
    return done;
}

// Shared by MoveFiles and CopyFiles: true only when something was found and
// every file reached its target.
bool transferFiles(const QString &source, const QString &target, bool move)
{
    if (target.isEmpty() || target == source)
        return false;
    if (isMask(source)) {
        const QString targetFolder = AddTrailingBackslash(target);
        if (!FolderExists(targetFolder))
            CreateFolderPath(targetFolder);
        const QString sourceFolder = folderPartOf(source);
        const QStringList names = listMask(source);
        bool allDone = !names.isEmpty();
        for (const QString &name : names)
            allDone = transferOne(sourceFolder + name, targetFolder + name, move) && allDone;
        return allDone;
    }
    if (!FileExists(source))
        return false;
    // A single source's target is the full new file path; only its folder part is created when
    // missing.
    const QString targetFolder = folderPartOf(target);
    if (!targetFolder.isEmpty() && !FolderExists(targetFolder))
        CreateFolderPath(targetFolder);
    return transferOne(source, target, move);
}

QString extensionOf(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? path : path.mid(dot + 1);
}

QString driveRootOf(const QString &path)
{
    // The last ":/" wins, so "c:/books/a.txt" gives "c:/". "/home/a.txt" falls through to "/", and
    // a relative path or "//server/share" gives "".
    const int drive = path.lastIndexOf(":/");
    if (drive >= 0)
        return path.left(drive + 2);
    // On this system every absolute path lives under the one root; a network
    // path ("//server/...") has no drive.
    if (path.startsWith('/') && !path.startsWith("//"))
        return QStringLiteral("/");
    return QString();
}

} // namespace

QString FileOperation(int op, const QString &path, const QString &second)
{
    if (path.isEmpty())
        return QString();
    switch (op) {
    case FoDeleteFiles:
        DeleteFiles(path);
        return QString();
    case FoDeleteFolderTree:
        DeleteFolderTree(path);
        return QString();
    case FoCopy:
        // Quiet by design: a caller that must know uses CopyFiles.
        if (!second.isEmpty())
            static_cast<void>(CopyFiles(path, second));
        return QString();
    case FoMove:
        if (second.isEmpty())
            return QString();
        // Only this code reports success, as "ok"; the other file codes return "" whatever
        // happened.
        return MoveFiles(path, second) ? QStringLiteral("ok") : QString();
    case FoCopyFolderTree:
        if (!second.isEmpty())
            static_cast<void>(CopyFolderTree(path, second));
        return QString();
    case FoExtension:
        return extensionOf(path);
    case FoFolderPart:
        return folderPartOf(path);
    case FoFileName:
        return nameOf(path);
    // The dot is searched in the name only: "archive.tar.gz" gives "archive.tar", and ".profile"
    // gives "" since its dot is at index 0.
    case FoNameWithoutExtension: {
        const QString name = nameOf(path);
        const int dot = name.lastIndexOf('.');
        return dot < 0 ? name : name.left(dot);
    }
    case FoDriveRoot:
        return driveRootOf(path);
    case FoPathWithoutExtension: {
        const int dot = path.lastIndexOf('.');
        return dot < 0 ? path : path.left(dot);
    }
    default:
        return QString();
    }
}

bool FileExists(const QString &path)
{
    // A blank path, or one whose name part is blank such as "/home/user/", is false even when the
    // folder exists; PathExists accepts that form.
    if (path.trimmed().isEmpty() || nameOf(path).trimmed().isEmpty())
        return false;
    if (isMask(path)) {
        const QString folder = folderPartOf(path);
        QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
        // Unlike listMask this counts hidden entries and folders, so a mask matching only a hidden
        // file is true here while listMask finds nothing.
        return !dir.entryList({nameFilterOf(path)},
                              QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty();
    }
    return QFileInfo::exists(path);
}

bool PathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CreateFolderPath(const QString &folder)
{
    // False also when the folder already exists; callers that care test FolderExists afterwards.
    if (folder.isEmpty() || FolderExists(folder))
        return false;
    QString p = folder;
    if (p.endsWith('/'))
        p.chop(1);
    // QDir::mkdir makes the last level only, so "/a/b/c/" is made only if "/a/b" already exists.
    QDir().mkdir(p);
    return FolderExists(p);
}

bool DeleteFolderTree(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith('/'))
        f.chop(1);
    // Never the root or the current folder's whole drive.
    if (f.isEmpty() || f == "/")
        return false;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is left alone; errors land in ec
    // instead of being thrown.
    const auto status = fs::symlink_status(nativePath(f), ec);
    if (!ec && fs::is_directory(status))
        fs::remove_all(nativePath(f), ec);
    return !FolderExists(f);
}

bool CopyFolderTree(const QString &source, const QString &target)
{
    const QString s = AddTrailingBackslash(source);
    const QString t = AddTrailingBackslash(target);
    // A target inside the source would copy itself without end.
    if (s == t || t.startsWith(s) || !FolderExists(s))
        return false;
    if (FolderExists(t))
        DeleteFolderTree(t);
    CreateFolderPath(t);
    bool allDone = FolderExists(t);
    // CopyFiles on a mask that lists nothing returns false, so without this check a folder with no
    // visible regular files would count as a failure.
    if (!listMask(s + "*").isEmpty())
        allDone = CopyFiles(s + "*", t) && allDone;
    // Without QDir::Hidden, hidden subfolders are skipped; the recursive call adds the "/" after s
    // + name.
    const QStringList subfolders = QDir(s).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : subfolders)
        allDone = CopyFolderTree(s + name, t + name) && allDone;
    return allDone;
}

bool MoveFiles(const QString &source, const QString &target)
{
    return transferFiles(source, target, true);
}

bool CopyFiles(const QString &source, const QString &target)
{
    return transferFiles(source, target, false);
}

bool DeleteFiles(const QString &path)
{
    if (isMask(path)) {
        const QString folder = folderPartOf(path);
        const QStringList names = listMask(path);
        // Same rule as transferFiles: an empty list is false, and QFile::remove runs before && so
        // every file is tried.
        bool allDone = !names.isEmpty();
        for (const QString &name : names)
            allDone = QFile::remove(folder + name) && allDone;
        return allDone;
    }
    if (!FileExists(path) || QFileInfo(path).isDir())
        return false;
    return QFile::remove(path);
}

void CopyOrMoveFilesByMask(const QString &sourceFolder, const QString &targetFolder, const QString &mask,
                           const QString &mode)
{
    // Any mode other than exactly "move" copies, and per-file results are discarded.
    const int op = mode == "move" ? FoMove : FoCopy;
    for (const QString &file : FindFilesByMask(sourceFolder + "/" + mask))
        FileOperation(op, file, targetFolder + "/" + nameOf(file));
}

QString ReadWholeFile(const QString &path)
{
    if (!FileExists(path))
        return QString();
    QString text;
    static_cast<void>(ReadByteTextFile(path, text)); // an unreadable file reads as empty
    return text;
}

QString ReadFileHead(const QString &path, int n)
{
    QFile file(path);
    if (n <= 0 || !file.open(QIODevice::ReadOnly))
        return QString();
    return BytesToByteText(file.read(n));
}

bool WriteWholeFile(const QString &path, const QString &text)
{
    return WriteFileBytes(path, ByteTextToBytes(text));
}

bool ReadFileBytes(const QString &path, QByteArray &bytes)
{
    // Cleared first so that a failed open leaves bytes empty; an empty file opens but still
    // returns false.
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return !bytes.isEmpty();
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    return WriteFileSafely(path, bytes);
}

bool WriteUtf16File(const QString &path, const QByteArray &bytes)
{
    // FF FE is the UTF-16 little-endian byte order mark; the caller's bytes follow unchanged, so
    // they must already be in that form.
    return WriteFileBytes(path, QByteArray("\xFF\xFE", 2) + bytes);
}

QStringList FindFilesByMask(const QString &mask)
{
    const QString folder = folderPartOf(mask);
    QStringList found;
    for (const QString &name : listMask(mask)) {
        // Each listed name is checked again, so a file removed since the listing is left out. The
        // mask's folder part is kept, so a relative mask gives relative paths.
        const QString path = folder + TrimAtNul(name);
        if (FileExists(path))
            found << path;
    }
    return found;
}

QString TrimAtNul(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString AddTrailingBackslash(const QString &path)
{
    return path.endsWith('/') ? path : path + '/';
}

bool HoldsDriveLetter(const QString &path)
{
    const QString p = path.trimmed();
    // The letter must be ASCII: " D:/books" is true after trimming, while "é:" and a lone "c" are
    // false.
    return p.size() >= 2 && p.at(0).isLetter() && p.at(0).unicode() < 128 && p.at(1) == u':';
}

QString FolderOrHome(const QString &folder)
{
    return HoldsDriveLetter(folder) ? QDir::homePath() : folder;
}

QString GetFileAttributesText(const QString &path)
{
    if (!FileExists(path))
        return QString();
    const QFileInfo info(path);
    QString text;
    // The flags are appended with no separator: a read-only file named ".notes" gives
    // "ArchiveHiddenRead only".
    if (info.isDir())
        text += "Directory";
    else
        text += "Archive";
    if (info.fileName().startsWith('.'))
        text += "Hidden";
    if (!info.isWritable())
        text += "Read only";
    return text;
}

QDateTime GetFileCreationTime(const QString &path)
{
    if (!FileExists(path))
        return QDateTime();
    const QFileInfo info(path);
    const QDateTime born = info.birthTime();
    return born.isValid() ? born.toLocalTime() : info.lastModified().toLocalTime();
}

QDateTime GetFileModifiedTime(const QString &path)
{
    if (!FileExists(path))
        return QDateTime();
    return QFileInfo(path).lastModified().toLocalTime();
}

QDate GetFileModifiedDate(const QString &path)
{
    if (!FileExists(path))
        return QDate();
    // Unlike GetFileModifiedTime this date is UTC: a file modified at 23:30 local time on a UTC-3
    // system gets the next day.
    return QFileInfo(path).lastModified().toUTC().date();
}

int GetUtcOffsetHours()
{
    // Integer division truncates toward zero, so +5:30 gives 5 and -3:30 gives -3. The offset is
    // the one in force now, daylight saving included.
    return QDateTime::currentDateTime().offsetFromUtc() / 3600;
}

QString GetDriveTypeText(QString &drive)
{
    if (drive.size() == 1 && drive.at(0).isLetter())
        drive += ":/";
    else if (drive.size() == 2 && drive.endsWith(':'))
        drive += "/";
    const QStorageInfo storage(drive);
    if (!storage.isValid() || !QFileInfo::exists(drive))
        return QStringLiteral("Drive Doesn't Exist");
    const QByteArray type = storage.fileSystemType().toLower();
    if (type.startsWith("nfs") || type == "cifs" || type == "smb3" || type.startsWith("fuse.sshfs"))
        return QStringLiteral("Remote Drive");
    if (type == "iso9660" || type == "udf")
        return QStringLiteral("CD-ROM");
    if (type == "tmpfs" || type == "ramfs")
        return QStringLiteral("RAM Disk");
    return QStringLiteral("Fixed Drive");
}

// This system has no short name forms; every path is its own short form.
QString GetShortPath(const QString &path)
{
    return path;
}

// The path with each existing component spelled as the folder listing spells
// it; on this case-sensitive system that is the path itself, made absolute.
QString GetLongPath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
