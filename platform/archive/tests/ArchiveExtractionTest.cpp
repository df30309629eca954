/*
 * Drives ListArchiveFiles and UnpackArchiveToFolder against archives made by a Python fixture
 * script and by the zip tool. Each case builds its own Sandbox, so no files are shared between
 * cases. The hostile cases check the result fields as well as the tree around the unpack folder.
 */
#include "platform/archive/ArchiveExtraction.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes an archive of the given kind with the fixture script and returns its path.
QString makeArchive(const QString &folder, const QString &kind, const QStringList &extra = {})
{
    // Waits up to two minutes for the script. A nonzero exit is recorded as a failure but the path
    // is still returned, so the later expectations fail on the missing file.
    const QString out = folder + "/" + kind + ".archive";
    QProcess python;
    python.start("python3", QStringList{QStringLiteral(LW_TEST_DATA) + "/make_hostile.py", kind, out} + extra);
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return out;
}

// Lists folders as well as files, hidden and system ones included, relative to folder and sorted,
// so comparisons do not depend on directory order.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The unpack folder sits two levels below the temporary directory, so a test can see whether
// anything landed beside it in "deep" as well as inside it.
struct Sandbox
{
    QTemporaryDir tmp;
    // tmp is declared before unpack, so it exists when unpack is built from its path.
    QString unpack = tmp.path() + "/deep/UnpackedArchive";
    Sandbox() { QDir().mkpath(unpack); }
};

} // namespace

