/*
 * Checks the code-page layer against itself and against fixture files read from the LW_TEST_DATA
 * folder. Byte text holds each of the 256 byte values as one character and must give the same
 * bytes back, in memory and through files in a QTemporaryDir. Each supported page decodes its
 * fixture to the shared UTF-8 text and encodes it back byte for byte. Characters a page cannot
 * hold become '?', broken Unicode input becomes U+FFFD, and both clear `ok`. The UTF-8 check and
 * census must agree with the decoder.
 */
#include "platform/codepage/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Failures show texts as text rather than as code units.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Uses EXPECT rather than ASSERT, so a missing fixture fails the test but still returns empty
// bytes; DecodesAndEncodesBack asserts that its expected text is not empty for that reason.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Index equals byte value (0 to 255 in order), which the per-byte loop in
// EveryByteRoundTripsThroughByteText relies on when it compares ByteTextChar(b) with text.at(b).
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// A missing file and an empty file both give empty bytes; callers only compare against expected
// contents, so either shows up as a mismatch.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(CodePage, EveryByteRoundTripsThroughByteText)
{
    const QByteArray bytes = allByteValues();
    const QString text = BytesToByteText(bytes);
    ASSERT_EQ(text.size(), 256);
    bool ok = false;
    // `ok` starts false, so the check proves that ByteTextToBytes sets it.
    EXPECT_EQ(ByteTextToBytes(text, &ok), bytes);
    EXPECT_TRUE(ok);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(ByteTextChar(b), text.at(b));
        EXPECT_EQ(ByteTextCode(text.at(b)), b);
    }
    // Windows-1251 with 0x98 kept as U+0098.
    EXPECT_EQ(ByteTextChar(0x98).unicode(), 0x98);
    EXPECT_EQ(ByteTextChar(0xC0), QChar(u'А'));
    EXPECT_EQ(ByteTextChar(0xB8), QChar(u'ё'));
    EXPECT_EQ(ByteTextChar(0x96).unicode(), 0x2013);
    // A character outside the table has no byte, so the code is -1.
    EXPECT_EQ(ByteTextCode(QChar(u'中')), -1);
}

TEST(CodePage, ByteTextFileWrittenBackIsIdentical)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("all.bin");
    const QString copy = dir.filePath("copy.bin");
    // Every byte value, and UTF-8 "И" (D0 98) whose second byte Windows-1251 leaves undefined;
    // once, and often enough to take more than one read of the file.
    for (const int repeats : {1, 4200}) {
        SCOPED_TRACE(repeats);
        // The explicit length 8 keeps the NUL inside the tail. With 4200 repeats the file holds
        // 256 × 4200 + 8 = 1,075,208 bytes.
        const QByteArray bytes = allByteValues().repeated(repeats) + QByteArray("\xD0\x98\r\n\0end", 8);
        ASSERT_TRUE(writeFile(source, bytes));

        QString text;
        ASSERT_TRUE(ReadByteTextFile(source, text));
        // One character per byte, whatever the bytes mean.
        EXPECT_EQ(text.size(), bytes.size());
        bool allMapped = false;
        ASSERT_TRUE(WriteByteTextFile(copy, text, &allMapped));
        EXPECT_TRUE(allMapped);
        EXPECT_EQ(readFile(copy), bytes);
        // The last eight characters still carry the raw UTF-8 bytes, so decoding them as UTF-8
        // recovers the letter even though its second byte has no Windows-1251 character.
        EXPECT_EQ(DecodeByteText(text.right(8), CodePageUtf8), QString::fromUtf8("И\r\n\0end", 8));
    }
}

