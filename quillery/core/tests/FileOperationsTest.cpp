/*
 * Exercises the file helpers on a real temporary folder. FileOperation dispatches on an integer
 * code: the cases show 5 to 10 as path-splitting queries and 0, 2, 3 and 4 as delete, copy, move
 * and folder-tree copy, while 11 and -1 give an empty string. The FileTree fixture gives each test
 * a fresh directory and builds paths under it with p(). Later tests check that wildcard masks
 * touch only visible regular files, that failed writes keep the old file, and that Windows-style
 * drive paths fall back to the home folder.
 */
#include "quillery/core/FileOperations.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct PathCase
{
    const char *path;
    int op;
    const char *expected;
};

} // namespace

TEST(FileOperation, PathPieces)
{
    // Code 5 takes everything after the last dot, even across a slash, so "/my.books/novel" gives
    // "books/novel"; with no dot it returns the whole path. Code 6 keeps the folder with its
    // slash, 7 the file name, and 8 the name without its last extension, empty for a dot file.
    // Code 9 gives the root or drive, empty for UNC and relative paths. Code 10 gives the path
    // minus everything from the last dot.
    const PathCase cases[] = {
        {"/books/novel.fb2", 5, "fb2"},
        {"/books/novel.fb2.zip", 5, "zip"},
        {"/books/novel", 5, "/books/novel"},
        {"/my.books/novel", 5, "books/novel"},
        {"/books/", 5, "/books/"},
        {"/books/novel.fb2", 6, "/books/"},
        {"novel.fb2", 6, ""},
        {"/books/", 6, "/books/"},
        {"/books/novel.fb2", 7, "novel.fb2"},
        {"/books/", 7, ""},
        {"novel", 7, "novel"},
        {"/books/novel.fb2.zip", 8, "novel.fb2"},
        {"/my.books/novel", 8, "novel"},
        {"/books/.hidden", 8, ""},
        {"/books/novel.fb2", 9, "/"},
        {"c:/books/novel.fb2", 9, "c:/"},
        {"//server/share/a.txt", 9, ""},
        {"books/a.txt", 9, ""},
        {"/books/novel.fb2", 10, "/books/novel"},
        {"/my.books/novel", 10, "/my"},
        {"/books/novel", 10, "/books/novel"},
        {"/books/a.b.c", 10, "/books/a.b"},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(FileOperation(c.op, c.path), QString::fromUtf8(c.expected)) << c.path << " code " << c.op;
    // Every code, including 0 to 4 which act on files, returns empty for an empty path.
    for (int op = 0; op <= 11; ++op)
        EXPECT_EQ(FileOperation(op, ""), "") << op;
    EXPECT_EQ(FileOperation(11, "/a/b.c"), "");
    EXPECT_EQ(FileOperation(-1, "/a/b.c"), "");
}

class FileTree : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString root;
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
    }
    QString p(const QString &rel) const { return root + "/" + rel; }
};

TEST_F(FileTree, ExistenceTests)
{
    QDir(root).mkdir("sub");
    writeBytes(p("sub/a.txt"), "x");
    EXPECT_TRUE(FileExists(p("sub/a.txt")));
    EXPECT_TRUE(FileExists(p("sub")));
    // A trailing slash makes FileExists fail even on an existing folder, while FolderExists
    // accepts both spellings.
    EXPECT_FALSE(FileExists(p("sub/")));
    EXPECT_FALSE(FileExists("   "));
    EXPECT_FALSE(FileExists(p("sub/missing.txt")));
    // A mask counts as existing when at least one file matches it.
    EXPECT_TRUE(FileExists(p("sub/*.txt")));
    EXPECT_FALSE(FileExists(p("sub/*.html")));
    EXPECT_TRUE(FolderExists(p("sub/")));
    EXPECT_TRUE(FolderExists(p("sub")));
    // The filesystem root is reported as not existing.
    EXPECT_FALSE(FolderExists("/"));
    EXPECT_FALSE(FolderExists(p("none")));
}