TEST(ArchiveExtraction, UnsafeEntryNames)
{
    // Backslash names get the same checks as slash names; "..x/y.." is safe because only a whole
    // ".." part counts.
    const struct
    {
        const char *name;
        bool safe;
    } cases[] = {{"book.fb2", true},  {"a/b/c.txt", true}, {"a\\b.txt", true},  {"..x/y..", true},
                 {"../x", false},     {"a/../../x", false}, {"..\\x", false},   {"a\\..\\x", false},
                 {"/tmp/x", false},   {"\\x", false},       {"C:/x", false},    {"c:x", false},
                 {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(UnsafeEntryNameReason(QString::fromUtf8(c.name)).isEmpty(), c.safe) << c.name;
}

// Each hostile archive is refused whole, names its entry and reason, and leaves
// the unpack folder empty and everything around it untouched. The listing
// refuses it the same way before anything is written, except a size that only
// unpacking shows.
TEST(ArchiveExtraction, HostileArchivesAreRefusedWhole)
{
    const struct
    {
        const char *kind;
        const char *entry;
        const char *reason;
        bool listingRefuses;
    } cases[] = {
        {"dotdot", "../x", "leaves its folder", true},
        {"absolute", "/tmp/x", "absolute path", true},
        {"backslash", "../x", "leaves its folder", true}, // the zip reader reports "\\" as "/"
        {"drive", "C:/x", "drive letter", true},
        {"symlink", "passwd", "symbolic link", true},
        {"hardlink", "copy.txt", "hard link", true},
        {"device", "null", "device", true},
        {"declared10g", "huge.txt", "declared size", true},
        {"falsesize", "bomb.txt", "unpacked size", false},
        {"many", "f10000.txt", "more than 10000 entries", true},
    };
    // A fresh Sandbox per case; entryBytes is lowered to 1 MiB, so the size cases trip without
    // huge files.
    for (const auto &c : cases) {
        Sandbox box;
        const QString archive = makeArchive(box.tmp.path(), c.kind);
        UnpackLimits limits;
        limits.entryBytes = 1024 * 1024;
        UnpackResult result;
        // falsesize passes the listing because its header declares a small size; only unpacking
        // shows the real size.
        EXPECT_EQ(ListArchiveFiles(archive, box.unpack, result, limits), !c.listingRefuses) << c.kind;
        EXPECT_EQ(result.refused, c.listingRefuses) << c.kind;
        if (c.listingRefuses) {
            EXPECT_EQ(result.entryName, QString::fromUtf8(c.entry)) << c.kind;
            EXPECT_TRUE(result.reason.contains(c.reason)) << c.kind << ": " << result.reason.toStdString();
            EXPECT_TRUE(result.files.isEmpty()) << c.kind;
        }
        // Whether or not the listing refuses, it never writes.
        EXPECT_TRUE(filesBelow(box.unpack).isEmpty()) << c.kind;

        EXPECT_FALSE(UnpackArchiveToFolder(archive, box.unpack, result, {}, limits)) << c.kind;
        EXPECT_TRUE(result.refused) << c.kind << ": " << result.reason.toStdString();
        EXPECT_EQ(result.entryName, QString::fromUtf8(c.entry)) << c.kind;
        EXPECT_TRUE(result.reason.contains(c.reason)) << c.kind << ": " << result.reason.toStdString();
        EXPECT_TRUE(filesBelow(box.unpack).isEmpty()) << c.kind;
        // Only the unpack folder itself remains in "deep"; nothing escaped beside it.
        EXPECT_EQ(filesBelow(box.tmp.path() + "/deep"), QStringList{"UnpackedArchive"}) << c.kind;
        // Guards against the absolute entry having reached /tmp/x outside the sandbox.
        EXPECT_FALSE(QFile::exists("/tmp/x") && readBytes("/tmp/x") == "escaped");
    }
}

TEST(ArchiveExtraction, TotalLimitCountsEveryEntry)
{
    Sandbox box;
    const QString archive = makeArchive(box.tmp.path(), "plain");
    UnpackLimits limits;
    // The final book.txt alone holds the 8 bytes "new wins", but the earlier entry of that name
    // counts too, so the total passes 8.
    limits.totalBytes = 8;
    UnpackResult result;
    EXPECT_FALSE(UnpackArchiveToFolder(archive, box.unpack, result, {}, limits));
    EXPECT_TRUE(result.refused);
    EXPECT_TRUE(filesBelow(box.unpack).isEmpty());
}

TEST(ArchiveExtraction, PlainZipAndRarUnpackWithFoldersAndLaterEntryWins)
{
    Sandbox box;
    UnpackResult result;
    ASSERT_TRUE(UnpackArchiveToFolder(makeArchive(box.tmp.path(), "plain"), box.unpack, result))
        << result.reason.toStdString();
    // "sub" comes from a folder entry with no files; book.txt holds the later entry's data.
    EXPECT_EQ(filesBelow(box.unpack), (QStringList{"book.txt", "pics", "pics/a.png", "sub"}));
    EXPECT_EQ(readBytes(box.unpack + "/book.txt"), "new wins");
    // Two book.txt entries are noted once, so two files in all.
    EXPECT_EQ(result.files.size(), 2);

    // The listing names each file once, in archive order, and writes nothing;
    // a selection writes only the files it takes, both entries of a name in turn.
    Sandbox listed;
    const QString plain = makeArchive(listed.tmp.path(), "plain");
    ASSERT_TRUE(ListArchiveFiles(plain, listed.unpack, result)) << result.reason.toStdString();
    // Cleaned to match the spelling the Unpacker gives its paths.
    const QString root = QDir::cleanPath(listed.unpack);
    EXPECT_EQ(result.files, (QStringList{root + "/book.txt", root + "/pics/a.png"}));
    EXPECT_TRUE(filesBelow(listed.unpack).isEmpty());
    // With a selection, the folders pics and sub are not created, since folders come only with
    // selected files.
    ASSERT_TRUE(UnpackArchiveToFolder(plain, listed.unpack, result, {}, {},
                                      [&](const QString &file) { return file == root + "/book.txt"; }));
    EXPECT_EQ(filesBelow(listed.unpack), QStringList{"book.txt"});
    EXPECT_EQ(readBytes(listed.unpack + "/book.txt"), "new wins");
    EXPECT_EQ(result.files, QStringList{root + "/book.txt"});

    Sandbox rarBox;
    // The extra arguments give each file as a name=content pair.
    const QString rar = makeArchive(rarBox.tmp.path(), "rar", {"a.txt=hello", "sub/b.fb2=world"});
    ASSERT_TRUE(UnpackArchiveToFolder(rar, rarBox.unpack, result)) << result.reason.toStdString();
    EXPECT_EQ(readBytes(rarBox.unpack + "/a.txt"), "hello");
    EXPECT_EQ(readBytes(rarBox.unpack + "/sub/b.fb2"), "world");
}

TEST(ArchiveExtraction, DamagedArchiveFailsWithReason)
{
    Sandbox box;
    UnpackResult result;
    EXPECT_FALSE(UnpackArchiveToFolder(makeArchive(box.tmp.path(), "flipped"), box.unpack, result));
    EXPECT_FALSE(result.refused);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_FALSE(QFile::exists(box.unpack + "/book.txt")); // a half-written entry is not kept

    // A stored RAR entry with a changed byte: the reader passes it, the file header's checksum does not.
    Sandbox rarBox;
    const QString rar = makeArchive(rarBox.tmp.path(), "rar", {"a.txt=hello", "b.txt=world"});
    QByteArray bytes = readBytes(rar);
    // Changes the stored data of b.txt without touching its header checksum.
    bytes[bytes.indexOf("world")] = 'W';
    writeBytes(rar, bytes);
    EXPECT_FALSE(UnpackArchiveToFolder(rar, rarBox.unpack, result));
    EXPECT_FALSE(result.refused);
    EXPECT_EQ(result.entryName, "b.txt");
    EXPECT_TRUE(result.reason.startsWith("CRC error")) << result.reason.toStdString();
    // a.txt, written before the failure, stays.
    EXPECT_EQ(filesBelow(rarBox.unpack), QStringList{"a.txt"});

    // Plain text that no format reader accepts.
    writeBytes(box.tmp.path() + "/not.zip", "plain words, no archive");
    EXPECT_FALSE(UnpackArchiveToFolder(box.tmp.path() + "/not.zip", box.unpack, result));
    EXPECT_FALSE(result.reason.isEmpty());
}

TEST(ArchiveExtraction, PasswordIsAskedOnceAndAnEmptyAnswerSkipsTheRest)
{
    Sandbox box;
    writeBytes(box.tmp.path() + "/one.txt", "secret one");
    writeBytes(box.tmp.path() + "/two.txt", "secret two");
    QProcess zip;
    zip.setWorkingDirectory(box.tmp.path());
    // Both files are encrypted with the password "pw".
    zip.start("zip", {"-q", "-P", "pw", "locked.zip", "one.txt", "two.txt"});
    zip.waitForFinished();
    ASSERT_EQ(zip.exitCode(), 0);

    int asked = 0;
    UnpackResult result;
    ASSERT_TRUE(UnpackArchiveToFolder(box.tmp.path() + "/locked.zip", box.unpack, result, [&] {
        ++asked;
        return QStringLiteral("pw");
    })) << result.reason.toStdString();
    // Two encrypted entries, yet a single prompt.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readBytes(box.unpack + "/two.txt"), "secret two");

    Sandbox declined;
    asked = 0;
    EXPECT_FALSE(UnpackArchiveToFolder(box.tmp.path() + "/locked.zip", declined.unpack, result, [&] {
        ++asked;
        return QString();
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(result.passwordDeclined);
    // The first entry's partial file was removed and the run stopped there.
    EXPECT_TRUE(filesBelow(declined.unpack).isEmpty());
}