TEST(CodePage, ByteTextFileFailuresAreReported)
{
    QTemporaryDir dir;
    // Filled beforehand so the check below proves that a failed read empties it.
    QString text = "left over";
    EXPECT_FALSE(ReadByteTextFile(dir.filePath("missing.txt"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(WriteByteTextFile(dir.filePath("no/such/folder/out.txt"), "text"));

    // Overwriting keeps no temporary file beside the target.
    const QString target = dir.filePath("out.txt");
    ASSERT_TRUE(writeFile(target, "old"));
    ASSERT_TRUE(WriteByteTextFile(target, "new"));
    EXPECT_EQ(readFile(target), "new");
    // Only the target is left, so the temporary written beside it was renamed over it rather than
    // left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"out.txt"});
}

// `byteOrderMark` tells whether the fixture begins with the page's mark, which EncodeText does not
// produce; the test prepends it before comparing.
struct SampleCase
{
    const char *file;
    int codePage;
    const char *expected; // UTF-8 file holding the same text
    bool byteOrderMark;
};

// Names each case by its file in test listings, in place of the bytes of the struct.
void PrintTo(const SampleCase &c, std::ostream *os)
{
    *os << c.file;
}

class CodePageSample : public testing::TestWithParam<SampleCase>
{
};

TEST_P(CodePageSample, DecodesAndEncodesBack)
{
    const SampleCase &c = GetParam();
    const QByteArray bytes = fixture(c.file);
    const QString expected = QString::fromUtf8(fixture(c.expected));
    ASSERT_FALSE(expected.isEmpty());

    // Three routes must give the same text: decoding the bytes directly, reading the file as byte
    // text and decoding that, and the encode back to bytes.
    bool ok = false;
    EXPECT_EQ(DecodeBytes(bytes, c.codePage, &ok), expected);
    EXPECT_TRUE(ok);

    QString byteText;
    ASSERT_TRUE(ReadByteTextFile(QStringLiteral(LW_TEST_DATA "/") + c.file, byteText));
    ok = false;
    EXPECT_EQ(DecodeByteText(byteText, c.codePage, &ok), expected);
    EXPECT_TRUE(ok);

    ok = false;
    const QByteArray encoded = EncodeText(expected, c.codePage, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ((c.byteOrderMark ? ByteOrderMark(c.codePage) : QByteArray()) + encoded, bytes);
    // Encoding straight to byte text must match encoding to bytes and then mapping each byte.
    EXPECT_EQ(EncodeToByteText(expected, c.codePage), BytesToByteText(encoded));
}

// All Russian fixtures share one UTF-8 file, so every page, with or without a mark, must decode to
// the same text.
INSTANTIATE_TEST_SUITE_P(Fixtures, CodePageSample,
                         testing::Values(SampleCase {"russian.cp1251.txt", 1251, "russian.utf8.txt", false},
                                         SampleCase {"russian.koi8-r.txt", 20866, "russian.utf8.txt", false},
                                         SampleCase {"russian.iso-8859-5.txt", 28595, "russian.utf8.txt", false},
                                         SampleCase {"russian.cp866.txt", 866, "russian.utf8.txt", false},
                                         SampleCase {"russian.maccyrillic.txt", 10007, "russian.utf8.txt", false},
                                         SampleCase {"russian.utf8.txt", 65001, "russian.utf8.txt", false},
                                         SampleCase {"russian.utf8-bom.txt", 65001, "russian.utf8.txt", true},
                                         SampleCase {"russian.utf-16le.txt", 1200, "russian.utf8.txt", false},
                                         SampleCase {"russian.utf-16le-bom.txt", 1200, "russian.utf8.txt", true},
                                         SampleCase {"russian.utf-16be.txt", 1201, "russian.utf8.txt", false},
                                         SampleCase {"russian.utf-16be-bom.txt", 1201, "russian.utf8.txt", true},
                                         SampleCase {"latin.cp1250.txt", 1250, "latin.utf8.txt", false},
                                         SampleCase {"western.cp1252.txt", 1252, "western.utf8.txt", false}));

// Each fixture is decoded with the opposite byte order requested, so the result can only match if
// the leading mark overrides the requested order.
TEST(CodePage, Utf16ByteOrderMarkDecidesTheOrder)
{
    const QString expected = QString::fromUtf8(fixture("russian.utf8.txt"));
    EXPECT_EQ(DecodeBytes(fixture("russian.utf-16be-bom.txt"), CodePageUtf16LE), expected);
    EXPECT_EQ(DecodeBytes(fixture("russian.utf-16le-bom.txt"), CodePageUtf16BE), expected);
}

TEST(CodePage, UndefinedBytesOfSingleBytePagesDecodeToC1Controls)
{
    const struct
    {
        int codePage;
        int byte;
    } undefined[] = {{1251, 0x98}, {1250, 0x81}, {1250, 0x98}, {1252, 0x81}, {1252, 0x9D}};
    for (const auto &u : undefined) {
        const QByteArray bytes(1, char(u.byte));
        bool ok = false;
        const QString text = DecodeBytes(bytes, u.codePage, &ok);
        EXPECT_TRUE(ok);
        // An undefined byte decodes to the control character with the same number and encodes back
        // to that byte, with `ok` left true.
        EXPECT_EQ(text, QString(QChar(u.byte))) << u.codePage;
        EXPECT_EQ(EncodeText(text, u.codePage), bytes) << u.codePage;
    }
    // Every single-byte page decodes all 256 bytes one-to-one.
    for (int codePage : {1250, 1251, 1252, 20866, 28595, 866, 10007}) {
        bool ok = false;
        // Decoding all 256 bytes and encoding them again must give the same 256 bytes, so no two
        // bytes share a character.
        EXPECT_EQ(EncodeText(DecodeBytes(allByteValues(), codePage), codePage, &ok), allByteValues()) << codePage;
        EXPECT_TRUE(ok) << codePage;
    }
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    // An unpaired surrogate has no encoding in any page, the Unicode ones included.
    const QString loneSurrogate = QString(QChar(0xD800));
    const struct
    {
        QString text;
        int codePage;
        QByteArray expected;
    } cases[] = {
        {QString::fromUtf8("aЖ€b"), 1252,
         "a?\x80"
         "b"},
        {QString::fromUtf8("Ж中"), 1251, "\xC6?"},
        {QString::fromUtf8("ñЖ"), 20866, "?\xF6"},
        {QString::fromUtf8("«Ж»"), 866, "?\x86?"},
        {"a" + loneSurrogate + "b", 65001, "a?b"},
        {"a" + loneSurrogate, 1200, QByteArray("a\0?\0", 4)},
        {loneSurrogate + "a", 1201, QByteArray("\0?\0a", 4)},
    };
    for (const auto &c : cases) {
        // Starts true so each case proves that EncodeText clears it.
        bool ok = true;
        EXPECT_EQ(EncodeText(c.text, c.codePage, &ok), c.expected) << c.codePage;
        EXPECT_FALSE(ok) << c.codePage;
    }

    bool ok = true;
    EXPECT_EQ(ByteTextToBytes(QString::fromUtf8("a中b"), &ok), "a?b");
    EXPECT_FALSE(ok);

    QTemporaryDir dir;
    const QString target = dir.filePath("out.txt");
    bool allMapped = true;
    // The write still succeeds; only `allMapped` reports the '?' put in place of the character the
    // page lacks.
    EXPECT_TRUE(WriteByteTextFile(target, QString::fromUtf8("Ж中"), &allMapped));
    EXPECT_FALSE(allMapped);
    EXPECT_EQ(readFile(target), "\xC6?");
}

TEST(CodePage, CharactersBeyondU_FFFF)
{
    // The emoji is two UTF-16 code units, a surrogate pair, which the three Unicode pages must
    // keep as one character.
    const QString emoji = QString::fromUtf8("a😀b");
    for (int codePage : {CodePageUtf8, CodePageUtf16LE, CodePageUtf16BE}) {
        bool ok = false;
        EXPECT_EQ(DecodeBytes(EncodeText(emoji, codePage, &ok), codePage), emoji) << codePage;
        EXPECT_TRUE(ok) << codePage;
    }
    EXPECT_EQ(EncodeText(emoji, CodePageUtf8),
              QByteArray("a\xF0\x9F\x98\x80"
                         "b"));
    bool ok = true;
    EXPECT_EQ(EncodeText(emoji, CodePageKoi8R, &ok), "a??b");
    EXPECT_FALSE(ok);
}

TEST(CodePage, InvalidUnicodeInputBecomesReplacementCharacters)
{
    // Each case must decode to U+FFFD where the input breaks and must clear `ok`.
    const QString bad(QChar(0xFFFD));
    const struct
    {
        QByteArray bytes;
        int codePage;
        QString expected;
    } cases[] = {
        {"a\xFF"
         "b",
         65001, "a" + bad + "b"},
        {"a\xD0", 65001, "a" + bad}, // ends inside a sequence
        {"\xC0\xAF"
         "b",
         65001, bad + bad + "b"}, // overlong "/"
        {QByteArray("a\0b", 3), 1200, "a" + bad}, // dangling last byte
        {QByteArray("\0\xD8"
                    "a\0",
                    4),
         1200, bad + "a"}, // unpaired high surrogate
        {QByteArray("\xDC\0\0a", 4), 1201, bad + "a"}, // unpaired low surrogate
    };
    for (const auto &c : cases) {
        bool ok = true;
        EXPECT_EQ(DecodeBytes(c.bytes, c.codePage, &ok), c.expected) << c.bytes.toHex().toStdString();
        EXPECT_FALSE(ok) << c.bytes.toHex().toStdString();
    }
}

// The check a page is parsed from its bytes on must agree with the decoder
// byte for byte: each sequence alone, and after a run of ASCII read eight at a time.
TEST(CodePage, WellFormedUtf8AgreesWithTheDecoder)
{
    const QByteArray sequences[] = {
        "plain", "\xD0\xBF", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xED\x9F\xBF",
        "\xF4\x8F\xBF\xBF", "\xC1\xBF", "\xC0\xAF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "\xD0", "\xE2\x82", "\xF0\x9F\x98", "\xD0" "a",
        QByteArray("a\0b", 3),
    };
    for (const QByteArray &sequence : sequences) {
        // Each sequence is tried alone, after 13 ASCII bytes so that it begins past one full run
        // of eight and inside the next, and after two ASCII bytes.
        for (const QByteArray &text : {sequence, QByteArray(13, 'x') + sequence + "tail", "ab" + sequence}) {
            bool ok = false;
            DecodeBytes(text, CodePageUtf8, &ok);
            // The check must say well formed exactly when decoding left `ok` true.
            EXPECT_EQ(IsWellFormedUtf8(text), ok) << text.toHex().toStdString();
        }
    }
}

// Overlong and cut sequences are strays, each of their bytes; a well-formed sequence counts once, whatever its length.
TEST(CodePage, Utf8CensusCountsWellFormedSequencesAndStrayBytes)
{
    const struct
    {
        QByteArray bytes;
        qsizetype sequences, strays;
    } cases[] = {
        {"plain text", 0, 0},
        {"\xD0\x9A\xD0\xBD\xE2\x82\xAC \xF0\x9F\x98\x80", 4, 0},
        {"\xD0\x9A \xC0\xAF \xE0\x80\xAF", 1, 5},
        {"\xCA\xED\xE8\xE3\xE8", 0, 5}, // a word in the system code page
        {"\xD0", 0, 1},
    };
    for (const auto &c : cases) {
        const Utf8Census census = CountUtf8Sequences(c.bytes);
        EXPECT_EQ(census.sequences, c.sequences) << c.bytes.toHex().toStdString();
        EXPECT_EQ(census.strays, c.strays) << c.bytes.toHex().toStdString();
    }
}

TEST(CodePage, UnknownCodePageIsReported)
{
    bool ok = true;
    // An unsupported page decodes and encodes to empty results and clears `ok`; the system page
    // must always be supported.
    EXPECT_TRUE(DecodeBytes("abc", 437, &ok).isEmpty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(EncodeText("abc", 437, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(IsSupportedCodePage(437));
    EXPECT_TRUE(IsSupportedCodePage(SystemCodePage));
}
