#include "quillery/core/KeptRecentBooks.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

bool IsInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(cleanFolder + QLatin1Char('/'));
}

// A folder name under KeptBooks not in use yet, made from the book's name.
QString FreeKeptFolder(const QString &name)
{
    const QString base = KeptBooksFolder() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("book") : name);
    QString folder = base;
    for (int n = 2; PathExists(folder); ++n)
        folder = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return folder;
}

int SavedEntries()
{
    return std::min<int>(RecentSavedCount, RecentHtml0Files.size());
}

// Beside the working file of a book the user saved: its file name, then its source.
const QString SavedNoteName = QStringLiteral("SavedEdits.dat");
// In a copy's instance folder: the names of the work folders it saved into, one a line.
const QString SavedListName = QStringLiteral("SavedWork.lst");
// In KeptBooks: the folders rescued from Temp that the settings may not name yet, one a line.
const QString RescuedListName = QStringLiteral("Rescued.lst");

QString RescuedList()
{
    return KeptBooksFolder() + QLatin1Char('/') + RescuedListName;
}

struct SavedNote
{
    QString workingName, sourceFile;
};

SavedNote ReadNote(const QString &folder)
{
    QByteArray bytes;
    if (!ReadFileBytes(folder + QLatin1Char('/') + SavedNoteName, bytes))
        return {};
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    return {lines.value(0), lines.value(1)};
}

QStringList ReadLines(const QString &path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return {};
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WriteLines(const QString &path, const QStringList &lines)
{
    return WriteFileBytes(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The folders where the program keeps books of its own; a note never goes beside the user's files.
bool InOwnBookFolder(const QString &path)
{
    return IsInside(path, ProgramFolder + QStringLiteral("/Temp")) || IsInside(path, LastFileFolder)
        || IsInside(path, KeptBooksFolder());
}

// A kept copy keeps the time its book was saved: that time orders rescued books
// and tells a copy of an old version from another copy's newer save.
bool CopyKeepingTime(const QFileInfo &source, const QString &target)
{
    if (!CopyFiles(source.absoluteFilePath(), target))
        return false;
    QFile copy(target);
    return copy.open(QIODevice::ReadWrite)
        && copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
}

// The working file a folder's note names; empty without a note.
QString NotedWorkingFile(const QString &folder)
{
    const QString name = ReadNote(folder).workingName;
    return name.isEmpty() || name.contains(QLatin1Char('/')) ? QString() : folder + QLatin1Char('/') + name;
}

bool IsListed(const QString &folder)
{
    for (int i = 0; i < RecentHtml0Files.size(); ++i)
        if (RecentBookNames.value(i) != QLatin1String("Empty") && IsInside(RecentHtml0Files[i], folder))
            return true;
    return false;
}

} // namespace

QString KeptBooksFolder()
{
    return ProgramFolder + QStringLiteral("/KeptBooks");
}

QStringList KeepRecentWorkingFiles(const QStringList &goingFolders)
{
    QStringList notKept;
    for (int i = 1; i < RecentHtml0Files.size(); ++i) {
        const QString working = RecentHtml0Files[i];
        if (working.isEmpty() || !FileExists(working))
            continue;
        // An entry the settings do not keep is kept on disk only when it holds saved edits:
        // its source, opened again, offers it.
        if (i >= SavedEntries() && !HoldsSavedEdits(working))
            continue;
        bool going = false;
        for (const QString &folder : goingFolders)
            going = going || (!folder.isEmpty() && IsInside(working, folder));
        if (!going)
            continue;
        const QString target = FreeKeptFolder(RecentBookNames.value(i));
        bool copied = QDir().mkpath(target);
        const QDir source = QFileInfo(working).dir();
        for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden))
            copied = copied && CopyKeepingTime(file, target + QLatin1Char('/') + file.fileName());
        if (!copied) {
            DeleteFolderTree(target);
            notKept << working;
            continue;
        }
        RecentHtml0Files[i] = target + QLatin1Char('/') + QFileInfo(working).fileName();
    }
    return notKept;
}

bool IsKeptBook(const QString &workingFile)
{
    return IsInside(workingFile, KeptBooksFolder());
}

void RemoveUnlistedKeptBooks()
{
    const QDir kept(KeptBooksFolder());
    if (!kept.exists())
        return;
    // The settings just written name the rescued books that stay.
    QFile::remove(RescuedList());
    for (const QFileInfo &folder : kept.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool listed = false;
        for (int i = 0; i < SavedEntries() && !listed; ++i)
            listed = IsInside(RecentHtml0Files[i], folder.absoluteFilePath());
        // Saved edits go only on the user's word, never because the list grew past them.
        if (!listed && !HoldsSavedEdits(NotedWorkingFile(folder.absoluteFilePath())))
            DeleteFolderTree(folder.absoluteFilePath());
    }
}

