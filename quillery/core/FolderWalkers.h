// Walks of a folder or folder tree for the windows and importers that search
// for files. Matches are plain files (hidden ones included) in name order; a
// folder's files come before the contents of its subfolders. The window walks
// stop when FileSearchStatus (MainDefinition) holds FileSearchCanceled.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

inline const QString FileSearchCanceled = QStringLiteral("FileSearchCanceled");

inline qint32 OrganizerFoundCount = 0;
inline qint32 OrganizerCatalogedCount = 0;
// The book files an archive holds, by the paths they get when unpacked; the
// archive openers fill them.
inline QStringList UnpackedBookFiles;
inline qint32 UnpackedBookFileCount = 0;

// What a window shows while its walk runs.
struct FolderWalkFeedback
{
    std::function<void(const QString &folder)> showFolder; // the folder being searched
    std::function<void(const QString &path)> match; // one found file
    // Tree walks enter a subfolder only when this says so (empty: every subfolder).
    std::function<bool(const QString &folder)> enterFolder;
};

// Organizer: per match FileSearchStatus = path, OrganizerFoundCount + 1, then
// feedback.match (which files the book and shows the counts).
void OrganizeBooksInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback);
// Find-book window: per match FileSearchStatus = path, then feedback.match.
void FindBooksInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback);
// Join-files window, one folder only: per match FileSearchStatus = path, pending
// events run, then feedback.match unless the walk was stopped.
void CollectJoinFilesInFolder(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback);
// Find-file window: the first match ends the walk and stays in FileSearchStatus,
// which must be empty at the start.
void SearchFilesInFolderTree(const QString &folder, const QString &mask, const FolderWalkFeedback &feedback);
// A match directly in the folder wins; else every subfolder is walked and the
// last match found is left in FileSearchStatus (unchanged when none).
void LocateFileInFolderTree(const QString &folder, const QString &nameOrMask);
// As LocateFileInFolderTree, but the first match found is returned ("" when none).
QString FindFileInFolderTree(const QString &folder, const QString &nameOrMask);
// The file names (and, when asked, the full paths) of the folder's matches, of
// the whole tree when recurse is set.
void FillListWithFolderTreeFiles(const QString &folder, QStringList &names, const QString &mask, QStringList *paths,
                                 bool recurse);
