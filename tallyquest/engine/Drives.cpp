/*
 * Answers drive questions from a list of mounted volumes, read anew on every call from the system
 * or from a table a test has set. A path belongs to the volume with the longest mount point
 * holding it, the file system type and mount place give the drive type, and keys end in "/".
 */
#include "tallyquest/engine/Drives.h"

#include "platform/forms/ModalSeam.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace {

VolumeTable &InjectedTable()
{
    static VolumeTable table;
    return table;
}

QVector<MountedVolume> SystemVolumes()
{
    QVector<MountedVolume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes())
        if (storage.isValid())
            volumes.append({storage.rootPath(), storage.fileSystemType(), storage.isReady()});
    return volumes;
}

bool IsUnder(const QString &path, const QString &root)
{
    // The root holds every absolute path; other roots match whole components, so "/media" does not
    // hold "/mediax".
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The volume whose mount point holds the path (the longest such mount point).
const MountedVolume *VolumeHolding(const QVector<MountedVolume> &volumes, const QString &path)
{
    const MountedVolume *best = nullptr;
    for (const MountedVolume &volume : volumes)
        if (IsUnder(path, volume.root) && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    return best;
}

bool FailDriveTest(const QString &text, const char *what, bool showMessage, QString &drive)
{
    drive.clear();
    if (showMessage)
        ShowSystemMessage(QStringLiteral("drive ") + text + QLatin1String(what), QStringLiteral("Tallyquest"));
    return false;
}

} // namespace

void SetVolumeTable(VolumeTable table)
{
    InjectedTable() = std::move(table);
}

QVector<MountedVolume> MountedVolumes()
{
    return InjectedTable() ? InjectedTable()() : SystemVolumes();
}

int DriveTypeOf(const MountedVolume &volume)
{
    const QByteArray type = volume.fileSystemType.toLower();
    // The file system type is tested before the mount place, so an iso9660 disc under /media is a
    // CD-ROM, not removable.
    if (type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "sshfs" || type == "fuse.sshfs")
        return DriveRemote;
    if (type == "iso9660" || type == "udf")
        return DriveCdRom;
    if (type == "tmpfs" || type == "ramfs")
        return DriveRamDisk;
    if (IsUnder(volume.root, QStringLiteral("/media")) || IsUnder(volume.root, QStringLiteral("/run/media")))
        return DriveRemovable;
    return DriveFixed;
}

QString DriveTypeName(int type)
{
    switch (type) {
    case DriveRemovable:
        return QStringLiteral("Removable Drive");
    case DriveFixed:
        return QStringLiteral("Fixed Drive");
    case DriveRemote:
        return QStringLiteral("Remote Drive");
    case DriveCdRom:
        return QStringLiteral("CD-ROM");
    case DriveRamDisk:
        return QStringLiteral("RAM Disk");
    }
    // Any value outside the enum, 0 included, gives this text.
    return QStringLiteral("Drive Doesn't Exist");
}

QString DriveKey(const QString &root)
{
    // "/mnt/usb" gives "/mnt/usb/", while "/" stays "/".
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QString DriveCaption(const QString &root)
{
    const QString name = root.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    return name.isEmpty() ? QStringLiteral("/") : name;
}

bool FillDriveList(DriveListRecord &drives)
{
    // Resetting brings back the empty entry at index 0, so one mounted volume makes the size 2 and
    // the result true.
    drives = DriveListRecord();
    QVector<MountedVolume> volumes = MountedVolumes();
    // Sorted by mount-point text, so "/" comes first.
    std::sort(volumes.begin(), volumes.end(),
              [](const MountedVolume &a, const MountedVolume &b) { return a.root < b.root; });
    for (const MountedVolume &volume : volumes) {
        drives.DrivePaths.append(DriveKey(volume.root));
        drives.DriveTypes.append(DriveTypeOf(volume));
        drives.DriveTypeNames.append(DriveTypeName(drives.DriveTypes.last()));
    }
    return drives.DrivePaths.size() > 1;
}

bool DriveExists(const QString &driveText, bool showMessage, QString &drive)
{
    const QString text = driveText.trimmed();
    const QVector<MountedVolume> volumes = MountedVolumes();
    // Relative text, or text under no mount point, finds no volume; cleanPath first folds "." and
    // ".." so the text is matched as the path it names.
    const MountedVolume *volume = QDir::isAbsolutePath(text) ? VolumeHolding(volumes, QDir::cleanPath(text)) : nullptr;
    // RAM disks count as missing drives.
    if (!volume || DriveTypeOf(*volume) == DriveRamDisk)
        return FailDriveTest(text, " does not exist", showMessage, drive);
    drive = DriveKey(volume->root);
    return true;
}

bool IsDriveReady(const QString &driveText, bool showMessage, QString &drive)
{
    const QString text = driveText.trimmed();
    const QVector<MountedVolume> volumes = MountedVolumes();
    const MountedVolume *volume = QDir::isAbsolutePath(text) ? VolumeHolding(volumes, QDir::cleanPath(text)) : nullptr;
    // Readiness comes from the table, so a drive that exists can still fail here.
    if (!volume || !volume->ready)
        return FailDriveTest(text, " is not ready", showMessage, drive);
    drive = DriveKey(volume->root);
    return true;
}
