/*
 * Tests the find-history helpers against their expected behaviour. AddToFindHistory keeps a
 * newest-first list capped at 40 entries. WriteHistoryFile and ReadHistoryFile store a list as a
 * UTF-16 file, and the test checks those bytes through the external iconv tool. HistorySaveAsPath
 * gives a chosen file name the extension of the list's kind.
 */
#include "quillery/find/FindHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies the QString's UTF-16 code units as raw bytes in the host's byte order, which is
// little-endian on the usual platforms; each character gives two bytes.
QByteArray Utf16Le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.constData()), text.size() * 2);
}

// ASSERT_TRUE in a void helper returns only from this helper, so a failed open is reported but the
// calling test goes on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FindHistory, AddKeepsNewestFirstWithoutDuplicatesOrBlanks)
{
    QStringList list;
    // Forty-one additions against a cap of 40: "1", the first added, is dropped from the end.
    for (int i = 1; i <= 41; ++i)
        AddToFindHistory(list, QString::number(i));
    ASSERT_EQ(list.size(), 40);
    EXPECT_EQ(list.first(), "41");
    EXPECT_EQ(list.last(), "2"); // the oldest went

    // Adding an entry already in the list moves it to the front instead of adding a copy, so the
    // size stays 40 and the order becomes 39, 41, 40.
    AddToFindHistory(list, "39");
    EXPECT_EQ(list.size(), 40);
    EXPECT_EQ(list.mid(0, 3), QStringList({"39", "41", "40"}));

    // An entry of spaces only is not added; the next line's " 39" differs from "39" and is added,
    // pushing the oldest entry out.
    AddToFindHistory(list, "   ");
    AddToFindHistory(list, " 39"); // blanks count: another entry
    EXPECT_EQ(list.first(), " 39");
    EXPECT_EQ(list.size(), 40);
}

TEST(FindHistory, FileIsUtf16WithCrAfterEachEntryAndEscapedBrackets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QLY_HisFind_Uni.hf");
    ASSERT_TRUE(WriteHistoryFile({"<b>", QString::fromUtf8("Жук &amp; x")}, path));

    // Decodes the file with the iconv program, which must be on the PATH; the expected output
    // shows each entry escaped and followed by a lone carriage return.
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-16LE", "-t", "UTF-8", path});
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(iconv.readAllStandardOutput(), QByteArray("&lt;b&gt;\r\xD0\x96\xD1\x83\xD0\xBA &amp; x\r"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().startsWith("\xFF\xFE")); // no byte-order mark

    // Read back as the list shows them: the tag as typed, the reference as its character.
    EXPECT_EQ(ReadHistoryFile(path), QStringList({"<b>", QString::fromUtf8("Жук & x")}));

    // Saving an empty list deletes the file instead of writing an empty one, and reading a missing
    // file yields an empty list.
    ASSERT_TRUE(WriteHistoryFile({}, path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ReadHistoryFile(path).isEmpty());

    // A list saved as a name as long as names get (255 bytes) replaces the one saved there before.
    const QString longest = dir.filePath(QString(125, QChar(0x0416)) + "ab.hf");
    // 125 characters of two UTF-8 bytes each give 250 bytes, plus 5 for "ab.hf", which makes 255.
    ASSERT_EQ(QFileInfo(longest).fileName().toUtf8().size(), 255);
    ASSERT_TRUE(WriteHistoryFile({"first"}, longest));
    ASSERT_TRUE(WriteHistoryFile({"second", "first"}, longest));
    EXPECT_EQ(ReadHistoryFile(longest), QStringList({"second", "first"}));
    // Hidden files are listed too, so a temporary file left beside the saved one would make this
    // fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(longest).fileName()}));
}

TEST(FindHistory, ForeignFilesKeepLineFeedsAndByteOrderMark)
{
    QTemporaryDir dir;
    const QString crlf = dir.filePath("crlf.hf");
    WriteBytes(crlf, Utf16Le("one\r\ntwo\r\n"));
    // Only the carriage return ends an entry: each line feed stays at the start of the next entry,
    // and the last one becomes an entry of its own.
    EXPECT_EQ(ReadHistoryFile(crlf), QStringList({"one", "\ntwo", "\n"}));

    const QString bom = dir.filePath("bom.hf");
    WriteBytes(bom, Utf16Le(QString(QChar(0xFEFF)) + "a\rb\r\r"));
    // The byte-order mark stays in the first entry as a character, and the empty entry between the
    // two final carriage returns is dropped.
    EXPECT_EQ(ReadHistoryFile(bom), QStringList({QString(QChar(0xFEFF)) + "a", "b"}));
}

TEST(FindHistory, SaveAsTakesTheListsExtensionOnTheFileNameOnly)
{
    const struct
    {
        QString chosen;
        HistoryKind kind;
        QString path;
    } cases[] = {
        {"/h/my.txt", HistoryKind::Find, "/h/my.hf"},
        {"/h/my.txt", HistoryKind::FindRegExp, "/h/my.rghf"},
        {"/h/my", HistoryKind::ReplaceRegExp, "/h/my.rghr"},
        {"/h/v1.2/my", HistoryKind::Replace, "/h/v1.2/my.hr"},
    };
    // The dot in the directory "v1.2" is left alone; only the file name's extension is replaced or
    // added.
    for (const auto &c : cases)
        EXPECT_EQ(HistorySaveAsPath(c.chosen, c.kind), c.path) << c.chosen.toStdString();
}

} // namespace
