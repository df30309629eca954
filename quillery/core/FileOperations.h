// The file, folder and path service the whole program uses. Paths use "/";
// a path whose file name holds "*" or "?" is a mask (hidden files never match).
// Routines never throw: a failing step shows only in the result.
#pragma once

#include "platform/files/FolderExists.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Operation codes of FileOperation.
enum FileOperationCode {
    FoDeleteFiles = 0,
    FoDeleteFolderTree = 1,
    FoCopy = 2,
    FoMove = 3, // "ok" when the move succeeded, else empty
    FoCopyFolderTree = 4,
    FoExtension = 5, // text after the last "." of the whole path; the whole path without "."
    FoFolderPart = 6, // up to and including the last "/"
    FoFileName = 7,
    FoNameWithoutExtension = 8,
    FoDriveRoot = 9,
    FoPathWithoutExtension = 10,
};

QString FileOperation(int op, const QString &path, const QString &second = QString());

bool FileExists(const QString &path);
bool PathExists(const QString &path);
bool CreateFolderPath(const QString &folder);
[[nodiscard]] bool CopyFolderTree(const QString &source, const QString &target);
bool DeleteFolderTree(const QString &folder);
[[nodiscard]] bool MoveFiles(const QString &source, const QString &target);
// Each file is copied through a temporary file renamed over its target.
[[nodiscard]] bool CopyFiles(const QString &source, const QString &target);
bool DeleteFiles(const QString &path);
void CopyOrMoveFilesByMask(const QString &sourceFolder, const QString &targetFolder, const QString &mask,
                           const QString &mode);

// Whole-file reads and writes. Texts are byte text (one character per byte of
// the system code page). Writes go through a temporary file beside the target
// that is renamed over it: a failed write keeps the old file and returns false.
QString ReadWholeFile(const QString &path); // empty for a missing file
QString ReadFileHead(const QString &path, int n); // the first n bytes at most
[[nodiscard]] bool WriteWholeFile(const QString &path, const QString &text);
[[nodiscard]] bool ReadFileBytes(const QString &path, QByteArray &bytes); // false for a missing or empty file
[[nodiscard]] bool WriteFileBytes(const QString &path, const QByteArray &bytes);
[[nodiscard]] bool WriteUtf16File(const QString &path, const QByteArray &bytes); // FF FE, then the bytes

QStringList FindFilesByMask(const QString &mask);
QString TrimAtNul(const QString &text);
QString AddTrailingBackslash(const QString &path); // adds the separator "/"
// A path that begins with a drive letter ("c:\", "D:/books"): a Windows folder, which names
// nothing on this system.
bool HoldsDriveLetter(const QString &path);
// A stored folder as a folder of this system: the user's home folder for a Windows one.
QString FolderOrHome(const QString &folder);

QString GetFileAttributesText(const QString &path);
QDateTime GetFileCreationTime(const QString &path); // invalid when the file is missing
QDateTime GetFileModifiedTime(const QString &path);
QDate GetFileModifiedDate(const QString &path);
int GetUtcOffsetHours();
QString GetDriveTypeText(QString &drive);
QString GetShortPath(const QString &path);
QString GetLongPath(const QString &path);