QString SavedBookOfSource(const QString &sourceFile)
{
    if (sourceFile.isEmpty())
        return QString();
    const QString source = QFileInfo(sourceFile).absoluteFilePath();
    QString newest;
    for (int i = 0; i < RecentHtml0Files.size(); ++i) {
        const QString working = RecentHtml0Files[i];
        if (RecentBookNames.value(i) != QLatin1String("Empty") && HoldsSavedEdits(working)
            && QFileInfo(RecentBookFiles.value(i)).absoluteFilePath() == source)
            return working;
    }
    for (const QFileInfo &folder :
         QDir(KeptBooksFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString working = NotedWorkingFile(folder.absoluteFilePath());
        if (HoldsSavedEdits(working)
            && QFileInfo(ReadNote(folder.absoluteFilePath()).sourceFile).absoluteFilePath() == source
            && (newest.isEmpty() || QFileInfo(working).lastModified() > QFileInfo(newest).lastModified()))
            newest = working;
    }
    return newest;
}

void DropSavedEdits(const QString &workingFile)
{
    if (!HoldsSavedEdits(workingFile))
        return;
    const auto dropNote = [](const QString &working) {
        return QFile::remove(QFileInfo(working).absolutePath() + QLatin1Char('/') + SavedNoteName);
    };
    const QString source = ReadNote(QFileInfo(workingFile).absolutePath()).sourceFile;
    if (!dropNote(workingFile))
        return;
    // Every other kept copy of the source's saved edits goes too: a book opened where it was kept
    // and closed leaves its kept folder behind its copy in LastFile, which would offer the edits
    // the user let go again.
    for (;;) {
        const QString other = SavedBookOfSource(source);
        if (other.isEmpty() || !dropNote(other))
            return;
    }
}

bool NoteBookSaved(const QString &workingFile, const QString &sourceFile)
{
    if (workingFile.isEmpty() || !InOwnBookFolder(workingFile))
        return true;
    const QFileInfo working(workingFile);
    const QString folder = working.absolutePath();
    const SavedNote note = ReadNote(folder);
    if (note.workingName != working.fileName() || note.sourceFile != sourceFile) {
        if (!WriteLines(folder + QLatin1Char('/') + SavedNoteName, {working.fileName(), sourceFile}))
            return false;
    }
    const QString instance = InstanceTempFolderPath();
    if (QDir::cleanPath(QFileInfo(folder).absolutePath()) != QDir::cleanPath(QFileInfo(instance).absoluteFilePath()))
        return true;
    const QString list = instance + QLatin1Char('/') + SavedListName;
    QStringList saved = ReadLines(list);
    if (saved.contains(working.dir().dirName()))
        return true;
    saved << working.dir().dirName();
    return WriteLines(list, saved);
}

bool HoldsSavedEdits(const QString &workingFile)
{
    const QFileInfo working(workingFile);
    return !workingFile.isEmpty() && working.exists()
        && ReadNote(working.absolutePath()).workingName == working.fileName();
}

RescuedWork RescueSavedWorkFolders(const QString &tempFolder, const QString &exceptFolder)
{
    RescuedWork rescued;
    const QString except
        = exceptFolder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(exceptFolder).absoluteFilePath());
    for (const QFileInfo &instance : QDir(tempFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QDir::cleanPath(instance.absoluteFilePath()) == except)
            continue;
        for (const QString &name : ReadLines(instance.absoluteFilePath() + QLatin1Char('/') + SavedListName)) {
            // Work folders are numbered; any other line names nothing of the copy's.
            bool numbered = false;
            static_cast<void>(name.toUInt(&numbered));
            const QString folder = instance.absoluteFilePath() + QLatin1Char('/') + name;
            const SavedNote note = numbered ? ReadNote(folder) : SavedNote {};
            if (note.workingName.isEmpty() || note.workingName.contains(QLatin1Char('/'))
                || !FileExists(folder + QLatin1Char('/') + note.workingName))
                continue;
            const QString target = FreeKeptFolder(QFileInfo(note.workingName).completeBaseName());
            QDir().mkpath(KeptBooksFolder());
            // A rename keeps the folder whole at every moment; a copy only where the
            // kept books lie on another file system.
            if (QDir().rename(folder, target) || CopyFolderTree(folder, target)) {
                rescued.keptFolders << target;
                // Listed at once: the settings name the folder only after a clean end.
                const QStringList listed = ReadLines(RescuedList()) << QFileInfo(target).fileName();
                static_cast<void>(WriteLines(RescuedList(), listed));
            } else {
                DeleteFolderTree(target);
                rescued.notRescued << folder;
            }
        }
    }
    return rescued;
}

QStringList RescuedBooks()
{
    QStringList folders;
    for (const QString &name : ReadLines(RescuedList())) {
        const QString folder = KeptBooksFolder() + QLatin1Char('/') + name;
        if (!name.contains(QLatin1Char('/')) && name != QLatin1String("..") && FolderExists(folder)
            && !IsListed(folder))
            folders << folder;
    }
    return folders;
}

QStringList AddSavedBooksToRecent(int position, const QStringList &keptFolders)
{
    QList<std::pair<QDateTime, QString>> found; // saved at, working file
    for (const QString &folder : keptFolders) {
        const QString working = folder + QLatin1Char('/') + ReadNote(folder).workingName;
        if (HoldsSavedEdits(working))
            found.append({QFileInfo(working).lastModified(), working});
    }
    if (found.isEmpty())
        return {};
    // The oldest goes in first, so that the most recent ends up at `position`.
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto &[savedAt, working] : found) {
        int index = 0;
        if (RecentBookNames.isEmpty() || RecentBookNames[0] == QLatin1String("Empty")) {
            SetDefaultRecentLists();
        } else {
            // A copy of entry 0 at 0 and 1: the new book takes the one at `position`.
            InsertRecentEntryCopy(0);
            index = std::clamp(position, 0, 1);
        }
        const QString name = QFileInfo(working).completeBaseName();
        RecentBookNames[index] = name;
        RecentBookFiles[index] = ReadNote(QFileInfo(working).absolutePath()).sourceFile;
        RecentHtml0Files[index] = working;
        RecentBookTitles[index].clear();
        RecentBookAuthors[index].clear();
        RecentScrollPositions[index] = 0;
        names.prepend(name);
    }
    RecentCount = static_cast<qint16>(RecentBookNames.size());
    RecentSavedCount = static_cast<qint16>(std::min<int>(RecentCount, MaxSavedRecentBooks));
    FillRecentBooksMenu();
    return names;
}
