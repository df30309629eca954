#include "quillery/text/CharsetConverters.h"

#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include <QString>
#include <map>

namespace {

QByteArray readData(const QString &name)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/charset/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withCrLf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// Each test runs on copies of the fixtures with the detection globals of its own.
class CharsetDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BookLanguage = "auto";
        CurrentBookExt = "txt";
    }
    QString copyOf(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    ScopedChange<QString> m_keptLanguage{BookLanguage};
    ScopedChange<QString> m_keptEncoding{DefaultTextEncoding};
    ScopedChange<QString> m_keptInput{InputFileText};
    ScopedChange<QString> m_keptExt{CurrentBookExt};
};

TEST_F(CharsetDetection, RussianFixturesAndEnglish)
{
    const QByteArray win1251 = readData("russian-win1251.txt");
    ASSERT_FALSE(win1251.isEmpty());
    struct Case
    {
        const char *file;
        const char *name;
        QByteArray expected; // InputFileText afterwards
    } cases[] = {
        {"russian-win1251.txt", "Win1251", withCrLf(win1251)},
        {"russian-koi8r.txt", "Koi8r", withCrLf(win1251)},
        {"russian-cp866.txt", "CP866", withCrLf(win1251)},
        {"russian-iso8859-5.txt", "iso", withCrLf(win1251)},
        {"russian-maccyr.txt", "MacCyr", withCrLf(win1251)},
        {"russian-utf8.txt", "Win1251", win1251}, // converted before line breaks are touched
        {"english.txt", "Win1252", withCrLf(readData("english.txt"))},
    };
    for (const Case &c : cases) {
        const QByteArray original = readData(c.file);
        const QString path = copyOf(c.file, original);
        DefaultTextEncoding = "stale";
        DetectAndConvertFileCharset(path, false, false);
        EXPECT_EQ(DefaultTextEncoding, c.name) << c.file;
        EXPECT_EQ(ByteTextToBytes(InputFileText), c.expected) << c.file;
        EXPECT_EQ(fileBytes(path), original) << c.file; // the system converter leaves the file alone
    }
}

TEST_F(CharsetDetection, TextVariantConvertsTheTextItself)
{
    QString text = BytesToByteText(readData("russian-koi8r.txt"));
    DetectAndConvertTextCharset(text, false);
    EXPECT_EQ(DefaultTextEncoding, "Koi8r");
    EXPECT_EQ(ByteTextToBytes(text), readData("russian-win1251.txt")); // line breaks as they were

    text = BytesToByteText(readData("russian-cp866.txt"));
    DetectAndConvertTextCharset(text, true);
    EXPECT_EQ(DefaultTextEncoding, "CP866");
    EXPECT_EQ(ByteTextToBytes(text), readData("russian-cp866.txt"));
}

TEST_F(CharsetDetection, LanguageDecidesFirst)
{
    const QByteArray koi8 = readData("russian-koi8r.txt");
    const std::map<QString, QString> cases = {{"English", "Win1252"}, {"French", "Win1252"}, {"German", "Win1252"},
                                              {"Spanish", "Win1252"}, {"Polish", "Win1250"}, {"Czech", "Win1250"}};
    for (const auto &[language, name] : cases) {
        BookLanguage = language;
        const QString path = copyOf("book.txt", koi8);
        DetectAndConvertFileCharset(path, false, false);
        EXPECT_EQ(DefaultTextEncoding, name) << language.toStdString();
        EXPECT_EQ(ByteTextToBytes(InputFileText), koi8); // no counting, no conversion, no line-break change
    }
}

