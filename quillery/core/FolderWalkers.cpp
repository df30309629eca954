/*
 * Walks folders depth first in name order, listing each folder's files through matchesIn and its
 * subfolders through subfoldersOf, which keeps link loops out. The window walks publish progress
 * in the shared FileSearchStatus, setting it to each match's path, and read it back to notice a
 * stop or, in the find-file walk, the result. Between folders they pump pending events with the
 * hourglass released, which is where a stop request can arrive. The locate, find and fill walks
 * run without feedback, pumping or cancel checks.
 */
#include "quillery/core/FolderWalkers.h"

#include "platform/process/OutsidePrograms.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/HourglassWhileWorking.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace {

bool canceled()
{
    // A stop is seen only where this is called: at the start of each tree-walk folder and after
    // each pump in the join walk.
    return FileSearchStatus == FileSearchCanceled;
}

QString filterOf(const QString &mask)
{
    return mask == "*.*" ? QStringLiteral("*") : mask;
}

// Full paths of the files of one folder that fit the mask, hidden ones included.
QStringList matchesIn(const QString &folder, const QString &mask)
{
    const QString d = AddTrailingBackslash(folder);
    QStringList paths;
    const QDir dir(d);
    for (const QString &name : dir.entryList({filterOf(mask)}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        paths << d + TrimAtNul(name);
    return paths;
}

// Subfolders of one folder; links to folders are not followed, so a link
// loop cannot make a walk endless.
QStringList subfoldersOf(const QString &folder)
{
    const QString d = AddTrailingBackslash(folder);
    QStringList paths;
    const QDir dir(d);
    for (const QString &name :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        paths << d + name;
    return paths;
}

void showFolder(const FolderWalkFeedback &feedback, const QString &folder)
{
    // Each callback is optional, since calling an empty std::function would throw
    // std::bad_function_call.
    if (feedback.showFolder)
        feedback.showFolder(folder);
}

void reportMatch(const FolderWalkFeedback &feedback, const QString &path)
{
    if (feedback.match)
        feedback.match(path);
}

// Organizer and find-book walks: every match, then the subfolders; a stop is
// noticed at the start of each folder.
void walkTreeReportingAll(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback,
                          const std::function<void(const QString &)> &onMatch)
{
    if (canceled())
        return;
    {
        // The hourglass covers only this folder's listing and matches; it ends before the pump and
        // the subfolders, which take their own.
        HourglassWhileWorking hourglass;
        showFolder(feedback, folder);
        for (const QString &path : matchesIn(folder, mask)) {
            FileSearchStatus = path;
            onMatch(path);
        }
    }
    // Lets queued events run, such as a stop, before the subfolders are entered, and each
    // subfolder checks canceled on entry.
    WaitWithMessagePump(0);
    for (const QString &sub : subfoldersOf(folder))
        if (!feedback.enterFolder || feedback.enterFolder(sub))
            walkTreeReportingAll(sub, mask, feedback, onMatch);
}

} // namespace

void OrganizeBooksInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback)
{
    walkTreeReportingAll(folder, mask, feedback, [&](const QString &path) {
        ++OrganizerFoundCount;
        reportMatch(feedback, path);
    });
}

void FindBooksInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback)
{
    walkTreeReportingAll(folder, mask, feedback, [&](const QString &path) { reportMatch(feedback, path); });
}

void CollectJoinFilesInFolder(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback)
{
    HourglassWhileWorking hourglass;
    for (const QString &path : matchesIn(folder, mask)) {
        FileSearchStatus = path;
        WaitWithMessagePump(0);
        // Checked after the pump, so a stop set there keeps this path from being reported.
        if (canceled())
            return;
        reportMatch(feedback, path);
    }
}

void SearchFilesInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback)
{
    if (canceled())
        return;
    {
        HourglassWhileWorking hourglass;
        showFolder(feedback, folder);
        const QStringList matches = matchesIn(folder, mask);
        if (!matches.isEmpty()) {
            FileSearchStatus = matches.first();
            return;
        }
    }
    WaitWithMessagePump(0);
    for (const QString &sub : subfoldersOf(folder)) {
        SearchFilesInFolderTree(sub, mask, feedback);
        // A match or a stop both leave FileSearchStatus non-empty, so either one ends the
        // remaining subfolders.
        if (!FileSearchStatus.isEmpty())
            return;
    }
}

void LocateFileInFolderTree(const QString &folder, const QString &nameOrMask)
{
    const QStringList here = matchesIn(folder, nameOrMask);
    if (!here.isEmpty()) {
        FileSearchStatus = here.first();
        return;
    }
    // The walk goes on after a match, so with matches under both "a" and "b" the one from "b"
    // stays.
    for (const QString &sub : subfoldersOf(folder))
        LocateFileInFolderTree(sub, nameOrMask);
}

QString FindFileInFolderTree(const QString &folder, const QString &nameOrMask)
{
    const QStringList here = matchesIn(folder, nameOrMask);
    if (!here.isEmpty())
        return here.first();
    for (const QString &sub : subfoldersOf(folder)) {
        const QString found = FindFileInFolderTree(sub, nameOrMask);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void FillListWithFolderTreeFiles(const QString &folder, QStringList &names, const QString &mask, QStringList *paths,
                                 bool recurse)
{
    // Results are appended to names and paths, which are not cleared first; paths may be null.
    for (const QString &path : matchesIn(folder, mask)) {
        names << FileOperation(FoFileName, path);
        if (paths)
            paths->append(path);
    }
    if (!recurse)
        return;
    for (const QString &sub : subfoldersOf(folder))
        FillListWithFolderTreeFiles(sub, names, mask, paths, true);
}