TEST_F(FileTree, CreateFolderPathMakesOneLevelOnly)
{
    // Only the last level is made: with "a" missing, "a/b" fails and leaves nothing behind.
    EXPECT_FALSE(CreateFolderPath(p("a/b")));
    EXPECT_FALSE(FolderExists(p("a")));
    EXPECT_TRUE(CreateFolderPath(p("a/")));
    EXPECT_TRUE(FolderExists(p("a")));
    EXPECT_FALSE(CreateFolderPath(p("a"))); // existed already
}

TEST_F(FileTree, DeleteFilesByMaskAndSingle)
{
    writeBytes(p("a.html"), "1");
    writeBytes(p("b.html"), "2");
    writeBytes(p(".c.html"), "hidden");
    writeBytes(p("d.txt"), "3");
    // Dot files are not matched by the mask, so .c.html survives.
    EXPECT_TRUE(DeleteFiles(p("*.html")));
    EXPECT_FALSE(QFile::exists(p("a.html")));
    EXPECT_FALSE(QFile::exists(p("b.html")));
    EXPECT_TRUE(QFile::exists(p(".c.html")));
    EXPECT_TRUE(QFile::exists(p("d.txt")));
    EXPECT_FALSE(DeleteFiles(p("*.html"))); // nothing left to match
    // Code 0 deletes a single named file.
    FileOperation(0, p("d.txt"));
    EXPECT_FALSE(QFile::exists(p("d.txt")));
}

TEST_F(FileTree, CopyOverwritesAndClearsReadOnly)
{
    writeBytes(p("src.txt"), "new");
    writeBytes(p("dst.txt"), "old");
    // A read-only source checks that the copy's write permission is restored rather than
    // inherited.
    QFile::setPermissions(p("src.txt"), QFile::ReadOwner);
    EXPECT_EQ(FileOperation(2, p("src.txt"), p("dst.txt")), "");
    EXPECT_EQ(readBytes(p("dst.txt")), "new");
    EXPECT_TRUE(QFileInfo(p("dst.txt")).isWritable());
    EXPECT_TRUE(CopyFiles(p("src.txt"), p("made/copy.txt"))); // one missing level is created
    EXPECT_EQ(readBytes(p("made/copy.txt")), "new");
    // Copying a file onto itself is refused.
    EXPECT_FALSE(CopyFiles(p("src.txt"), p("src.txt")));
    EXPECT_FALSE(CopyFiles(p("missing.txt"), p("x.txt")));
    EXPECT_FALSE(QFile::exists(p("x.txt")));
}

TEST_F(FileTree, MoveReportsTheRealOutcome)
{
    writeBytes(p("a.txt"), "a");
    writeBytes(p("b.txt"), "b");
    // A move onto an existing file keeps both and is not a success.
    EXPECT_FALSE(MoveFiles(p("a.txt"), p("b.txt")));
    // Code 3 returns "ok" only when the move happened, and "" for an existing target, a missing
    // source or an empty target.
    EXPECT_EQ(FileOperation(3, p("a.txt"), p("b.txt")), "");
    EXPECT_EQ(readBytes(p("a.txt")), "a");
    EXPECT_EQ(readBytes(p("b.txt")), "b");
    EXPECT_EQ(FileOperation(3, p("missing.txt"), p("c.txt")), "");
    EXPECT_EQ(FileOperation(3, p("a.txt"), ""), "");
    EXPECT_EQ(FileOperation(3, p("a.txt"), p("c.txt")), "ok");
    EXPECT_FALSE(QFile::exists(p("a.txt")));
    EXPECT_EQ(readBytes(p("c.txt")), "a");
}

TEST_F(FileTree, MoveByMaskIntoNewFolder)
{
    writeBytes(p("1.htm"), "1");
    writeBytes(p("2.htm"), "2");
    writeBytes(p("3.txt"), "3");
    // The folder "out" does not exist beforehand; the move creates it and leaves the .txt file
    // alone.
    EXPECT_TRUE(MoveFiles(p("*.htm"), p("out")));
    EXPECT_EQ(readBytes(p("out/1.htm")), "1");
    EXPECT_EQ(readBytes(p("out/2.htm")), "2");
    EXPECT_FALSE(QFile::exists(p("1.htm")));
    EXPECT_TRUE(QFile::exists(p("3.txt")));
    CopyOrMoveFilesByMask(root, p("out"), "*.txt", "Move"); // not exactly "move": copies
    EXPECT_TRUE(QFile::exists(p("3.txt")));
    EXPECT_TRUE(QFile::exists(p("out/3.txt")));
}