TEST_F(CharsetDetection, ShortFilesAndSettings)
{
    // 9 bytes of KOI8-R: too short to count.
    QString path = copyOf("short.txt", QByteArray("\xC1\xC2\xC1\xC2\xC1\xC2\xC1\xC2\xC1"));
    DetectAndConvertFileCharset(path, false, false);
    EXPECT_EQ(DefaultTextEncoding, "Win1251");
    EXPECT_EQ(ByteTextToBytes(InputFileText), QByteArray("\xC1\xC2\xC1\xC2\xC1\xC2\xC1\xC2\xC1"));

    // A short file that reads as UTF-8 is still converted to the input code page.
    path = copyOf("short8.txt", QByteArray("\xD0\xBF\xD1\x80\xD0\xB8 "));
    DetectAndConvertFileCharset(path, false, false);
    EXPECT_EQ(ByteTextToBytes(InputFileText), QByteArray("\xEF\xF0\xE8 "));

    // Only head, style and tags: fewer than 10 characters remain.
    path = copyOf("tags.htm", "<HTML><HEAD><TITLE>x</TITLE></HEAD><STYLE>p{}</STYLE><BODY><P>&nbsp;</P></BODY></HTML>");
    DetectAndConvertFileCharset(path, false, false);
    EXPECT_EQ(DefaultTextEncoding, "Win1251");

    // fb2 books and the keep-line-breaks flag keep their line breaks.
    const QByteArray koi8 = readData("russian-koi8r.txt");
    path = copyOf("book.txt", koi8);
    DetectAndConvertFileCharset(path, true, true);
    EXPECT_EQ(DefaultTextEncoding, "Koi8r");
    EXPECT_EQ(ByteTextToBytes(InputFileText), koi8); // detected, not converted
    CurrentBookExt = "fb2";
    DetectAndConvertFileCharset(path, false, false);
    EXPECT_EQ(ByteTextToBytes(InputFileText), readData("russian-win1251.txt"));

    InputFileText = "kept";
    DetectAndConvertFileCharset(m_dir.filePath("missing.txt"), false, false);
    EXPECT_EQ(DefaultTextEncoding, "Win1251");
    EXPECT_EQ(InputFileText, "kept");
}

// Samples of 1,000 characters: shares are counts / 10 percent; every test is strict.
TEST_F(CharsetDetection, ThresholdsAtAndBesideTheirBoundaries)
{
    struct Case
    {
        std::map<int, int> counts;
        const char *name;
    } cases[] = {
        {{{0xE0, 41}, {0xFF, 11}, {0x61, 50}}, "Win1251"},
        {{{0xE0, 40}, {0xFF, 11}, {0x61, 50}}, "Win1252"}, // share of E0 exactly 4
        {{{0xE0, 41}, {0xFF, 10}, {0x61, 50}}, "Win1252"}, // share of FF exactly 1
        {{{0xC1, 41}, {0xCF, 41}, {0x61, 50}}, "Koi8r"},
        {{{0xC1, 40}, {0xCF, 41}, {0x61, 50}}, "Win1252"},
        {{{0xA0, 41}, {0xE2, 41}, {0x61, 50}}, "CP866"}, // the CP866 "а" in words, beside "т"
        {{{0xA0, 41}, {0xCF, 1}, {0x61, 50}}, "Win1252"}, // share of CF 0.1 is not below 0.1
        {{{0x61, 41}}, "Win1252"},
        {{{0x61, 40}}, "Win1251"},
        {{{0xD0, 41}}, "iso"},
        {{{0xD0, 40}}, "iso"}, // no share test holds: the Cyrillic letters decide (D0 is the ISO "а")
        {{{0xE0, 31}}, "MacCyr"},
        {{{0xE0, 30}}, "Win1251"},
        {{{0xE0, 31}, {0xFF, 1}}, "Win1251"},
    };
    for (const Case &c : cases) {
        // The bytes in turn, so that each stands beside others: a run of no-break
        // spaces (A0) is an indent, not the CP866 letter.
        QByteArray sample;
        std::map<int, int> left = c.counts;
        while (std::any_of(left.begin(), left.end(), [](const auto &entry) { return entry.second > 0; })) {
            for (auto &[byte, count] : left) {
                if (count > 0) {
                    sample += char(byte);
                    --count;
                }
            }
        }
        sample += QByteArray(1000 - sample.size(), 'x');
        QString text = BytesToByteText(sample);
        DetectAndConvertTextCharset(text, true);
        EXPECT_EQ(DefaultTextEncoding, c.name) << QByteArray(sample.left(60)).toHex().data();
    }
}

