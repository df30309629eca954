/*
 * Tests the rule-file format against hand-built bytes and against data files under LW_TEST_DATA.
 * It covers the exact bytes of a small table, field-by-field reading, round trips through
 * WriteRuleFile, cut and patched files, the header read of the current file, the save-as name and
 * the older text table. Files the tests write go into a QTemporaryDir held by each test.
 */
#include "quillery/cleaner/RuleFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString Data = QStringLiteral(LW_TEST_DATA);

// An empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RuleFileTest : public ::testing::Test
{
protected:
    // Writes `bytes` under `name` in the temporary folder and returns the path; a later call with
    // the same name replaces the file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(RuleFileTest, RowOfOneLetterAndEmptyReplacement)
{
    RuleTable table;
    table.rows = {{"A", "", false, false, true}};
    // Count 1, the default scope 4 and the constant 1. Then "A" as length 1 (two bytes minus one)
    // and its one UTF-16 unit, the empty replacement as -1, and the flags 0, 0, 1.
    const QByteArray expected = QByteArray::fromHex("01000000" "0400" "0100" "01000000" "4100" "FFFFFFFF" "0000" "0000" "0100");
    EXPECT_EQ(RuleFileBytes(table).toHex(), expected.toHex());
}

TEST_F(RuleFileTest, ReadsFilesWrittenFieldByField)
{
    RuleTable table;
    ASSERT_EQ(ReadRuleFile(Data + "/mixed.bcf", table), RuleFileRead::Read);
    EXPECT_EQ(table.scope, 4);
    const QList<CleanerRow> expected = {
        {QString::fromUtf8("Глава"), "<b>\"Chapter\"</b> & co", true, false, true},
        {"", "", false, false, false},
        {"(\\w+)-(\\w+)", "$2-$1", false, true, true},
        {"x", "y", false, false, false}, // flags other than 1 are cleared
    };
    // mixed.bcf holds flags that are not plain 0 or 1, so it cannot come back byte for byte;
    // three.bcf is used for the byte comparison below.
    EXPECT_EQ(table.rows, expected);
    // The comment page comes back as raw bytes, not decoded.
    EXPECT_EQ(table.comment, QByteArray("<HTML><BODY>\xe7\xe0\xec\xe5\xf2\xea\xe0</BODY></HTML>"));

    // Written back, the file reads the same, and a file of rows with clean flags is copied byte for byte.
    RuleTable again;
    ASSERT_TRUE(WriteRuleFile(dir.filePath("mixed.bcf"), table));
    ASSERT_EQ(ReadRuleFile(dir.filePath("mixed.bcf"), again), RuleFileRead::Read);
    EXPECT_EQ(again.rows, table.rows);
    EXPECT_EQ(again.comment, table.comment);
    ASSERT_EQ(ReadRuleFile(Data + "/three.bcf", table), RuleFileRead::Read);
    ASSERT_TRUE(WriteRuleFile(dir.filePath("three.bcf"), table));
    EXPECT_EQ(fileBytes(dir.filePath("three.bcf")), fileBytes(Data + "/three.bcf"));
}

TEST_F(RuleFileTest, EveryScopeAndFlagSurvivesTheRoundTrip)
{
    // Five scopes times eight flag combinations; flags 0, 3 and 6 give an empty replacement, so
    // empty texts are covered in every scope too.
    for (qint16 scope = 0; scope <= 4; ++scope) {
        RuleTable table;
        table.scope = scope;
        for (int flags = 0; flags < 8; ++flags)
            table.rows.append({QString::fromUtf8("«Я»&<") + QString::number(flags), flags % 3 ? "\"q\"" : "",
                               bool(flags & 1), bool(flags & 2), bool(flags & 4)});
        const QString path = dir.filePath("round.bcf");
        ASSERT_TRUE(WriteRuleFile(path, table));
        RuleTable back;
        ASSERT_EQ(ReadRuleFile(path, back), RuleFileRead::Read);
        EXPECT_EQ(back.scope, scope);
        EXPECT_EQ(back.rows, table.rows);
        // A table without a comment writes nothing after the rows and reads back an empty comment.
        EXPECT_TRUE(back.comment.isEmpty());
    }
}

TEST_F(RuleFileTest, EmptyTableAndMissingFile)
{
    RuleTable table;
    EXPECT_EQ(ReadRuleFile(Data + "/empty.bcf", table), RuleFileRead::Read);
    EXPECT_TRUE(table.rows.isEmpty());
    // empty.bcf holds a count below 1, so the read stops after the scope (3 here) with no rows.
    EXPECT_EQ(table.scope, 3);
    EXPECT_EQ(ReadRuleFile(dir.filePath("none.bcf"), table), RuleFileRead::Missing);
}

TEST_F(RuleFileTest, DamagedFilesAreRefusedWithoutCrashing)
{
    const QByteArray whole = fileBytes(Data + "/three.bcf");
    // The first "<P>" marks where the comment page starts, and so where the rows end.
    const qsizetype rowsEnd = whole.indexOf("<P>");
    ASSERT_GT(rowsEnd, 0);
    // Every cut inside the header or the rows must be refused and leave no rows; any cut inside
    // the comment still reads.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        RuleTable table;
        const RuleFileRead read = ReadRuleFile(write("cut.bcf", whole.left(cut)), table);
        if (cut < rowsEnd) {
            EXPECT_EQ(read, RuleFileRead::Damaged) << cut;
            EXPECT_TRUE(table.rows.isEmpty()) << cut;
        } else {
            EXPECT_EQ(read, RuleFileRead::Read) << cut; // only the comment is shorter
        }
    }
    // Overwrites four bytes at an offset: 0 is the row count, 8 the first row's find-text length.
    const auto patched = [&](qsizetype at, qint32 value) {
        QByteArray bytes = whole;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    // Each is refused: a count far beyond the bytes, lengths whose byte count overruns the file or
    // is odd (0x7FFFFFFE + 1), and a length of 2, meaning three bytes.
    for (const QByteArray &bytes : {patched(0, 0x7FFFFFFF), patched(8, 0x7FFFFFFF), patched(8, 0x7FFFFFFE),
                                    patched(8, 2) /* three bytes: half a character */}) {
        RuleTable table;
        EXPECT_EQ(ReadRuleFile(write("odd.bcf", bytes), table), RuleFileRead::Damaged);
    }
}

TEST_F(RuleFileTest, HeaderOfTheCurrentFile)
{
    // ReadCleanerFileHeader reads the global CleanerRuleFile, so the test points it at three.bcf
    // and then at a file that does not exist.
    ScopedChange file(CleanerRuleFile, Data + "/three.bcf");
    qint32 rows = 0;
    qint16 scope = 0;
    EXPECT_TRUE(ReadCleanerFileHeader(&rows, &scope));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(scope, 4);
    CleanerRuleFile = dir.filePath("gone.bcf");
    EXPECT_FALSE(ReadCleanerFileHeader(&rows, &scope));
}

TEST(RuleFilePathForSaveAs, OnlyTheFileNameLosesItsExtension)
{
    // A dot in a folder name, a name already ending in ".bcf" and the leading dot of a hidden name
    // each leave the name whole before ".bcf".
    const struct
    {
        const char *chosen;
        const char *path;
    } cases[] = {{"/b/rules.txt", "/b/rules.bcf"}, {"/b/rules", "/b/rules.bcf"}, {"/b/my.rules.bcf", "/b/my.rules.bcf"},
                 {"/b/my.folder/rules", "/b/my.folder/rules.bcf"}, {"/b/.hidden", "/b/.hidden.bcf"}};
    for (const auto &c : cases)
        EXPECT_EQ(RuleFilePathForSaveAs(c.chosen), c.path) << c.chosen;
}

TEST_F(RuleFileTest, OlderTextTables)
{
    RuleTable table;
    // Scope 2 is accepted. The second row's empty replacement line stays empty, and its lower-case
    // "true" does not set match case.
    const QString lines = QString::fromUtf8("2\r\n2\r\nfoo\r\nbar\r\nTrue\r\nFalse\r\nTrue\r\nЯ\r\n\r\ntrue\r\nTrue\r\nTrue\r\n");
    ASSERT_TRUE(ReadOldCleanUpTable(write("good.dat", ByteTextToBytes(lines)), table));
    EXPECT_EQ(table.scope, 2);
    EXPECT_EQ(table.rows, (QList<CleanerRow>{{"foo", "bar", true, false, true}, {QString::fromUtf8("Я"), "", false, true, true}}));

    // Refused in turn: scope 5, a scope line with a leading blank, an empty file, a count of 0 and
    // a count that is not a number; each leaves the table without rows.
    for (const char *bad : {"5\r\n1\r\na\r\nb\r\nTrue\r\nTrue\r\nTrue\r\n", " 3\r\n1\r\na\r\nb\r\nTrue\r\nTrue\r\nTrue\r\n",
                            "", "3\r\n0\r\n", "3\r\nx\r\n"}) {
        EXPECT_FALSE(ReadOldCleanUpTable(write("bad.dat", bad), table)) << bad;
        EXPECT_TRUE(table.rows.isEmpty());
    }
}

} // namespace