TEST_F(FileTree, CopyFolderTreeReplacesTarget)
{
    QDir(root).mkpath("src/inner/deep");
    writeBytes(p("src/a.txt"), "a");
    writeBytes(p("src/inner/deep/b.txt"), "b");
    QDir(root).mkpath("dst");
    writeBytes(p("dst/stale.txt"), "stale");
    // Code 4 copies the whole tree with its nested levels and first clears the target, so
    // stale.txt disappears.
    EXPECT_EQ(FileOperation(4, p("src"), p("dst")), "");
    EXPECT_EQ(readBytes(p("dst/a.txt")), "a");
    EXPECT_EQ(readBytes(p("dst/inner/deep/b.txt")), "b");
    EXPECT_FALSE(QFile::exists(p("dst/stale.txt")));
    // A target inside the source is refused instead of copying without end.
    EXPECT_FALSE(CopyFolderTree(p("src"), p("src/inner/copy")));
    EXPECT_FALSE(QFile::exists(p("src/inner/copy")));
}

TEST_F(FileTree, DeleteFolderTreeRemovesEverything)
{
    QDir(root).mkpath("t/x/y");
    writeBytes(p("t/x/y/f"), "f");
    writeBytes(p("t/.hidden"), "h");
    QFile::setPermissions(p("t/x/y/f"), QFile::ReadOwner);
    // Read-only and dot files inside do not stop the removal.
    EXPECT_TRUE(DeleteFolderTree(p("t/")));
    EXPECT_FALSE(QFile::exists(p("t")));
    // An empty path and the filesystem root are refused.
    EXPECT_FALSE(DeleteFolderTree(""));
    EXPECT_FALSE(DeleteFolderTree("/"));
}

TEST_F(FileTree, WholeFileRoundTripIsByteExact)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    writeBytes(p("bytes.bin"), all);
    // Each byte maps to one character, so 256 bytes give 256 characters, and writing them back
    // reproduces the bytes exactly.
    const QString text = ReadWholeFile(p("bytes.bin"));
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(WriteWholeFile(p("copy.bin"), text));
    EXPECT_EQ(readBytes(p("copy.bin")), all);
    EXPECT_EQ(ReadWholeFile(p("missing")), "");
    // ReadFileHead returns only the first n characters.
    EXPECT_EQ(ReadFileHead(p("bytes.bin"), 3).size(), 3);
}

// A write that runs out of room (here: a file-size limit, which also binds
// root) keeps the old file whole and reports the failure.
TEST_F(FileTree, WriteBeyondTheFileSizeLimitKeepsTheOldFile)
{
    writeBytes(p("book.txt"), "precious");
    bool written = true, bytesWritten = true;
    {
        // The limit is 8 bytes, exactly the size of the old contents, so both longer replacements
        // fail part way.
        const FileSizeLimit fullDisk(8);
        written = WriteWholeFile(p("book.txt"), "a much longer replacement");
        bytesWritten = WriteFileBytes(p("book.txt"), "a much longer replacement");
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(bytesWritten);
    EXPECT_EQ(readBytes(p("book.txt")), "precious");
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList({"book.txt"})); // no temporary file left
}

TEST_F(FileTree, ByteFilesAndUtf16Mark)
{
    QByteArray bytes;
    // A missing file and an empty file both count as failure, so true means at least one byte was
    // read.
    EXPECT_FALSE(ReadFileBytes(p("none"), bytes));
    writeBytes(p("empty"), "");
    EXPECT_FALSE(ReadFileBytes(p("empty"), bytes));
    // Empty data still produces a file holding the two-byte UTF-16 little-endian mark.
    EXPECT_TRUE(WriteUtf16File(p("u16"), QByteArray()));
    EXPECT_EQ(readBytes(p("u16")), QByteArray("\xFF\xFE", 2));
    EXPECT_TRUE(ReadFileBytes(p("u16"), bytes));
    EXPECT_EQ(bytes.size(), 2);
}

