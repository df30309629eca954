#include "quillery/text/UnicodeFunctions.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlSnippetToText.h"

#include <QFile>

#include <QString>
#include <gtest/gtest.h>

namespace {

QString bytes(const QByteArray &raw)
{
    return BytesToByteText(raw);
}

QByteArray raw(const QString &byteText)
{
    return ByteTextToBytes(byteText);
}

// win1251-utf8.txt holds, for each byte, the UTF-8 bytes iconv gives it (see make_win1251_utf8.sh).
TEST(Win1251Utf8Table, EveryByteAgreesWithIconv)
{
    QFile file(LW_TEST_DATA "/win1251-utf8.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 256);
    ASSERT_EQ(Win1251Utf8Table.size(), 256);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        const int code = fields.at(0).toInt(nullptr, 16);
        EXPECT_EQ(raw(Win1251Utf8Table.at(code)).toHex().toUpper(), fields.at(1)) << "byte " << fields.at(0).data();
    }
}

TEST(Win1251Utf8Table, ByTableConversion)
{
    EXPECT_EQ(raw(Win1251ToUtf8ByTable(bytes("\x41\xE0"))), QByteArray("\x41\xD0\xB0"));
    EXPECT_EQ(Win1251ToUtf8ByTable("plain <b>ascii</b>"), "plain <b>ascii</b>");
    EXPECT_EQ(raw(Win1251ToUtf8ByTable(bytes("\x98\xB9"))), QByteArray("\xC2\x98\xE2\x84\x96"));
}

TEST(Utf8Test, PartCases)
{
    struct Case
    {
        QByteArray text;
        bool utf8;
    } cases[] = {
        {"plain ascii text ", false},
        {"\xD0\x94\xD0\xB0", false}, // none of the bytes 80, C0, E0, F0
        {"\xD0\xBF\xD1\x80\xD0\xB8\x20", true},
        {"\xEF\xF0\xE8\x20", false}, // the same letters in Windows-1251
        {"\xD0\xBF\xD1\x80\xD0\xB8 \xD1", true}, // a cut last letter after the last blank is not looked at
        {"\xE0\xE1 ", false}, // Windows-1251 letters do not read as UTF-8
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUtf8Text(bytes(c.text)), c.utf8) << c.text.toHex().data();
}

TEST(Utf16Test, StatisticsAndMarks)
{
    EXPECT_TRUE(IsUnicodeText(bytes(QByteArray("\xFF\xFE", 2) + QByteArray("a\0", 2))));
    const QString russian = "Маша и Таня гуляли в саду, где росла старая яблоня.";
    EXPECT_TRUE(IsUnicodeText(bytes(EncodeText(russian, CodePageUtf16LE).mid(2))));
    EXPECT_TRUE(IsUnicodeText(bytes(EncodeText("An English sentence in wide text.", CodePageUtf16LE).mid(2))));
    EXPECT_FALSE(IsUnicodeText(bytes(EncodeText(russian, CodePageWindows1251))));
    EXPECT_FALSE(IsUnicodeText("An English sentence in narrow text."));
    EXPECT_FALSE(IsUnicodeText(""));
}

TEST(NumericRefs, Detection)
{
    EXPECT_TRUE(HasNumericCharRefs("a &#65; b"));
    EXPECT_FALSE(HasNumericCharRefs("&#x41; &amp; &#;"));
}

TEST(Conversions, CodePagesInMemory)
{
    QString text = bytes(QByteArray("\xFF\xFE\x41\x00\x42\x00", 6));
    EXPECT_TRUE(ConvertUtf16TextToCodePage(text, 1251));
    EXPECT_EQ(text, "AB");
    text = bytes(QByteArray("\x41\x00\x42\x00\x10\x04", 6));
    EXPECT_TRUE(ConvertUtf16TextToCodePage(text, 1251));
    EXPECT_EQ(raw(text), QByteArray("AB\xC0"));
    text.clear();
    EXPECT_FALSE(ConvertUtf16TextToCodePage(text, 1251));

    text = bytes(QByteArray("\xD0\x90\xD0\xB1\x00!", 6));
    ConvertUtf8ToCodePage(text, 1251);
    EXPECT_EQ(raw(text), QByteArray("\xC0\xE1!")); // NUL characters removed
    ConvertCodePageToUtf8(text, 1251);
    EXPECT_EQ(raw(text), QByteArray("\xD0\x90\xD0\xB1!"));
    text.clear();
    ConvertUtf8ToCodePage(text, 1251);
    ConvertCodePageToUtf8(text, 1251);
    EXPECT_TRUE(text.isEmpty());

    text = bytes("\xC1\xCF"); // KOI8-R "ао"
    EXPECT_TRUE(ConvertCodePageTextTo1251(text, 20866));
    EXPECT_EQ(raw(text), QByteArray("\xE0\xEE"));
    text = "keep";
    EXPECT_FALSE(ConvertCodePageTextTo1251(text, 4242));
    EXPECT_EQ(text, "keep");

    text = "Ёж €";
    ConvertStringToUtf8(text);
    EXPECT_EQ(raw(text), QByteArray("\xD0\x81\xD0\xB6 \xE2\x82\xAC"));

    QByteArray made = "old";
    EXPECT_FALSE(StringToCodePageBytes("", 1251, made));
    EXPECT_EQ(made, "old");
    EXPECT_TRUE(StringToCodePageBytes("Яz", 1251, made));
    EXPECT_EQ(made, QByteArray("\xDFz"));

    text = "Яz";
    EncodeStringInCodePage(text, 20866, true, false);
    EXPECT_EQ(raw(text), QByteArray("\xF1z"));
    text = "Яz";
    EncodeStringInCodePage(text, 4242, true, true);
    EXPECT_EQ(text, "Яz");
    EXPECT_TRUE(IsCodePageAvailable(10007));
    EXPECT_FALSE(IsCodePageAvailable(4242));
}

// Long texts convert piece by piece; the result must be that of one whole conversion,
// also around broken sequences and a byte-order mark in the middle.
TEST(Conversions, LongTextsConvertAsAWhole)
{
    QByteArray utf8;
    for (int i = 0; utf8.size() < 700000; ++i) {
        utf8 += "\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0 "; // "Книга "
        if (i % 5000 == 0)
            utf8 += "\xD0 \xE2\x82 \xEF\xBB\xBF\xF0\x9F\x98\x80  x\xC3";
    }
    const QByteArray expected = EncodeText(DecodeBytes(utf8, CodePageUtf8), CodePageWindows1251);
    EXPECT_TRUE(IsUtf8Text(bytes(QByteArray("\xD0\xBF\xD1\x80\xD0\xB8 ").repeated(60000)))); // "при "
    QString text = bytes(utf8);
    EXPECT_FALSE(IsUtf8Text(text)); // the emoji has no Windows-1251 form: the round trip changes the length
    ConvertUtf8ToCodePage(text, 1251);
    EXPECT_EQ(raw(text), expected);
    ConvertCodePageToUtf8(text, 1251);
    EXPECT_EQ(raw(text), EncodeText(DecodeBytes(expected, CodePageWindows1251), CodePageUtf8));
}

// No conversion may leave a work file in the program folder.
TEST(Conversions, NoWorkFiles)
{
    QString text = bytes("\xD0\x90 text ");
    IsUtf8Text(text);
    ConvertUtf8ToCodePage(text, 1251);
    ConvertCodePageTextTo1251(text, 866);
    for (const char *name : {"tmpUtf.tmp", "$$$ByteArray", "0000_019.tmp0", "0000_020.tmp0"})
        EXPECT_FALSE(QFile::exists(ProgramFolder + "/" + name)) << name;
}

TEST(HtmlSnippet, ToPlainText)
{
    struct Case
    {
        QString text;
        bool keep25;
        QString expected;
        bool utf8 = true;
    } cases[] = {
        {"<P>a&nbsp;&nbsp;b</P>", false, "a b"},
        {bytes("x\xC2\xA0y"), false, "x y"}, // the UTF-8 no-break space as byte text
        {bytes("x\xC2\xA0y"), false, bytes("x\xC2\xA0y"), false}, // in Windows-1251 a letter and a no-break space
        {QString("a") + QChar(20) + "b" + QChar(25), false, "ab"},
        {QString("a") + QChar(25), true, QString("a") + QChar(25)},
        {"&lt;i&gt;x&lt;/i&gt; <SPAN class=y>z</SPAN>", false, "x z"},
        // The tags of a sentence leave nothing, so quotation marks stay close
        // and a word with a letter in another font stays whole; any other tag
        // leaves a blank.
        {"See \"<code>/etc/group</code>\" and <CODE>crypt</CODE>(3).", false, "See \"/etc/group\" and crypt(3)."},
        {"W<font color=red>o</font>rd, <kbd>q</kbd>, <var>n</var>, <tt>x</tt>", false, "Word, q, n, x"},
        {bytes("\xE2\x80\x98<samp>-o</samp>\xE2\x80\x99 \xC2\xAB<b>\xD0\xA1</b>\xD0\xBB\xD0\xBE\xC2\xBB"), false,
         bytes("\xE2\x80\x98-o\xE2\x80\x99 \xC2\xAB\xD0\xA1\xD0\xBB\xD0\xBE\xC2\xBB")},
        {"&lt;A href=x&gt;link&lt;/A&gt;s and <abbr>ab</abbr><span>br</span>", false, "links and abbr"},
        {"one<br>two</div><div>three<p>four", false, "one two three four"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        HtmlSnippetToText(text, c.keep25, c.utf8);
        EXPECT_EQ(text.toStdString(), c.expected.toStdString()) << c.text.toStdString();
    }
    // Many of them, as a long definition holds.
    QString many;
    QString expected;
    for (int i = 0; i < 10000; ++i) {
        many += QStringLiteral("x<i>y</i>-<EM>z</EM> ");
        expected += QStringLiteral("xy-z ");
    }
    HtmlSnippetToText(many, false, true);
    EXPECT_EQ(many, expected.trimmed());
}

} // namespace
