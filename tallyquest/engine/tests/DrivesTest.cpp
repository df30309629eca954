/*
 * Tests the drive list and the path-to-drive lookups against a volume table installed through
 * SetVolumeTable, then checks the real MountedVolumes against the system's findmnt. The fixture
 * gives every test the same six volumes and removes the substitute table in TearDown, so no test
 * sees another's table. FillDriveList returns the mount points sorted, each ending in a slash,
 * after an empty first slot. It also fills a type code and a type name for each slot.
 */
#include "tallyquest/engine/Drives.h"

#include "platform/forms/ModalSeam.h"

#include <QDialog>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class DrivesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Six volumes of different file system types. The cdrom entry carries false in its third
        // field, and the lookup test expects that drive to exist but not be ready.
        SetVolumeTable([] {
            return QVector<MountedVolume> {{"/", "ext4"},
                                           {"/media/avrel/STICK", "vfat"},
                                           {"/mnt/share", "cifs"},
                                           {"/media/cdrom", "iso9660", false},
                                           {"/dev/shm", "tmpfs"},
                                           {"/home", "btrfs"}};
        });
    }
    void TearDown() override { SetVolumeTable({}); }
};

TEST_F(DrivesTest, TheListHoldsEveryMountPointWithItsType)
{
    DriveListRecord drives;
    ASSERT_TRUE(FillDriveList(drives));
    // Slot 0 stays empty. The type codes and type names are indexed by the same slots, so name
    // slot 2 belongs to /dev/shm and name slot 4 belongs to the stick.
    EXPECT_EQ(drives.DrivePaths, QVector<QString>({"", "/", "/dev/shm/", "/home/", "/media/avrel/STICK/",
                                                   "/media/cdrom/", "/mnt/share/"}));
    EXPECT_EQ(drives.DriveTypes, QVector<int>({0, 3, 6, 3, 2, 5, 4}));
    EXPECT_EQ(drives.DriveTypeNames[2], "RAM Disk");
    EXPECT_EQ(drives.DriveTypeNames[4], "Removable Drive");
    EXPECT_EQ(DriveCaption("/"), "/");
    EXPECT_EQ(DriveCaption("/media/avrel/STICK"), "STICK");

    // An empty table makes the fill fail. It also drops the earlier entries, leaving only the
    // empty first slot.
    SetVolumeTable([] { return QVector<MountedVolume>(); });
    EXPECT_FALSE(FillDriveList(drives));
    EXPECT_EQ(drives.DrivePaths.size(), 1);
}

TEST_F(DrivesTest, APathNamesTheMountPointHoldingIt)
{
    // Each path is checked for existence and for readiness. " /homeless/x " is trimmed and falls
    // to "/", not "/home/", so a mount point must match whole path segments. On a miss the drive
    // out-parameter is cleared, not left as "old".
    const struct
    {
        const char *text;
        bool exists, ready;
        const char *drive;
    } cases[] = {
        {"/home/avrel/books", true, true, "/home/"},
        {" /homeless/x ", true, true, "/"},
        {"/media/avrel/STICK", true, true, "/media/avrel/STICK/"},
        {"/media/cdrom/x", true, false, "/media/cdrom/"},
        {"/dev/shm/books", false, true, "/dev/shm/"}, // a RAM disk is listed but no drive to search
        {"C:", false, false, ""},
        {"c", false, false, ""},
        {"", false, false, ""},
    };
    for (const auto &c : cases) {
        QString drive = "old";
        EXPECT_EQ(DriveExists(c.text, false, drive), c.exists) << c.text;
        EXPECT_EQ(drive, c.exists ? QString(c.drive) : QString()) << c.text;
        EXPECT_EQ(IsDriveReady(c.text, false, drive), c.ready) << c.text;
        EXPECT_EQ(drive, c.ready ? QString(c.drive) : QString()) << c.text;
    }
}

TEST_F(DrivesTest, MessagesNameTheDriveText)
{
    QStringList messages;
    // Queues one answer per expected message box. Each answer records the label text and accepts
    // the box.
    for (int i = 0; i < 2; ++i)
        AnswerNextModal([&](QDialog *box) {
            messages << box->findChild<QObject *>("qt_msgbox_label")->property("text").toString();
            box->accept();
        });
    QString drive;
    EXPECT_FALSE(DriveExists("C:", true, drive));
    EXPECT_FALSE(IsDriveReady("  ", true, drive));
    // The second text is trimmed before it is put in the message: "drive " + "" + " is not ready"
    // gives the two spaces seen here.
    EXPECT_EQ(messages, QStringList({"drive C: does not exist", "drive  is not ready"}));
}

TEST(SystemDrives, AgreeWithFindmnt)
{
    QProcess findmnt;
    findmnt.start("findmnt", {"-rn", "-o", "TARGET,FSTYPE"});
    // Skips when findmnt is missing, fails, or takes more than 10 s.
    if (!findmnt.waitForFinished(10000) || findmnt.exitCode() != 0)
        GTEST_SKIP() << "findmnt is not available";
    QMap<QString, QString> types;
    for (const QString &line : QString::fromUtf8(findmnt.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        types[line.section(' ', 0, 0).replace("\\x20", " ")] = line.section(' ', 1, 1);
    const QVector<MountedVolume> volumes = MountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    for (const MountedVolume &volume : volumes) {
        ASSERT_TRUE(types.contains(volume.root)) << volume.root.toStdString();
        EXPECT_EQ(QString::fromUtf8(volume.fileSystemType), types[volume.root]) << volume.root.toStdString();
    }
}

} // namespace
