#include "platform/testing/ScopedProgramFolder.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

QByteArray Golden(const char *name)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DownloaderSettingsFile_ : ::testing::Test
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder;

    void SetUp() override
    {
        programFolder.pointAt(folder.path());
        DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
        CreateDownloadFolders();
    }

    void WritePartial(const QString &name)
    {
        QFile file(folder.filePath("Downloads/partial/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    }
    QStringList PartialFiles() const
    {
        return QDir(folder.filePath("Downloads/partial")).entryList(QDir::Files, QDir::Name);
    }
    void WriteSettingsFile(const QByteArray &bytes)
    {
        QFile file(DownloaderSettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray SettingsFileBytes() const
    {
        QFile file(DownloaderSettingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The three downloads of the golden file "TovrelayThree.ini".
    void FillThreeDownloads()
    {
        DownOutPath = "/home/reader/Книги";
        DownProxyType = 3;
        DownProxyHost = "10.0.0.1";
        DownProxyPort = "1080";
        DownProxyUser = "reader";
        DownProxyPassword = "pw";
        DownHideWindow = 1;
        RedimDownloadArrays(4);
        const QStringList names = {"story.zip", "Книга.fb2", "book"};
        const QStringList sizes = {"2000", "unknown", ""};
        const QStringList locations
            = {"http://lib.example/story.zip", "http://lib.example/%D0%9A.fb2", "http://lib.example/book"};
        const QStringList statuses = {"finished", "failed: user abort", "guerring"};
        const qint64 bytes[] = {2000, 512, 0};
        const StartTime times[] = {(14 * 3600 + 30 * 60) / 86400.0, 0.25, std::nullopt};
        for (int i = 0; i < 3; ++i) {
            const int e = i + 2;
            DownFileName[e] = names[i];
            DownFileSize[e] = sizes[i];
            DownFileLocation[e] = locations[i];
            DownSavedAs[e] = "/home/reader/Книги/" + names[i];
            DownTmpFile[e] = "/opt/shelfrove/Downloads/partial/" + names[i];
            DownStatus[e] = statuses[i];
            DownBytesReceived[e] = bytes[i];
            DownStartTime[e] = times[i];
            DownConnectionInd[e] = static_cast<qint16>(i + 1);
        }
        DownListCount = 3;
    }
};

} // namespace

TEST_F(DownloaderSettingsFile_, FirstStartKeepsDefaultsAndEveryPartialFile)
{
    EXPECT_TRUE(QFileInfo(folder.filePath("Downloads/partial")).isDir());
    WritePartial("left.zip");
    EXPECT_FALSE(RestoreDownloaderSettings());
    EXPECT_EQ(DownOutPath, folder.filePath("Downloads"));
    EXPECT_EQ(DownProxyType, 0);
    EXPECT_EQ(DownProxyHost, "127.0.0.1");
    EXPECT_EQ(DownProxyPort, "80");
    EXPECT_EQ(DownProxyUser, "guest");
    EXPECT_EQ(DownProxyPassword, "vizor@nowhere");
    EXPECT_EQ(DownHideWindow, 0);
    EXPECT_EQ(DownListCount, 0);
    EXPECT_EQ(DownFileLocation.size(), 2);
    EXPECT_EQ(PartialFiles(), QStringList({"left.zip"}));
}

TEST_F(DownloaderSettingsFile_, WritesTheGoldenFilesByteForByteOwnerOnly)
{
    programFolder.pointAt("/opt/shelfrove");
    RestoreDownloaderSettings(); // the file does not exist: defaults
    ASSERT_TRUE(SaveDownloaderSettings());
    EXPECT_EQ(SettingsFileBytes().toHex(' '), Golden("TovrelayEmpty.ini").toHex(' '));
    const QFile::Permissions permissions = QFile::permissions(DownloaderSettingsFile);
    EXPECT_TRUE(permissions & QFile::ReadOwner && permissions & QFile::WriteOwner);
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther)); // it holds the proxy password

    FillThreeDownloads();
    ASSERT_TRUE(SaveDownloaderSettings());
    EXPECT_EQ(SettingsFileBytes().toHex(' '), Golden("TovrelayThree.ini").toHex(' '));
}

TEST_F(DownloaderSettingsFile_, ReadsTheListBackWithoutConnections)
{
    WriteSettingsFile(Golden("TovrelayThree.ini"));
    ASSERT_TRUE(QFile::setPermissions(DownloaderSettingsFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                                  | QFile::ReadOther));
    ASSERT_TRUE(RestoreDownloaderSettings());
    EXPECT_EQ(QFile::permissions(DownloaderSettingsFile) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "an older file open to others is closed to them";
    EXPECT_EQ(DownOutPath, "/home/reader/Книги");
    EXPECT_EQ(DownProxyType, 3);
    EXPECT_EQ(DownProxyPassword, "pw");
    EXPECT_EQ(DownHideWindow, 1);
    ASSERT_EQ(DownListCount, 3);
    ASSERT_EQ(DownFileLocation.size(), 5);
    EXPECT_EQ(DownFileName[3], "Книга.fb2");
    EXPECT_EQ(DownStatus[3], "failed: user abort");
    EXPECT_EQ(DownBytesReceived[2], 2000);
    EXPECT_EQ(StartTimeText(DownStartTime[2]), "14:30:00");
    EXPECT_FALSE(DownStartTime[4].has_value());
    EXPECT_EQ(DownConnectionInd, QVector<qint16>(5, -1));

    // And writes it again unchanged.
    programFolder.pointAt("/opt/shelfrove");
    ASSERT_TRUE(SaveDownloaderSettings());
    EXPECT_EQ(SettingsFileBytes(), Golden("TovrelayThree.ini"));
}

TEST_F(DownloaderSettingsFile_, ShortOrDamagedFilesChangeNothingOnDisk)
{
    const QByteArray whole = Golden("TovrelayThree.ini");
    ASSERT_FALSE(whole.isEmpty());
    WritePartial("story.zip");
    WritePartial("orphan.tmp");
    for (qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(30), qsizetype(200), whole.size() - 1}) {
        SCOPED_TRACE(length);
        WriteSettingsFile(whole.left(length));
        EXPECT_FALSE(RestoreDownloaderSettings());
        EXPECT_EQ(DownListCount, 0);
        EXPECT_EQ(DownProxyUser, "guest");
        EXPECT_EQ(PartialFiles(), QStringList({"orphan.tmp", "story.zip"}));
    }
}

// The next save would replace a file that could not be read: it goes aside first, byte for byte, under a name
// that no earlier damaged file holds; an empty file holds nothing to keep.
TEST_F(DownloaderSettingsFile_, ADamagedFileIsKeptAsideUnderAFreeName)
{
    const QByteArray cut = Golden("TovrelayThree.ini").left(200);
    const QString firstAside = folder.filePath("Tovrelay.damaged(0).ini");
    WriteSettingsFile("older damage");
    ASSERT_TRUE(QFile::rename(DownloaderSettingsFile, firstAside));

    WriteSettingsFile(cut);
    QString aside;
    EXPECT_FALSE(RestoreDownloaderSettings(&aside));
    EXPECT_EQ(aside, folder.filePath("Tovrelay.damaged(1).ini"));
    EXPECT_FALSE(QFile::exists(DownloaderSettingsFile));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), cut);
    kept.close();
    ASSERT_TRUE(SaveDownloaderSettings());
    QFile older(firstAside);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older damage");

    WriteSettingsFile(QByteArray());
    EXPECT_FALSE(RestoreDownloaderSettings(&aside));
    EXPECT_TRUE(aside.isEmpty());
    EXPECT_TRUE(QFile::exists(DownloaderSettingsFile));
}

// A saved list that was read and is empty owns no partial file: what is there belongs to downloads the user
// deleted, and goes. Without a list that was read (no file, or a damaged one), or with downloads in it, a partial
// file may be what is left of a download the user still wants, and stays.
TEST_F(DownloaderSettingsFile_, OnlyASavedEmptyListEmptiesThePartialFolder)
{
    const QStringList all = {".hidden.part", "café.epub", "orphan.tmp", "story.zip"};
    const struct
    {
        const char *name;
        std::optional<QByteArray> file;
        bool read;
        QStringList left;
    } cases[] = {
        {"no settings file", std::nullopt, false, all},
        {"a damaged settings file", Golden("TovrelayThree.ini").left(200), false, all},
        {"a list with three downloads", Golden("TovrelayThree.ini"), true, all},
        {"an empty list", Golden("TovrelayEmpty.ini"), true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : all)
            WritePartial(name);
        QFile::remove(DownloaderSettingsFile);
        if (c.file)
            WriteSettingsFile(*c.file);
        EXPECT_EQ(RestoreDownloaderSettings(), c.read);
        EXPECT_EQ(QDir(folder.filePath("Downloads/partial")).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.left);
        EXPECT_TRUE(QFileInfo(folder.filePath("Downloads/partial")).isDir());
    }
}

TEST_F(DownloaderSettingsFile_, CountBeyondTheStoredArraysIsCutAndRemovesNothing)
{
    QByteArray bytes = Golden("TovrelayThree.ini");
    // The count follows the out path, the proxy type, four texts and the hide flag.
    const qsizetype countAt = bytes.indexOf(QByteArray("\x03\x00\x00\x00\x01\x00\x05\x00\x00\x00", 10));
    ASSERT_GT(countAt, 0);
    bytes[countAt] = 9;
    WriteSettingsFile(bytes);
    WritePartial("orphan.tmp");
    ASSERT_TRUE(RestoreDownloaderSettings());
    EXPECT_EQ(DownListCount, 3);
    EXPECT_EQ(DownFileLocation.size(), 5);
    EXPECT_EQ(PartialFiles(), QStringList({"orphan.tmp"}));
}

// Written at every change of the list, every entry counted; never before the saved list was read in this run,
// which would replace it by an empty one.
TEST_F(DownloaderSettingsFile_, TheListIsWrittenWholeAndOnlyOnceItWasRead)
{
    const QByteArray three = Golden("TovrelayThree.ini");
    WriteSettingsFile(three);
    RedimDownloadArrays(-1);
    EXPECT_FALSE(SaveDownloadList());
    EXPECT_EQ(SettingsFileBytes(), three);

    ASSERT_TRUE(RestoreDownloaderSettings());
    RedimDownloadArrays(5); // a dropped link, its row not yet counted
    DownFileName[5] = "new.zip";
    ASSERT_TRUE(SaveDownloadList());
    EXPECT_EQ(DownListCount, 3);
    ASSERT_TRUE(RestoreDownloaderSettings());
    EXPECT_EQ(DownListCount, 4);
    EXPECT_EQ(DownFileName.value(5), "new.zip");
}

// Downloads are written only into a folder named by an absolute path: an empty folder would send them to the root,
// a relative one (a stored Windows path among them) into wherever the program was started. Such a folder is read
// as the default one; an absolute folder is read as stored, also one that is not there now (a disk not mounted).
TEST_F(DownloaderSettingsFile_, AnOutputFolderThatIsNoAbsolutePathIsReadAsTheDefault)
{
    const struct
    {
        QString stored, read;
    } cases[] = {
        {"", folder.filePath("Downloads")},
        {"Downloads", folder.filePath("Downloads")},
        {"../books", folder.filePath("Downloads")},
        {"c:\\books", folder.filePath("Downloads")},
        {"/media/reader/Книги", "/media/reader/Книги"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        DownOutPath = c.stored;
        DownProxyPort = "3128";
        ASSERT_TRUE(SaveDownloaderSettings());
        ASSERT_TRUE(RestoreDownloaderSettings());
        EXPECT_EQ(DownOutPath, c.read);
        EXPECT_EQ(DownProxyPort, "3128");
    }
}
