#include "platform/codepage/OwnText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Texts from every script a user may name a book or folder in, and the ones older versions wrote.
const QString OwnTexts[] = {
    QStringLiteral("plain ascii"),
    QStringLiteral("Война и мир ё №"),
    QStringLiteral("café/Straße/łódź"),
    QStringLiteral("Ελληνικά"),
    QStringLiteral("日本語の本 и кириллица"),
    QStringLiteral("emoji \U0001F4D6 beyond the first plane"),
    QString::fromUtf8("\xEF\xBB\xBF"), // a text that is itself the mark as characters
    QStringLiteral("п»їlooks like the mark in the system code page"),
    QString(),
};

} // namespace

TEST(OwnText, EveryTextComesBackAsWritten)
{
    QTemporaryDir dir;
    for (const QString &text : OwnTexts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DecodeOwnText(EncodeOwnText(text)), text);
        const QString path = dir.filePath(QStringLiteral("own.txt"));
        ASSERT_TRUE(WriteOwnTextFile(path, text));
        QString read;
        ASSERT_TRUE(ReadOwnTextFile(path, read));
        EXPECT_EQ(read, text);
    }
}

TEST(OwnText, SystemCodePageTextsAreWrittenAndReadAsOlderVersionsDid)
{
    // Windows-1251 bytes of "Книга №1", as an older version wrote them.
    const QByteArray older("\xCA\xED\xE8\xE3\xE0 \xB9\x31", 8);
    EXPECT_EQ(DecodeOwnText(older), QStringLiteral("Книга №1"));
    EXPECT_EQ(EncodeOwnText(QStringLiteral("Книга №1")), older);
    EXPECT_TRUE(EncodeOwnText(QStringLiteral("é")).startsWith("\xEF\xBB\xBF"));
}

// Bytes behind the mark that are not UTF-8 read as U+FFFD; the reader says so, since writing the text back
// would lose them. A U+FFFD that was written as a character, and any system code-page text, is no damage.
TEST(OwnText, DamagedUtf8IsToldApartFromAWrittenReplacementCharacter)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString text;
        bool damaged;
    } cases[] = {
        {"a stray byte",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xE9 x"),
         QString::fromUtf8("caf\uFFFD x"), true},
        {"a cut character",
         QByteArray("\xEF\xBB\xBF"
                    "ab\xD0"),
         QString::fromUtf8("ab\uFFFD"), true},
        {"a written U+FFFD",
         QByteArray("\xEF\xBB\xBF"
                    "a\xEF\xBF\xBD"),
         QString::fromUtf8("a\uFFFD"), false},
        {"system code page", QByteArray("\xCA\xED"), QStringLiteral("Кн"), false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.txt"));
    for (const auto &c : cases) {
        bool damaged = !c.damaged;
        EXPECT_EQ(DecodeOwnText(c.bytes, &damaged), c.text) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString read;
        damaged = !c.damaged;
        ASSERT_TRUE(ReadOwnTextFile(path, read, &damaged));
        EXPECT_EQ(damaged, c.damaged) << c.what;
    }
}

TEST(OwnText, CutTextsEndOnWholeCharacters)
{
    const QString text = QStringLiteral("ééé"); // mark (3 bytes) and 2 bytes a letter
    EXPECT_EQ(DecodeOwnText(EncodeOwnText(text, 8)), QStringLiteral("éé"));
    EXPECT_EQ(DecodeOwnText(EncodeOwnText(text, 6)), QStringLiteral("é"));
    EXPECT_EQ(DecodeOwnText(EncodeOwnText(text, 4)), QString());
    EXPECT_EQ(DecodeOwnText(EncodeOwnText(QStringLiteral("abc"), 2)), QStringLiteral("ab"));
}

TEST(OwnText, MissingFileReadsAsFailure)
{
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(ReadOwnTextFile(QStringLiteral("/nonexistent/own.txt"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(OwnText, AppendedTextsReadBackWholeWhateverFileTheyJoin)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.log"));
    // Texts the system code page holds keep the file in it, byte for byte as older versions appended.
    ASSERT_TRUE(AppendOwnTextFile(path, QStringLiteral("Книга\r\n")));
    ASSERT_TRUE(AppendOwnTextFile(path, QStringLiteral("plain\r\n")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xCA\xED\xE8\xE3\xE0\r\nplain\r\n"));
    file.close();
    // The first text it cannot hold turns the file into UTF-8; later texts follow in UTF-8.
    QString expected = QStringLiteral("Книга\r\nplain\r\n");
    for (const QString &text : {QStringLiteral("café/Straße\r\n"), QStringLiteral("Ελληνικά 日本語\r\n"),
                                QStringLiteral("ещё\r\n")}) {
        ASSERT_TRUE(AppendOwnTextFile(path, text));
        expected += text;
        QString read;
        ASSERT_TRUE(ReadOwnTextFile(path, read));
        EXPECT_EQ(read, expected);
    }
    // A new file that starts with such a text is UTF-8 from the first line.
    const QString fresh = dir.filePath(QStringLiteral("fresh.log"));
    ASSERT_TRUE(AppendOwnTextFile(fresh, QStringLiteral("łódź\r\n")));
    ASSERT_TRUE(AppendOwnTextFile(fresh, QStringLiteral("и ещё\r\n")));
    QString read;
    ASSERT_TRUE(ReadOwnTextFile(fresh, read));
    EXPECT_EQ(read, QStringLiteral("łódź\r\nи ещё\r\n"));
    EXPECT_FALSE(AppendOwnTextFile(dir.filePath(QStringLiteral("no folder/own.log")), QStringLiteral("x")));
}
