// Books that arrive in a zip or rar archive: the archive's book is chosen, alone
// or by the user, and unpacked safely into this running copy's unpack folder.
#pragma once

#include <QString>
#include <QStringList>

// What the archive opener tells the book opening.
inline QString ArchiveExtractedFile; // the file it took out of the archive
inline bool ArchiveFailureShown = false; // it has told the user what went wrong

// The unpack folder: "UnpackedArchive" in this copy's Temp folder.
QString ArchiveUnpackFolder();

// Whether the file begins with the zip signature "PK" 3 4 20.
bool IsZipFile(const QString &path);

// Choose the archive's book, then unpack it into the emptied unpack folder:
// ArchiveExtractedFile is the only book found, the one clicked in UnRarF when
// there are more, or "" (nothing found, nothing clicked, or a refused archive,
// which is reported with the entry and the reason). The archive is checked
// whole before the choice; only the chosen book and the files that are not
// books (its pictures, styles) are written. RAR failures are reported with
// the nearest RAR message; a RAR archive whose first entry does not read is
// reported as damaged. ArchiveFailureShown tells that a failure was reported.
void OpenZipArchive(const QString &path);
void OpenRarArchive(const QString &path);

// Whether the archive opens and its first entry reads back whole.
bool RarListArchive(const QString &path);

// The archive extensions the input check unpacks, lower case.
const QStringList &ArchiveInputExtensions();

// The main window's input check for an extension no importer takes: unpacks a
// "zip" or "rar" input and, when a book came out, puts it in place of `path`
// and gives true. ArchiveFailureShown is set when the user was told why
// nothing came out.
bool CheckInputArchveFile(QString &path, const QString &ext);
