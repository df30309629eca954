/*
 * Tests the clean-up rules file: a scope and a table of rows, stored as UTF-16LE fields, each
 * followed by CR. Writing is compared with bytes from an independent writer. Reading is checked
 * against hand-built files for flags, counts and missing fields. A wrong signature or a missing
 * file must leave the caller's table unchanged.
 */
#include "verexa/core/CleanUpFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// Encodes each field and a CR as UTF-16LE, low byte first, the layout the reader expects. For
// example, "a" becomes 61 00 0D 00.
QByteArray utf16Fields(const QStringList &fields)
{
    QByteArray bytes;
    for (const QString &field : fields)
        for (QChar c : field + u'\r')
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file closes when `file` goes out of scope, before the test reads it.
    file.write(bytes);
}

} // namespace

TEST(VerexaCleanUpFile, WritesTheFieldsAsUtf16WithACrAfterEach)
{
    // Written by an independent writer: fields + "\r", encoded as UTF-16LE.
    const QByteArray golden = QByteArray::fromHex(
        "56006500720065007800610043006c00650061006e0055007000460069006c00650039044e040d00770068006f006c006500"
        "200062006f006f006b000d0031000d0061000d0062000d0030000d0030000d0031000d00");
    EXPECT_EQ(CleanUpFileBytes({WholeBookScope, {{QStringLiteral("a"), QStringLiteral("b"), false, false, true}}}),
              golden);
    // An empty table holds just the signature, the scope and a row count of "0".
    EXPECT_EQ(CleanUpFileBytes({WholeBookScope, {}}),
              utf16Fields({CleanUpFileSignature(), WholeBookScope, QStringLiteral("0")}));
}

TEST(VerexaCleanUpFile, ARoundTripKeepsTextsAsTypedAndSavingReplacesALongerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.dat"));
    // A five-row table is written first, so the shorter save that follows must replace the file,
    // not just overwrite its start.
    const CleanUpTable longer{FromCursorUpScope, QList<CleanerRow>(5, {QStringLiteral("x"), QStringLiteral("y")})};
    ASSERT_TRUE(WriteCleanUpFile(path, longer));
    // The find text holds quotes, brackets and an ampersand. "uni(8212)" must come back as typed,
    // not expanded.
    const CleanUpTable table{SelectedFragmentScope,
                             {{QStringLiteral("\" < & </TEXTAREA>"), QStringLiteral("uni(8212)"), true, true, false},
                              {QString(), QString(), false, false, true}}};
    ASSERT_TRUE(WriteCleanUpFile(path, table));
    CleanUpTable read;
    ASSERT_EQ(ReadCleanUpFile(path, read), CleanUpFileRead::Read);
    EXPECT_EQ(read.scope, table.scope);
    EXPECT_EQ(read.rows, table.rows);
    // An empty path cannot be written.
    EXPECT_FALSE(WriteCleanUpFile(QString(), table));
}

TEST(VerexaCleanUpFile, ReadingTakesOnlyExactFlagsAndCountsItCanHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.dat"));
    const QString sig = CleanUpFileSignature();
    struct Case
    {
        const char *name;
        QStringList fields;
        QList<CleanerRow> rows;
    };
    // After the signature, scope and count, each row has five fields: find, replacement and three
    // flags. Only the exact text "1" sets a flag, so "Y" and " 1" read as unset. A count of 2 with
    // only one field present still reads two rows, and the missing fields read as empty and unset.
    // A count that is not a number, is negative, or is above 32767 gives no rows, yet the read
    // still reports success.
    const QList<Case> cases{
        {"flags Y and blank 1 are unset",
         {sig, WholeBookScope, QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Y"),
          QStringLiteral(" 1"), QStringLiteral("1")},
         {{QStringLiteral("a"), QStringLiteral("b"), false, false, true}}},
        {"missing fields read empty", {sig, WholeBookScope, QStringLiteral("2"), QStringLiteral("a")},
         {{QStringLiteral("a"), QString(), false, false, false}, {QString(), QString(), false, false, false}}},
        {"no number", {sig, WholeBookScope, QStringLiteral("x")}, {}},
        {"negative", {sig, WholeBookScope, QStringLiteral("-3")}, {}},
        {"more than can be held", {sig, WholeBookScope, QStringLiteral("32768")}, {}},
    };
    for (const Case &c : cases) {
        writeBytes(path, utf16Fields(c.fields));
        CleanUpTable table;
        EXPECT_EQ(ReadCleanUpFile(path, table), CleanUpFileRead::Read) << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }

    // 32767 is accepted and reads that many rows, even though the file holds no row fields.
    writeBytes(path, utf16Fields({sig, WholeBookScope, QStringLiteral("32767")}));
    CleanUpTable full;
    ASSERT_EQ(ReadCleanUpFile(path, full), CleanUpFileRead::Read);
    EXPECT_EQ(full.rows.size(), 32767);
}

TEST(VerexaCleanUpFile, AWrongSignatureOrAMissingFileLeavesTheTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.dat"));
    // Written under a code page whose characters for 233 and 254 differ.
    writeBytes(path, utf16Fields({QStringLiteral("VerexaCleanUpFile\u00E9\u00FE"), WholeBookScope,
                                  QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("1")}));
    const CleanUpTable before{FromCursorDownScope, {{QStringLiteral("k"), QStringLiteral("l")}}};
    CleanUpTable table = before;
    EXPECT_EQ(ReadCleanUpFile(path, table), CleanUpFileRead::BadSignature);
    EXPECT_EQ(ReadCleanUpFile(dir.filePath(QStringLiteral("none.dat")), table), CleanUpFileRead::Missing);
    // Neither failure changes the scope or the rows.
    EXPECT_EQ(table.scope, before.scope);
    EXPECT_EQ(table.rows, before.rows);
}
