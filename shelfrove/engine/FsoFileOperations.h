#pragma once

#include <QString>

// Shelfrove's own file and path routines (the library browser's file-system object). No routine reports a
// failure: it shows only in the result. Paths use "/"; the path-part codes also split at "\" so that
// addresses and stored Windows paths come apart the same way.

enum FsoOperation {
    FsoDeleteFile = 0,
    FsoDeleteFolder = 1,
    FsoCopyFile = 2,
    FsoMoveFile = 3, // "ok" on success
    FsoCopyFolder = 4,
    FsoExtension = 5, // without its dot
    FsoFolderPart = 6, // the parent folder followed by "/"
    FsoFileName = 7,
    FsoBaseName = 8,
    FsoDrive = 9, // the drive followed by "/"
};

// True when a folder (not a file) of that name exists.
bool FsoFolderExists(const QString &path);
// Creates the last level of the path; false when it exists already or cannot be made.
bool FsoCreateFolder(const QString &path);
// Performs operation `op` on path (and target for copy and move); returns the table's result or "" on failure.
// A move never replaces an existing target (NameInUse); a copy replaces it through a temporary file beside it.
QString FsoFileOperation(int op, const QString &path, const QString &target = QString());
// True when a file, a folder or a link of that name is there, a link that leads nowhere included: writing to
// such a link would make the file it names, wherever that lies.
bool NameInUse(const QString &path);
// The first name base(k).ext, k = 0, 1, ..., that names nothing in the folder of `path`; "" when none is free.
QString FreeFileName(const QString &path);
// Moves a settings file that could not be read whole to the first free name FreeFileName(its folder + keptName),
// so that writing the settings anew loses nothing of it. Returns the new path; "" for an empty file, which holds
// nothing to keep, and when the file could not be moved.
QString KeepDamagedFile(const QString &path, const QString &keptName);
