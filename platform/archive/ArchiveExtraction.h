// Unpacking an archive (zip, rar and the other formats libarchive reads) to disk,
// one entry at a time, confined to one folder.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Bounds that keep a hostile or broken archive from filling the disk.
constexpr qint64 MaxUnpackedEntryBytes = qint64(512) * 1024 * 1024;
constexpr qint64 MaxUnpackedTotalBytes = qint64(2) * 1024 * 1024 * 1024;
constexpr int MaxArchiveEntries = 10000;

struct UnpackLimits
{
    qint64 entryBytes = MaxUnpackedEntryBytes; // declared or written size of one entry
    qint64 totalBytes = MaxUnpackedTotalBytes; // declared or written size of all entries together
    int entries = MaxArchiveEntries;
};

// Asked once for the first encrypted entry; an empty answer skips the rest of the run.
using ArchivePasswordPrompt = std::function<QString()>;

struct UnpackResult
{
    bool refused = false; // the archive was refused as unsafe; the folder was emptied
    bool passwordDeclined = false; // the password was not given: the entries after it were skipped
    QString entryName; // the entry the refusal or failure names
    QString reason; // why the run stopped, empty when every entry arrived
    QStringList files; // full paths of the files written (or listed), in archive order
};

// Whether to write the file an entry would become, by its full path; every
// file when empty.
using UnpackSelection = std::function<bool(const QString &path)>;

// Unpacks `archivePath` into `folder` (which must exist). Entry names are
// confined to the folder: an absolute path, a drive letter, a ".." part (with
// "/" or "\"), a link or any entry that is neither a file nor a folder refuses
// the whole archive, as do an entry count or a declared or written size beyond
// `limits`; after a refusal the folder is left empty. A later entry of the same
// name replaces an earlier one. With `wanted`, only the files it takes are
// written (folders come only with their files); every other entry is checked
// all the same and passed over unread. False when the run stopped early:
// refused, damaged (the entries written so far stay) or a password declined.
[[nodiscard]] bool UnpackArchiveToFolder(const QString &archivePath, const QString &folder, UnpackResult &result,
                                         const ArchivePasswordPrompt &askPassword = {},
                                         const UnpackLimits &limits = {}, const UnpackSelection &wanted = {});

// The checks of UnpackArchiveToFolder over every entry, from the entry headers
// alone, writing nothing: result.files gets the full path in `folder` of each
// file the archive would give, once, in archive order. An entry whose unpacked
// size lies about itself shows only when it is unpacked. False when the
// archive is refused or damaged; the files listed before the damage stay.
[[nodiscard]] bool ListArchiveFiles(const QString &archivePath, const QString &folder, UnpackResult &result,
                                    const UnpackLimits &limits = {});

// The reason an entry name may not be unpacked, or "" when it is safe.
QString UnsafeEntryNameReason(const QString &name);

// Whether the archive opens and its first entry reads back whole (its checksum
// included); the reason in *error otherwise.
[[nodiscard]] bool ArchiveFirstEntryReads(const QString &archivePath, QString *error = nullptr);
