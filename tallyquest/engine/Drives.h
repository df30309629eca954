// Drives are the mounted volumes: a drive is named by its mount point, and the drive of a path is the mount
// point that holds it. Letters and "X:" name no drive here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

enum DriveType {
    DriveRemovable = 2, // mounted under /media or /run/media
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

struct MountedVolume
{
    QString root; // the mount point, without a trailing "/" except for "/"
    QByteArray fileSystemType;
    bool ready = true;
};

// The volume table the drive services read; tests inject their own.
using VolumeTable = std::function<QVector<MountedVolume>()>;
void SetVolumeTable(VolumeTable table); // empty: the system's mounted volumes
QVector<MountedVolume> MountedVolumes();

int DriveTypeOf(const MountedVolume &volume);
QString DriveTypeName(int type);

// Key ("<mount point>/", "/" for the root) and caption (the mount point's last name, "/" for the root).
QString DriveKey(const QString &root);
QString DriveCaption(const QString &root);

struct DriveListRecord
{
    QVector<QString> DrivePaths {QString()}; // keys; index 0 stays empty
    QVector<int> DriveTypes {0};
    QVector<QString> DriveTypeNames {QString()};
};

// The drives in mount-point order; false when there is none.
bool FillDriveList(DriveListRecord &drives);

// Both tests normalise the text to the key of the drive holding it; on failure they clear `drive`, and with
// `showMessage` say "drive <text> does not exist" or "... is not ready".
bool DriveExists(const QString &driveText, bool showMessage, QString &drive);
bool IsDriveReady(const QString &driveText, bool showMessage, QString &drive);
