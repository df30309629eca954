#include "shelfrove/browser/LinkListFiles.h"
#include "platform/testing/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LinkListFilesTest : public ::testing::Test
{
protected:
    QString Path() const { return folder.filePath(QStringLiteral("list.dat")); }
    QTemporaryDir folder;
};

TEST_F(LinkListFilesTest, LoadRulesForBothLists)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        LinkListKind kind;
        QStringList names, urls;
    } cases[] = {
        {"empty file", "", LinkListKind::Libraries, {""}, {""}},
        {"line feeds only", "Lib\nhttp://a/\n", LinkListKind::Libraries, {""}, {""}},
        {"both line ends, no last end", "A\r\nhttp://a/\rB\r\n  http://b/  ", LinkListKind::Libraries,
         {"A", "B"}, {"http://a/", "http://b/"}},
        {"empty library name loses its URL", "\r\nhttp://a/\r\n", LinkListKind::Libraries, {""}, {""}},
        {"spaces around a library name stay", "  Lib  \r\nhttp://a/\r\n", LinkListKind::Libraries, {"  Lib  "},
         {"http://a/"}},
        {"spaces around a search name go", "  Find  \r\nhttp://a/\r\n", LinkListKind::SearchEngines, {"Find"},
         {"http://a/"}},
        {"a one-character search name is dropped", " x \r\nhttp://x/\r\nYa\r\nhttp://y/\r\n",
         LinkListKind::SearchEngines, {"Ya"}, {"http://y/"}},
        {"a trailing empty line is an unpaired name", "A\r\nhttp://a/\r\n\r\n", LinkListKind::Libraries, {"A"},
         {"http://a/"}},
        {"an unpaired name is dropped", "A\r\nhttp://a/\r\nB", LinkListKind::Libraries, {"A"}, {"http://a/"}},
        {"system code page", "\xCA\xED\xE8\xE3\xE8\r\nhttp://k/\r\n", LinkListKind::Libraries,
         {QStringLiteral("Книги")}, {"http://k/"}},
    };
    for (const auto &c : cases) {
        writeBytes(Path(), c.bytes);
        const LinkList list = LoadListFile(Path(), c.kind);
        EXPECT_EQ(list.LinkNames, c.names) << c.name;
        EXPECT_EQ(list.LinkUrls, c.urls) << c.name;
    }
}

TEST_F(LinkListFilesTest, AMissingFileLoadsAsOneEmptyEntry)
{
    const LinkList list = LoadListFile(Path(), LinkListKind::SearchEngines);
    EXPECT_EQ(list.LinkNames, QStringList {QString()});
    EXPECT_EQ(list.LinkUrls, QStringList {QString()});
}

TEST_F(LinkListFilesTest, SaveWritesCarriageReturnLineFeedAndTrimsAsTheListWants)
{
    ASSERT_TRUE(SaveListFile(Path(), {" Lib ", ""}, {" http://a/ ", ""}, LinkListKind::Libraries));
    EXPECT_EQ(readBytes(Path()), QByteArray(" Lib \r\nhttp://a/\r\n\r\n\r\n"));
    ASSERT_TRUE(SaveListFile(Path(), {" Find ", QStringLiteral("Поиск")}, {"http://f/", "http://p/"},
                             LinkListKind::SearchEngines));
    EXPECT_EQ(readBytes(Path()), QByteArray("Find\r\nhttp://f/\r\n\xCF\xEE\xE8\xF1\xEA\r\nhttp://p/\r\n"));
    ASSERT_TRUE(SaveListFile(Path(), {}, {}, LinkListKind::Libraries));
    EXPECT_EQ(readBytes(Path()), QByteArray());
}

TEST_F(LinkListFilesTest, AFailedSaveKeepsTheOldFile)
{
    writeBytes(Path(), "A\r\nhttp://a/\r\n");
    {
        ReadOnlyFolder readOnly(folder.path());
        EXPECT_FALSE(SaveListFile(Path(), {"B"}, {"http://b/"}, LinkListKind::Libraries));
    }
    EXPECT_EQ(readBytes(Path()), QByteArray("A\r\nhttp://a/\r\n"));
}

} // namespace