TEST_F(FileTree, FindFilesByMaskListsVisibleFiles)
{
    writeBytes(p("a.fb2"), "");
    writeBytes(p("b.fb2"), "");
    writeBytes(p(".h.fb2"), "");
    QDir(root).mkdir("dir.fb2");
    // Neither the dot file nor the folder named like a book is listed.
    EXPECT_EQ(FindFilesByMask(p("*.fb2")), QStringList({p("a.fb2"), p("b.fb2")}));
    EXPECT_TRUE(FindFilesByMask(p("*.zip")).isEmpty());
}

// A FIFO, a socket and a device are not files: masks pass over them, and a copy
// of one is refused at once instead of waiting for a writer that never comes.
TEST_F(FileTree, MasksMatchOnlyRegularFiles)
{
    writeBytes(p("a.txt"), "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(p("pipe.txt")).constData(), 0600), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(p("socket.txt"));
    // The name must leave room for a terminating zero, which the zero-initialised sockaddr_un
    // already supplies.
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    // The link puts a device node under a .txt name.
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(p("device.txt")).constData()), 0);

    EXPECT_EQ(FindFilesByMask(p("*.txt")), QStringList({p("a.txt")}));
    // Copying by mask still succeeds, having copied only a.txt.
    EXPECT_TRUE(CopyFiles(p("*.txt"), p("copied")));
    CopyOrMoveFilesByMask(root, p("byMask"), "*.*", "copy");
    for (const char *folder : {"copied", "byMask"})
        EXPECT_EQ(QDir(p(folder)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({"a.txt"}))
            << folder;
    // A FIFO named directly is refused rather than opened, which would block.
    EXPECT_FALSE(CopyFiles(p("pipe.txt"), p("pipe copy.txt")));
    EXPECT_FALSE(QFile::exists(p("pipe copy.txt")));
    // The result is true because a.txt matched and was deleted; the special files are skipped.
    EXPECT_TRUE(DeleteFiles(p("*.txt")));
    EXPECT_EQ(QDir(root).entryList({"*.txt"}, QDir::AllEntries | QDir::System), // left alone
              QStringList({"device.txt", "pipe.txt", "socket.txt"}));
    ::close(socketFd);
}

TEST(FileOperationHelpers, SmallPathHelpers)
{
    // An empty path becomes the root slash.
    EXPECT_EQ(AddTrailingBackslash(""), "/");
    EXPECT_EQ(AddTrailingBackslash("/a/"), "/a/");
    EXPECT_EQ(AddTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(TrimAtNul(QString("ab") + QChar(0) + "cd"), "ab");
    QString drive = "q";
    // GetDriveTypeText also rewrites its argument into drive form, adding ":/" to a bare letter.
    GetDriveTypeText(drive);
    EXPECT_EQ(drive, "q:/");
    QString root = "/";
    EXPECT_NE(GetDriveTypeText(root), "Drive Doesn't Exist");
}

TEST(FileOperationHelpers, WindowsFoldersFallBackToTheHomeFolder)
{
    const struct
    {
        const char *folder;
        bool windows;
    } cases[] = {
        {"c:\\", true},
        {"c:\\Leafwright Library", true},
        {"D:/books", true},
        {" c:", true},
        {"/home/ann/books", false},
        {"books/c:", false},
        {"library", false},
        {"", false},
        {"\xC3\xA9:\\", false}, // no drive letter outside A to Z
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        // A drive letter is an ASCII letter and a colon, possibly after leading spaces.
        // FolderOrHome swaps such folders for the home folder and returns others unchanged.
        EXPECT_EQ(HoldsDriveLetter(folder), c.windows) << c.folder;
        EXPECT_EQ(FolderOrHome(folder), c.windows ? QDir::homePath() : folder) << c.folder;
    }
}