// The sample of a long text ends one character after the first ">" at or after character 10,000.
TEST_F(CharsetDetection, LongTextSampleEndsAfterATag)
{
    QByteArray text = QByteArray(9600, 'x') + QByteArray(400, 'a') + "<b>" + "a" + QByteArray(2000, 'x');
    QString byteText = BytesToByteText(text);
    DetectAndConvertTextCharset(byteText, true);
    EXPECT_EQ(DefaultTextEncoding, "Win1252"); // 401 of 10,001 characters are "a"
}

TEST_F(CharsetDetection, ByteTableRouteRewritesTheFile)
{
    const QByteArray win1251 = readData("russian-win1251.txt");
    const std::map<QString, QString> fixtures = {{"Koi8r", "russian-koi8r.txt"},
                                                 {"CP866", "russian-cp866.txt"},
                                                 {"iso", "russian-iso8859-5.txt"},
                                                 {"MacCyr", "russian-maccyr.txt"}};
    for (const auto &[name, file] : fixtures) {
        const QString path = copyOf(file, readData(file));
        InputFileText.clear(); // the system converter has nothing to convert: the table route runs
        ConvertFileToWin1251(path, name);
        EXPECT_EQ(fileBytes(path), win1251) << file.toStdString();
        EXPECT_EQ(ByteTextToBytes(InputFileText), win1251) << file.toStdString();
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1); // no work file left beside it
        QFile::remove(path);
    }
}

TEST(CharsetTables, EntriesOfTheOwnTables)
{
    struct Case
    {
        const char *name;
        int byte, win;
    } cases[] = {
        {"Koi8r", 0x41, 0x41},  {"Koi8r", 0x80, 0x97},  {"Koi8r", 0x81, 0x7C},  {"Koi8r", 0x9A, 0xA0},
        {"Koi8r", 0x9C, 0x20},  {"Koi8r", 0xA3, 0xB8},  {"Koi8r", 0xB3, 0xA8},  {"Koi8r", 0xBF, 0xA9},
        {"Koi8r", 0xC0, 0xFE},  {"Koi8r", 0xFF, 0xDA},  {"iso", 0x90, 0x90},    {"iso", 0xA1, 0xA8},
        {"iso", 0xAD, 0xAD},    {"iso", 0xB0, 0xC0},    {"iso", 0xEF, 0xFF},    {"iso", 0xF0, 0xB9},
        {"iso", 0xFD, 0xA7},    {"CP866", 0x80, 0xC0},  {"CP866", 0xAF, 0xEF},  {"CP866", 0xC4, 0x97},
        {"CP866", 0xE0, 0xF0},  {"CP866", 0xFC, 0xB9},  {"CP866", 0xFF, 0xA0},  {"MacCyr", 0x80, 0xC0},
        {"MacCyr", 0xA9, 0xA9}, {"MacCyr", 0xB1, 0xB1}, {"MacCyr", 0xB5, 0x20}, {"MacCyr", 0xDD, 0xA8},
        {"MacCyr", 0xDF, 0xFF}, {"MacCyr", 0xE0, 0xE0}, {"MacCyr", 0xFF, 0xA4}, {"Win1251", 0xE0, 0xE0},
    };
    for (const Case &c : cases) {
        ByteTable table;
        BuildCharsetTo1251Table(c.name, table);
        EXPECT_EQ(table[c.byte], c.win) << c.name << " " << c.byte;
    }
    EXPECT_EQ(CharsetToCodePage("Koi8r"), 20866);
    EXPECT_EQ(CharsetToCodePage("iso"), 28595);
    EXPECT_EQ(CharsetToCodePage("CP866"), 866);
    EXPECT_EQ(CharsetToCodePage("MacCyr"), 10007);
    EXPECT_EQ(CharsetToCodePage("koi8r"), 0);
}

} // namespace
