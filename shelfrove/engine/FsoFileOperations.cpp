/*
 * Carries out the numbered file operations and path splits of FsoFileOperation, and picks free
 * names for files set aside. The path-part codes work on the text alone: they drop trailing
 * separators, split at the last "/" or "\", and take a bare "C:" as a drive with no file name. The
 * delete, copy and move codes first give the owner read and write rights, then act; only a move
 * reports success, as "ok". FreeFileName and KeepDamagedFile build on FsoFileOperation and
 * NameInUse, so a kept file never lands on a name already in use.
 */
#include "shelfrove/engine/FsoFileOperations.h"

#include "platform/files/FolderExists.h"
#include "platform/files/SafeFileWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The path without trailing separators (a lone root separator stays).
QString WithoutTrailingSeparators(const QString &path)
{
    // Stops at index 1 so that "/" stays "/"; "a//" becomes "a".
    qsizetype end = path.size();
    while (end > 1 && IsSeparator(path[end - 1]))
        --end;
    return path.left(end);
}

qsizetype LastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return i;
    }
    return -1;
}

bool HasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

QString FileNamePart(const QString &path)
{
    const QString trimmed = WithoutTrailingSeparators(path);
    // LastSeparator gives -1 when there is no separator, so the +1 takes the whole text;
    // "C:/books/a.txt" gives "a.txt".
    QString name = trimmed.mid(LastSeparator(trimmed) + 1);
    // "C:" alone names a drive and no file; "C:a.txt" keeps its name.
    if (HasDriveLetter(name) && name.size() == 2)
        return QString();
    return name;
}

QString ExtensionPart(const QString &path)
{
    const QString name = FileNamePart(path);
    // The last dot counts: "a.tar.gz" gives extension "gz" and base "a.tar"; ".hidden" gives
    // extension "hidden" and an empty base.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString BaseNamePart(const QString &path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString FolderPart(const QString &path)
{
    const QString trimmed = WithoutTrailingSeparators(path);
    const qsizetype separator = LastSeparator(trimmed);
    // A bare name has no folder part: "" rather than "./".
    if (separator < 0)
        return QString();
    const QString parent = trimmed.left(separator);
    // A separator at index 0 leaves an empty parent, which is the root: "/a" gives "/", "C:/a"
    // gives "C:/".
    return parent.isEmpty() ? QStringLiteral("/") : parent + QLatin1Char('/');
}

QString DrivePart(const QString &path)
{
    if (HasDriveLetter(path))
        return path.left(2) + QLatin1Char('/');
    return path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
}

// The normal attribute: the owner may read and write it again.
bool SetNormalAttributes(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        return false;
    // Adds rights to those already there and removes none; a folder also needs execute to be
    // entered and listed.
    const QFile::Permissions wanted = info.permissions() | QFile::ReadOwner | QFile::WriteOwner
        | (info.isDir() ? QFile::ExeOwner : QFile::Permissions());
    return QFile::setPermissions(path, wanted);
}

bool CopyFolderOver(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir())
        return false;
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // Maps each entry to the same place under the target: "src/a/b.txt" becomes target +
        // "/a/b.txt". The first entry that fails stops the copy, leaving what was copied so far.
        const QString copy = target + QLatin1Char('/') + from.relativeFilePath(entry);
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(copy) : CopyFileSafely(entry, copy);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool FsoFolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FsoCreateFolder(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    return QDir().mkdir(path);
}

QString FsoFileOperation(int op, const QString &path, const QString &target)
{
    if (path.isEmpty())
        return QString();
    // The three codes that write somewhere need a target; an empty one fails before anything is
    // touched.
    const bool needsTarget = op == FsoCopyFile || op == FsoMoveFile || op == FsoCopyFolder;
    if (needsTarget && target.isEmpty())
        return QString();
    switch (op) {
    case FsoDeleteFile:
        // A folder given to the file code, or a file given to the folder code, is left alone.
        if (QFileInfo(path).isFile() && SetNormalAttributes(path))
            QFile::remove(path);
        return QString();
    case FsoDeleteFolder:
        if (QFileInfo(path).isDir() && SetNormalAttributes(path))
            QDir(path).removeRecursively();
        return QString();
    case FsoCopyFile:
        if (CopyFileSafely(path, target))
            SetNormalAttributes(target);
        return QString();
    case FsoMoveFile:
        // QFile::rename never replaces an existing target, as the move must not, but it writes through a link
        // that leads nowhere.
        if (!QFileInfo(path).isFile() || !SetNormalAttributes(path) || NameInUse(target) || !QFile::rename(path, target)
            || !SetNormalAttributes(target))
            return QString();
        return QStringLiteral("ok");
    case FsoCopyFolder:
        if (CopyFolderOver(path, target))
            SetNormalAttributes(target);
        return QString();
    case FsoExtension:
        return ExtensionPart(path);
    case FsoFolderPart:
        return FolderPart(path);
    case FsoFileName:
        return FileNamePart(path);
    case FsoBaseName:
        return BaseNamePart(path);
    case FsoDrive:
        return DrivePart(path);
    default:
        return QString();
    }
}

bool NameInUse(const QString &path)
{
    // isSymLink is true for a link whatever it leads to, so a link to nothing also counts as in
    // use.
    return FolderExists(path) || QFileInfo(path).isSymLink();
}

QString FreeFileName(const QString &path)
{
    const QString folder = FsoFileOperation(FsoFolderPart, path);
    const QString base = FsoFileOperation(FsoBaseName, path);
    const QString extension = FsoFileOperation(FsoExtension, path);
    // "books/a.txt" tries "books/a(0).txt", "books/a(1).txt" and so on; the plain name itself is
    // never tried.
    for (int k = 0; k < 100000; ++k) {
        QString candidate = folder + base + QStringLiteral("(%1)").arg(k);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        if (!NameInUse(candidate))
            return candidate;
    }
    return QString();
}

QString KeepDamagedFile(const QString &path, const QString &keptName)
{
    // A missing file also has size 0, so nothing is moved for it either.
    if (QFileInfo(path).size() == 0)
        return QString();
    const QString kept = FreeFileName(FsoFileOperation(FsoFolderPart, path) + keptName);
    // The move refuses an existing target, so a name taken after FreeFileName chose it makes the
    // move fail rather than overwrite.
    return !kept.isEmpty() && FsoFileOperation(FsoMoveFile, path, kept) == QLatin1String("ok") ? kept : QString();
}
