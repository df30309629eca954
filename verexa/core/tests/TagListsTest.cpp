/*
 * Tests the tag-list files and tag entries: how the in-line list and the tag list each read the
 * same bytes, that writing the default lists reproduces the files shipped in the program folder
 * byte for byte, how saving trims entries and drops the file for an empty list, and how typed or
 * listed tags are normalised and closed. The TagListFiles fixture gives each test one temporary
 * folder and one path inside it, which the cases overwrite or remove in turn.
 */
#include "verexa/core/TagLists.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// Reads a file whole. A file that cannot be opened gives the marker "(missing)", so an absent file
// shows as readable text in a failure message instead of as empty bytes.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct TagListFiles : ::testing::Test {
    QTemporaryDir folder;
    // The folder is declared before the path, so the folder already exists when the path is built
    // from it.
    QString path = folder.filePath(QStringLiteral("list.dat"));
    void write(const QByteArray &bytes)
    {
        QFile file(path);
        // ASSERT_TRUE inside this void helper returns from write only, so the test itself goes on
        // after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(TagListFiles, EachListReadsByItsOwnRule)
{
    const struct {
        const char *name;
        QByteArray bytes; // null: no file
        QStringList inLine, tagList;
    } cases[] = {
        {"no file", QByteArray(), {}, {}},
        {"<p> alone is too short", "<p>", {}, {}},
        {"<p> with its line end", "<p>\r\n", {"<p>"}, {"<p>"}},
        {"two tags on a line", "<a> <b>\r\n<i>\r\n", {"<a>", "<b>", "<i>"}, {"<a> <b>", "<i>"}},
        {"a leading blank and an empty line", " <a :href=\"#\">\r\n\r\n  \r\n<p>\r\n", {"<a", ":href=\"#\">", "<p>"},
         {"<a :href=\"#\">", "<p>"}},
        {"a bare LF does not end an entry of the tag list", "<p>\n<q>\r\n", {"<p>\n<q>"}, {"<p>\n<q>"}},
    };
    for (const auto &c : cases) {
        // Removing first means a case with null bytes really sees no file, and no case reads the
        // bytes an earlier case wrote.
        QFile::remove(path);
        if (!c.bytes.isNull())
            write(c.bytes);
        // The in-line reader always puts an empty string before its entries, even when there is no
        // file. It splits on blanks as well as on CR LF, while the list reader splits only on CR
        // LF. For example, "<a> <b>\r\n<i>\r\n" gives "", "<a>", "<b>", "<i>" here and "<a> <b>",
        // "<i>" below.
        EXPECT_EQ(ReadInLineTagsFile(path), QStringList{QString()} + c.inLine) << c.name;
        EXPECT_EQ(LoadListFile(path), c.tagList) << c.name;
    }
}

TEST_F(TagListFiles, ShippedFilesHoldTheDefaultsByteForByte)
{
    const struct {
        const QStringList &defaults;
        const char *file;
        int count;
    } lists[] = {{DefaultInLineTags(), "InLineTags.dat", 14}, {DefaultFbTags(), "FbTagsList.dat", 16}};
    for (const auto &list : lists) {
        // Each default list is written to the temporary path and compared with the shipped file of
        // the same name. The shipped file must end with CR LF like every entry written.
        ASSERT_TRUE(WriteListFile(list.defaults, path));
        EXPECT_EQ(list.defaults.size(), list.count);
        EXPECT_EQ(bytesOf(path), bytesOf(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/") + list.file))
            << list.file;
        EXPECT_TRUE(bytesOf(path).endsWith("\r\n"));
    }
    // Spot checks pin the order of the defaults: the first in-line tag, and the tenth tag-list
    // entry with its attributes.
    EXPECT_EQ(DefaultInLineTags().first(), QStringLiteral("</a>"));
    EXPECT_EQ(DefaultFbTags().at(9), QStringLiteral("<a :href=\"#\" type=\"\">"));
}

TEST_F(TagListFiles, DoneTrimsEntriesAndAnEmptyListLeavesNoFile)
{
    // SaveListToFile returns the trimmed entries with blank ones dropped, and writes exactly
    // those, each ended by CR LF.
    EXPECT_EQ(SaveListToFile({QStringLiteral(" <p>"), QStringLiteral("  "), QStringLiteral("<a :href=\"#\"> ")}, path),
              (QStringList{QStringLiteral("<p>"), QStringLiteral("<a :href=\"#\">")}));
    EXPECT_EQ(bytesOf(path), QByteArray("<p>\r\n<a :href=\"#\">\r\n"));
    // A list of blanks only comes back empty and also removes the file written just before.
    EXPECT_TRUE(SaveListToFile({QStringLiteral(" ")}, path).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // A list that cannot be written says so.
    EXPECT_FALSE(WriteListFile({QStringLiteral("<q>")}, folder.filePath(QStringLiteral("no/such/folder/list.dat"))));
}

TEST(TagListEntries, TypedInLineTagsAreNormalised)
{
    const struct {
        const char *typed, *tag;
    } cases[] = {
        {"/Strong", "</strong>"}, {"a href", "<ahref>"}, {" <Sub> ", "<sub>"}, {"< >", ""}, {"", ""},
    };
    // A typed tag is lower-cased, loses its blanks and gains its brackets, and a leading "/" makes
    // it a closing tag. Thus "a href" becomes "<ahref>", and "< >" or "" gives an empty tag.
    for (const auto &c : cases)
        EXPECT_EQ(InLineTagFromTyped(QString::fromUtf8(c.typed)), QString::fromUtf8(c.tag)) << c.typed;
}

TEST(TagListEntries, ListTagsAreNormalisedAndClosedByTheirName)
{
    const struct {
        const char *entry, *tag, *closing;
    } cases[] = {
        {"<p>", "<p>", "p"},
        {"<a :href=\"#\">", "<a :href=\"#\">", "a"},
        {"<a  :href=\"#\"   type=\"\" >", "<a :href=\"#\" type=\"\">", "a"},
        {"< section id=\"\">", "<section id=\"\">", "section"},
        {"<empty-line/>", "<empty-line/>", ""},
        {"<image :href=\"#\" />", "<image :href=\"#\"/>", ""},
        {"</p>", "</p>", ""},
        {"  poem  ", "poem", "poem"},
    };
    // Normalising collapses runs of blanks and drops the blanks after "<" and before ">" or "/>".
    // ClosingTagName gives the element name of an opening tag, and an empty name for a
    // self-closing or closing tag. A bare word such as "poem" is its own name.
    for (const auto &c : cases) {
        const QString tag = NormaliseListTag(QString::fromUtf8(c.entry));
        EXPECT_EQ(tag, QString::fromUtf8(c.tag)) << c.entry;
        EXPECT_EQ(ClosingTagName(tag), QString::fromUtf8(c.closing)) << c.entry;
    }
}
