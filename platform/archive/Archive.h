// Zip archives through libarchive: writing one file into a new zip, and
// reading an archive (zip, rar and the other formats libarchive knows) back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct ArchiveEntry
{
    QString name; // the path stored in the archive, "/" between folders
    bool isFolder = false;
    QByteArray data;
};

// Writes a new zip archive at zipPath that holds the file sourcePath under
// entryName, deflated at the highest level; it replaces any file there through
// a temporary file, so a failed write keeps the old one. False, with the reason
// in *error, when the source cannot be read or the archive written.
[[nodiscard]] bool WriteZipOfOneFile(const QString &sourcePath, const QString &zipPath, const QString &entryName,
                                     QString *error = nullptr);

// Reads every entry of an archive with its data. False, with the reason in
// *error, when the archive cannot be read to its end.
[[nodiscard]] bool ReadWholeArchive(const QString &archivePath, QList<ArchiveEntry> &entries, QString *error = nullptr);
