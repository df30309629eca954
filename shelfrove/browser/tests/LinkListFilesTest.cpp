/*
 * Tests of LoadListFile and SaveListFile, which read and write the library and search-engine lists
 * as alternating name and address lines. Loading is checked over LF, CR, CR LF, LF CR and mixed
 * line ends, trimming rules by list kind, trailing names, text encodings and bad bytes. Each
 * LinkList carries LinkNames, LinkUrls and the damaged, unpairedName and unreadable flags, and
 * ReadWhole is true only when the file was read with none of them set. Saving is checked for CR LF
 * endings, the system code page, and keeping the old file when a write fails.
 */
#include "shelfrove/browser/LinkListFiles.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LinkListFilesTest : public ::testing::Test
{
protected:
    // Every case writes over this one file in the test's own folder.
    QString Path() const { return folder.filePath(QStringLiteral("list.dat")); }
    QTemporaryDir folder;
};

TEST_F(LinkListFilesTest, LoadRulesForBothLists)
{
    // These cases show the reading rules. An empty file gives one empty name and address. "\n\r"
    // is one line end, while "\r\r" or "\n\n" makes an empty line. Library names keep their
    // spaces, but search names are trimmed, and a search name of one character after trimming is
    // dropped with its address. An empty library name loses its address, and addresses are
    // trimmed. A trailing empty line is dropped and the file still reads whole, but a trailing
    // non-empty name is dropped and the file does not.
    const struct
    {
        const char *name;
        QByteArray bytes;
        LinkListKind kind;
        QStringList names, urls;
    } cases[] = {
        {"empty file", "", LinkListKind::Libraries, {""}, {""}},
        {"line feeds, as this system's editors write", "Lib\nhttp://a/\nSecond\nhttp://b/\n",
         LinkListKind::Libraries, {"Lib", "Second"}, {"http://a/", "http://b/"}},
        {"line feeds, search engines", "Find\nhttp://f/\n", LinkListKind::SearchEngines, {"Find"}, {"http://f/"}},
        {"carriage returns alone", "A\rhttp://a/\rB\rhttp://b/", LinkListKind::Libraries, {"A", "B"},
         {"http://a/", "http://b/"}},
        {"all three line ends, no last end", "A\r\nhttp://a/\rB\n  http://b/  ", LinkListKind::Libraries,
         {"A", "B"}, {"http://a/", "http://b/"}},
        {"line feed and carriage return, as some tools write", "Lib\n\rhttp://a/\n\rSecond\n\rhttp://b/\n\r",
         LinkListKind::Libraries, {"Lib", "Second"}, {"http://a/", "http://b/"}},
        {"line feed and carriage return, search engines", "Find\n\rhttp://f/\n\rMore\n\rhttp://m/",
         LinkListKind::SearchEngines, {"Find", "More"}, {"http://f/", "http://m/"}},
        {"an empty name line between line feeds and carriage returns", "\n\rhttp://a/\n\rB\n\rhttp://b/\n\r",
         LinkListKind::Libraries, {"", "B"}, {"", "http://b/"}},
        {"every line end in one file", "A\r\nhttp://a/\n\rB\nhttp://b/\rC\n\rhttp://c/\r\nD\rhttp://d/\n",
         LinkListKind::Libraries, {"A", "B", "C", "D"}, {"http://a/", "http://b/", "http://c/", "http://d/"}},
        {"a line end doubled is an empty line", "A\r\rB\n\n", LinkListKind::Libraries, {"A", "B"}, {"", ""}},
        {"a trailing empty line after line feeds and carriage returns", "A\n\rhttp://a/\n\r\n\r",
         LinkListKind::Libraries, {"A"}, {"http://a/"}},
        {"an empty name line between line feeds", "\nhttp://a/\nB\nhttp://b/\n", LinkListKind::Libraries, {"", "B"},
         {"", "http://b/"}},
        {"empty library name loses its URL", "\r\nhttp://a/\r\n", LinkListKind::Libraries, {""}, {""}},
        {"spaces around a library name stay", "  Lib  \r\nhttp://a/\r\n", LinkListKind::Libraries, {"  Lib  "},
         {"http://a/"}},
        {"spaces around a search name go", "  Find  \r\nhttp://a/\r\n", LinkListKind::SearchEngines, {"Find"},
         {"http://a/"}},
        {"a one-character search name is dropped", " x \r\nhttp://x/\r\nYa\r\nhttp://y/\r\n",
         LinkListKind::SearchEngines, {"Ya"}, {"http://y/"}},
        {"a trailing empty line is an unpaired name", "A\r\nhttp://a/\r\n\r\n", LinkListKind::Libraries, {"A"},
         {"http://a/"}},
        {"a trailing empty line after line feeds", "A\nhttp://a/\n\n", LinkListKind::Libraries, {"A"}, {"http://a/"}},
        {"an unpaired name is dropped", "A\r\nhttp://a/\r\nB", LinkListKind::Libraries, {"A"}, {"http://a/"}},
        {"system code page", "\xCA\xED\xE8\xE3\xE8\r\nhttp://k/\r\n", LinkListKind::Libraries,
         {QStringLiteral("Книги")}, {"http://k/"}},
    };
    for (const auto &c : cases) {
        writeBytes(Path(), c.bytes);
        const LinkList list = LoadListFile(Path(), c.kind);
        EXPECT_EQ(list.LinkNames, c.names) << c.name;
        EXPECT_EQ(list.LinkUrls, c.urls) << c.name;
        // Only the case whose name starts with "an unpaired name" fails to read whole.
        EXPECT_EQ(list.ReadWhole(), !QByteArray(c.name).startsWith("an unpaired name")) << c.name;
    }
}

