/*
 * Checks FsoFileOperation, which takes an operation code and one or two paths and returns a
 * string, along with FsoCreateFolder, FsoFolderExists and FreeFileName. Path parts are checked
 * against a table of inputs. Moves, deletes, copies and folder calls run inside a QTemporaryDir
 * that is removed when each test ends, and every result is checked by reading the files back or
 * testing that they exist.
 */
#include "shelfrove/engine/FsoFileOperations.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so an absent file
// never compares equal to an expected empty content.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FsoFileOperations, PathPartsOnATable)
{
    // One row per input path: the expected extension, folder with its trailing slash, file name,
    // name without its last extension, and drive root, each empty where the path has none.
    struct Case
    {
        const char *path;
        const char *extension, *folder, *name, *base, *drive;
    };
    // The backslash row expects the folder to keep its inner backslash yet end in a forward slash.
    // The URL row shows that a scheme gives no drive and that "book" has no extension. "/folder/"
    // shows a trailing slash is dropped before the name is taken.
    const Case cases[] = {
        {"C:/Books/story.txt", "txt", "C:/Books/", "story.txt", "story", "C:/"},
        {"C:\\Books\\story.txt", "txt", "C:\\Books/", "story.txt", "story", "C:/"},
        {"/home/reader/Downloads/book.fb2.zip", "zip", "/home/reader/Downloads/", "book.fb2.zip", "book.fb2", "/"},
        {"http://host/lib/book", "", "http://host/lib/", "book", "book", ""},
        {"story.txt", "txt", "", "story.txt", "story", ""},
        {"/folder/", "", "/", "folder", "folder", "/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FsoFileOperation(FsoExtension, c.path), c.extension);
        EXPECT_EQ(FsoFileOperation(FsoFolderPart, c.path), c.folder);
        EXPECT_EQ(FsoFileOperation(FsoFileName, c.path), c.name);
        EXPECT_EQ(FsoFileOperation(FsoBaseName, c.path), c.base);
        EXPECT_EQ(FsoFileOperation(FsoDrive, c.path), c.drive);
    }
}

// A move onto a free name returns "ok", removes the source, and gives the target owner write
// permission even though the source was read-only.
TEST(FsoFileOperations, MoveKeepsAnExistingTargetAndReportsOk)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("a.part"), target = dir.filePath("a.zip");
    writeBytes(source, "new");
    QFile::setPermissions(source, QFile::ReadOwner);
    EXPECT_EQ(FsoFileOperation(FsoMoveFile, source, target), "ok");
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(QFile::permissions(target) & QFile::WriteOwner);
    EXPECT_FALSE(QFile::exists(source));

    writeBytes(source, "second");
    // The target now exists, so the second move returns empty and neither file changes.
    EXPECT_EQ(FsoFileOperation(FsoMoveFile, source, target), "");
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(source), "second");
    // A missing source also returns empty and creates no target.
    EXPECT_EQ(FsoFileOperation(FsoMoveFile, dir.filePath("missing"), dir.filePath("b")), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("b")));

    // A link that leads nowhere is a name in use too: a move onto it would make the file it names, elsewhere.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    // The link names a file in "elsewhere" that does not exist yet. The checks below show the move
    // refused it and created nothing through it, and that FreeFileName counts the link as a taken
    // name, proposing "link(0).zip".
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere/made"), dir.filePath("link.zip")));
    EXPECT_EQ(FsoFileOperation(FsoMoveFile, source, dir.filePath("link.zip")), "");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere/made")));
    EXPECT_EQ(Read(source), "second");
    EXPECT_EQ(FreeFileName(dir.filePath("link.zip")), dir.filePath("link(0).zip"));
}

TEST(FsoFileOperations, DeleteCopyAndFolders)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("read-only.txt");
    writeBytes(file, "x");
    QFile::setPermissions(file, QFile::ReadOwner);
    // A read-only file is still deleted, and the call returns an empty string both for it and for
    // a path that does not exist.
    EXPECT_EQ(FsoFileOperation(FsoDeleteFile, file), "");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(FsoFileOperation(FsoDeleteFile, dir.filePath("missing")), "");

    writeBytes(dir.filePath("src.txt"), "source");
    writeBytes(dir.filePath("dst.txt"), "old");
    // The copy overwrites a destination that already exists.
    FsoFileOperation(FsoCopyFile, dir.filePath("src.txt"), dir.filePath("dst.txt"));
    EXPECT_EQ(Read(dir.filePath("dst.txt")), "source");

    ASSERT_TRUE(FsoCreateFolder(dir.filePath("tree")));
    // FsoCreateFolder fails on a folder that already exists and on one whose parent is missing. In
    // the second case it makes no parent either.
    EXPECT_FALSE(FsoCreateFolder(dir.filePath("tree")));
    EXPECT_FALSE(FsoCreateFolder(dir.filePath("no/parent")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));
    EXPECT_TRUE(FsoFolderExists(dir.filePath("tree")));
    // FsoFolderExists is false for a plain file.
    EXPECT_FALSE(FsoFolderExists(dir.filePath("src.txt")));
    QDir().mkpath(dir.filePath("tree/sub"));
    writeBytes(dir.filePath("tree/sub/leaf.txt"), "leaf");
    // The folder copy is recursive, so the nested leaf must reach the copy.
    FsoFileOperation(FsoCopyFolder, dir.filePath("tree"), dir.filePath("copy"));
    EXPECT_EQ(Read(dir.filePath("copy/sub/leaf.txt")), "leaf");
    FsoFileOperation(FsoDeleteFolder, dir.filePath("tree"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("tree")));
}

TEST(FsoFileOperations, EmptyArgumentsAndUnknownCodesTouchNothing)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("keep"), "k");
    EXPECT_EQ(FsoFileOperation(FsoDeleteFile, ""), "");
    // An empty target makes copy, move and folder copy return empty without touching the source.
    for (int op : {FsoCopyFile, FsoMoveFile, FsoCopyFolder})
        EXPECT_EQ(FsoFileOperation(op, dir.filePath("keep"), ""), "");
    // Code 10 is used here as an operation the function does not know, so it must return empty and
    // leave both paths alone.
    EXPECT_EQ(FsoFileOperation(10, dir.filePath("keep"), dir.filePath("other")), "");
    EXPECT_EQ(Read(dir.filePath("keep")), "k");
    // Listing the folder proves that none of the calls above created a file next to "keep".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep"}));
}
