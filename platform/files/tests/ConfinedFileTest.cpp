#include "platform/files/ConfinedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// Only a file that really lies in the folder is handed out: a sibling folder
// whose name starts like the folder's, "..", absolute paths and links that lead
// out are refused however they are spelt.
TEST(ConfinedFileTest, OnlyFilesInsideTheFolderAreFound)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString book = root + "/book";
    touch(book + "/a.png");
    touch(book + "/pics/b.png");
    touch(root + "/bookish/c.png");
    touch(root + "/secret.txt");
    ASSERT_TRUE(QFile::link(root + "/secret.txt", book + "/out.png"));
    ASSERT_TRUE(QFile::link(book + "/pics/b.png", book + "/in.png"));
    ASSERT_TRUE(QFile::link(root, book + "/up"));

    const struct
    {
        QString path;
        QString found; // "" when refused
    } cases[] = {
        {"a.png", book + "/a.png"},
        {"pics/b.png", book + "/pics/b.png"},
        {"pics/../a.png", book + "/a.png"},
        {book + "/pics/b.png", book + "/pics/b.png"},
        {"in.png", book + "/in.png"}, // a link that stays inside keeps its name
        {"../secret.txt", ""},
        {"../bookish/c.png", ""},
        {root + "/bookish/c.png", ""},
        {root + "/secret.txt", ""},
        {"out.png", ""},
        {"up/secret.txt", ""},
        {"pics", ""},
        {"missing.png", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileInsideFolder(book, c.path), c.found) << c.path.toStdString();
    EXPECT_EQ(FileInsideFolder(root + "/none", "a.png"), QString());
}
