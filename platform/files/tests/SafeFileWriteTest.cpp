#include "platform/files/SafeFileWrite.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class SafeFileWriteTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString p(const QString &name) const { return tmp.filePath(name); }
    // Every entry of the folder, hidden ones included: a temporary file left behind shows here.
    QStringList entries(const QString &folder = {}) const
    {
        return QDir(folder.isEmpty() ? tmp.path() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(SafeFileWriteTest, WritesAndReplacesWholeFiles)
{
    const struct
    {
        QByteArray old; // empty: no old file
        QByteArray bytes;
    } cases[] = {
        {"", "new file"},
        {"a longer old file than the new one", "short"},
        {"old", "a new file longer than the old one"},
        {"old", ""},
        {"", QByteArray(3 * 1024 * 1024 + 7, 'x')}, // more than one write
    };
    for (const auto &c : cases) {
        const QString target = p("book.html0");
        QFile::remove(target);
        if (!c.old.isEmpty())
            writeBytes(target, c.old);
        EXPECT_TRUE(WriteFileSafely(target, c.bytes)) << c.old.constData();
        EXPECT_EQ(readBytes(target), c.bytes);
        EXPECT_EQ(entries(), QStringList({"book.html0"}));

        // The same bytes given in pieces of 1 MB.
        QFile::remove(target);
        if (!c.old.isEmpty())
            writeBytes(target, c.old);
        qsizetype at = 0;
        const auto nextPiece = [&] {
            const QByteArray piece = c.bytes.mid(at, 1024 * 1024);
            at += piece.size();
            return piece;
        };
        EXPECT_TRUE(WriteFileSafelyInPieces(target, nextPiece)) << c.old.constData();
        EXPECT_EQ(readBytes(target), c.bytes);
        EXPECT_EQ(entries(), QStringList({"book.html0"}));
    }
}

TEST_F(SafeFileWriteTest, PermissionsAndLinksSurviveTheReplacement)
{
    const QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
    const auto ownerGroupOther = [](const QString &path) {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    writeBytes(p("settings.ini"), "old");
    QFile::setPermissions(p("settings.ini"), privateFile);
    ASSERT_TRUE(WriteFileSafely(p("settings.ini"), "new"));
    EXPECT_EQ(ownerGroupOther(p("settings.ini")), privateFile);

    ASSERT_TRUE(WriteFileSafely(p("fresh.ini"), "new", privateFile));
    EXPECT_EQ(ownerGroupOther(p("fresh.ini")), privateFile);

    // A link stays a link; the file it names takes the content.
    QDir().mkdir(p("real"));
    writeBytes(p("real/book.txt"), "old");
    ASSERT_TRUE(QFile::link(p("real/book.txt"), p("link.txt")));
    ASSERT_TRUE(WriteFileSafely(p("link.txt"), "through the link"));
    EXPECT_TRUE(QFileInfo(p("link.txt")).isSymLink());
    EXPECT_EQ(readBytes(p("real/book.txt")), "through the link");
    EXPECT_EQ(entries(p("real")), QStringList({"book.txt"}));
}

TEST_F(SafeFileWriteTest, CopiesOverTheTarget)
{
    writeBytes(p("source.fb2"), "the book");
    QFile::setPermissions(p("source.fb2"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeBytes(p("target.fb2"), "an older, longer copy of the book");
    ASSERT_TRUE(CopyFileSafely(p("source.fb2"), p("target.fb2")));
    EXPECT_EQ(readBytes(p("target.fb2")), "the book");
    EXPECT_TRUE(QFile::permissions(p("target.fb2")).testFlag(QFile::ExeOwner));

    // Nothing to copy: the target stays.
    QDir().mkdir(p("folder"));
    EXPECT_FALSE(CopyFileSafely(p("missing.fb2"), p("target.fb2")));
    EXPECT_FALSE(CopyFileSafely(p("folder"), p("target.fb2")));
    EXPECT_EQ(readBytes(p("target.fb2")), "the book");
    EXPECT_EQ(entries(), QStringList({"folder", "source.fb2", "target.fb2"}));
}

// A write that cannot be finished, whatever stops it, keeps the old file whole,
// reports the failure and leaves no temporary file.
TEST_F(SafeFileWriteTest, ForcedFailuresKeepTheOldFile)
{
    const QByteArray old = "the old book, whole";
    const QByteArray replacement(64 * 1024, 'n');
    const struct
    {
        const char *name;
        std::function<std::shared_ptr<void>(const QString &folder)> force;
    } causes[] = {
        {"full disk", [](const QString &) { return std::make_shared<FileSizeLimit>(1024); }},
        {"read-only folder", [](const QString &folder) { return std::make_shared<ReadOnlyFolder>(folder); }},
    };
    for (const auto &cause : causes) {
        SCOPED_TRACE(cause.name);
        const QString folder = p(cause.name);
        QDir().mkdir(folder);
        const QString target = folder + "/book.html0";
        writeBytes(target, old);
        writeBytes(folder + "/source.bin", replacement);
        bool written = true, copied = true;
        {
            const auto forced = cause.force(folder);
            written = WriteFileSafely(target, replacement);
            copied = CopyFileSafely(folder + "/source.bin", target);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(copied);
        EXPECT_EQ(readBytes(target), old);
        EXPECT_EQ(entries(folder), QStringList({"book.html0", "source.bin"}));
    }

    // A folder in the target's place cannot be replaced; an empty or missing place is no target.
    QDir().mkpath(p("taken/book.html0"));
    EXPECT_FALSE(WriteFileSafely(p("taken/book.html0"), replacement));
    EXPECT_EQ(entries(p("taken")), QStringList({"book.html0"}));
    EXPECT_FALSE(WriteFileSafely(p("no folder/book.html0"), replacement));
    EXPECT_FALSE(WriteFileSafely(QString(), replacement));
}

// A name as long as the folder takes (255 bytes; two a letter in Cyrillic,
// four a sign outside the first plane) leaves the temporary name no room to
// add to it: each is written new, replaced and copied over, and only the
// target is left.
TEST_F(SafeFileWriteTest, NamesAsLongAsTheFolderTakes)
{
    const QString names[] = {
        QString(248, u'a'),
        QString(251, u'b') + ".png",
        QString(125, QChar(0x0416)) + "a.png", // the temporary name's room ends inside a letter
        QString::fromUtf8("\xF0\x9F\x98\x80").repeated(62) + "abcdefg", // and inside a sign
    };
    int n = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString folder = p(QString::number(++n));
        QDir().mkdir(folder);
        const QString target = folder + '/' + name;
        ASSERT_TRUE(WriteFileSafely(target, "first"));
        ASSERT_TRUE(WriteFileSafely(target, "second"));
        EXPECT_EQ(readBytes(target), "second");
        writeBytes(p("source.png"), "copied");
        ASSERT_TRUE(CopyFileSafely(p("source.png"), target));
        EXPECT_EQ(readBytes(target), "copied");
        EXPECT_EQ(entries(folder), QStringList({name}));
    }
}
