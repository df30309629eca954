/*
 * Round-trips a file with a non-ASCII entry name through WriteZipOfOneFile and ReadWholeArchive,
 * and checks that both fail on unreadable sources, unreachable targets and non-archives.
 */
#include "platform/archive/Archive.h"
#include "platform/testing/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Archive, OneFileZipReadsBackWhole)
{
    QTemporaryDir tmp;
    QByteArray data;
    // The bytes repeat every 251, so deflate must shrink them, which the size check below relies
    // on.
    for (int i = 0; i < 200000; ++i)
        data.append(char((i * 7) % 251));
    writeBytes(tmp.path() + "/book.fb2", data);
    const QString zip = tmp.path() + "/out.zip";
    QString error;
    ASSERT_TRUE(WriteZipOfOneFile(tmp.path() + "/book.fb2", zip, QString::fromUtf8("Книга.fb2"), &error))
        << error.toStdString();

    QList<ArchiveEntry> entries;
    ASSERT_TRUE(ReadWholeArchive(zip, entries, &error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QString::fromUtf8("Книга.fb2"));
    EXPECT_EQ(entries[0].data, data);
    EXPECT_LT(QFile(zip).size(), data.size()); // deflated

    // The external check runs only where unzip is installed.
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        QProcess unzip;
        unzip.start("unzip", {"-t", zip});
        unzip.waitForFinished(10000);
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    }
}

TEST(Archive, Failures)
{
    QTemporaryDir tmp;
    QString error;
    EXPECT_FALSE(WriteZipOfOneFile(tmp.path() + "/missing", tmp.path() + "/a.zip", "missing", &error));
    EXPECT_FALSE(error.isEmpty());
    writeBytes(tmp.path() + "/src", "x");
    // The target folder does not exist, so the archive cannot be written.
    EXPECT_FALSE(WriteZipOfOneFile(tmp.path() + "/src", tmp.path() + "/no/such/folder/a.zip", "src"));

    // Bytes that no format reader accepts as an archive.
    writeBytes(tmp.path() + "/bad.zip", "PK\x03\x04 this is not really an archive");
    QList<ArchiveEntry> entries;
    EXPECT_FALSE(ReadWholeArchive(tmp.path() + "/bad.zip", entries));
    // The file does not exist.
    EXPECT_FALSE(ReadWholeArchive(tmp.path() + "/none.zip", entries));
}