// What of a file the list does not hold: the window asks before writing over such a file.
TEST_F(LinkListFilesTest, AFileTheListDoesNotHoldWholeSaysWhatIsMissing)
{
    // After a UTF-8 mark, a byte that is not UTF-8 becomes U+FFFD and sets damaged. Overlong UTF-8
    // sequences likewise become U+FFFD and set damaged. A name without its address sets
    // unpairedName. None of these counts as unreadable.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool damaged, unpairedName;
        QStringList names;
    } cases[] = {
        {"a byte that is no UTF-8 behind the mark", "\xEF\xBB\xBF" "Caf\xE9\r\nhttp://c/\r\n", true, false,
         {QStringLiteral("Caf\uFFFD")}},
        // A hand's UTF-8 with one overlong "/" reads as UTF-8, not as the system code page.
        {"UTF-8 with an overlong sequence", "\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8 \xC0\xAF\nhttp://k/\n", true,
         false, {QStringLiteral("Книги \uFFFD\uFFFD")}},
        {"a name without its address", "A\nhttp://a/\nB\n", false, true, {"A"}},
        {"a name without its address, no last end", "A\r\nhttp://a/\r\nB", false, true, {"A"}},
        {"whole", "A\nhttp://a/\n\n", false, false, {"A"}},
    };
    for (const auto &c : cases) {
        writeBytes(Path(), c.bytes);
        const LinkList list = LoadListFile(Path(), LinkListKind::Libraries);
        EXPECT_EQ(list.LinkNames, c.names) << c.name;
        EXPECT_EQ(list.damaged, c.damaged) << c.name;
        EXPECT_EQ(list.unpairedName, c.unpairedName) << c.name;
        EXPECT_FALSE(list.unreadable) << c.name;
        EXPECT_EQ(list.ReadWhole(), !c.damaged && !c.unpairedName) << c.name;
    }
    // There, but no file to read.
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("folder.dat"))));
    const LinkList folderList = LoadListFile(folder.filePath(QStringLiteral("folder.dat")), LinkListKind::Libraries);
    EXPECT_TRUE(folderList.unreadable);
    EXPECT_FALSE(folderList.ReadWhole());
}

TEST_F(LinkListFilesTest, AMissingFileLoadsAsOneEmptyEntry)
{
    // A missing file gives the same single empty entry as an empty file.
    const LinkList list = LoadListFile(Path(), LinkListKind::SearchEngines);
    EXPECT_EQ(list.LinkNames, QStringList {QString()});
    EXPECT_EQ(list.LinkUrls, QStringList {QString()});
    EXPECT_TRUE(list.ReadWhole()); // nothing there to lose
}

TEST_F(LinkListFilesTest, SaveWritesCarriageReturnLineFeedAndTrimsAsTheListWants)
{
    // When saving libraries, names keep their spaces but addresses are trimmed, and an empty entry
    // still writes two empty CR LF lines. Search names are trimmed, and the non-ASCII name is
    // written in the system code page. An empty list writes an empty file.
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
    // The old contents are written first so that the failed save can be shown to leave them
    // intact.
    writeBytes(Path(), "A\r\nhttp://a/\r\n");
    {
        ReadOnlyFolder readOnly(folder.path());
        EXPECT_FALSE(SaveListFile(Path(), {"B"}, {"http://b/"}, LinkListKind::Libraries));
    }
    EXPECT_EQ(readBytes(Path()), QByteArray("A\r\nhttp://a/\r\n"));
}

} // namespace
