/*
 * Checks ZipFile against the system unzip tool. The archive replaces any old file and holds only
 * the bare file name, and the source is deleted only when asked. A failed or cut-short zip leaves
 * the source and any old archive as they were.
 */
#include "quillery/core/ZipFile.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The entry names that "unzip -l" lists.
QStringList unzipList(const QString &zip)
{
    QProcess unzip;
    // -Z1 prints one entry name per line; the output is read after waiting at most ten seconds.
    unzip.start("unzip", {"-Z1", zip});
    unzip.waitForFinished(10000);
    return QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class ZipFileTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString dir;
    void SetUp() override
    {
        // Without unzip the listings cannot be checked, so every test of the fixture is skipped.
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            GTEST_SKIP() << "unzip is not installed";
        dir = tmp.path();
        QDir(dir).mkdir("books");
        // The source is 5000 bytes, so that the 60-byte size limit below cuts the archive short.
        writeBytes(dir + "/books/novel.fb2", QByteArray(5000, 'n'));
    }
};

} // namespace

TEST_F(ZipFileTest, ReplacesTheArchiveAndStoresTheBareName)
{
    writeBytes(dir + "/out.zip", "old archive");
    EXPECT_TRUE(ZipFile(dir + "/books/novel.fb2", dir + "/out.zip", false));
    EXPECT_EQ(unzipList(dir + "/out.zip"), QStringList({"novel.fb2"}));
    EXPECT_TRUE(QFile::exists(dir + "/books/novel.fb2"));
    // The third argument removes the source once the archive is written.
    EXPECT_TRUE(ZipFile(dir + "/books/novel.fb2", dir + "/out.zip", true));
    EXPECT_EQ(unzipList(dir + "/out.zip"), QStringList({"novel.fb2"}));
    EXPECT_FALSE(QFile::exists(dir + "/books/novel.fb2"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"out.zip"})); // no temporary archive left
}

TEST_F(ZipFileTest, FailureKeepsSourceAndOldArchive)
{
    EXPECT_FALSE(ZipFile(dir + "/books/missing.fb2", dir + "/out.zip", true));
    EXPECT_FALSE(QFile::exists(dir + "/out.zip"));
    EXPECT_FALSE(ZipFile(dir + "/books/novel.fb2", dir + "/no/folder/out.zip", true));
    EXPECT_TRUE(QFile::exists(dir + "/books/novel.fb2"));

    // An archive cut short (here by a file-size limit) is not taken for done.
    writeBytes(dir + "/out.zip", "old archive");
    bool zipped = true;
    {
        // The limit lasts only for this block, and the result is checked after the limit is
        // lifted.
        const FileSizeLimit fullDisk(60);
        zipped = ZipFile(dir + "/books/novel.fb2", dir + "/out.zip", true);
    }
    EXPECT_FALSE(zipped);
    EXPECT_TRUE(QFile::exists(dir + "/books/novel.fb2"));
    QFile zip(dir + "/out.zip");
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_EQ(zip.readAll(), "old archive");
}
