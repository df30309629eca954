#include "quillery/text/CharsetDetection.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString Russian = QStringLiteral(
    "Глава первая. Ёлка во дворе\n"
    "Утром мы вышли во двор и увидели, что за ночь выпал снег. Съезд к реке стал белым, а старая ёлка у ворот "
    "стояла, как в сказке. «Пойдём кататься?» — спросил брат. Мы взяли санки и побежали вниз, к замёрзшей воде.\n"
    "Вечером мама читала нам книгу о далёких странах, и мы долго не могли уснуть.\n");
const QString EnglishHead = QStringLiteral(
    "This book is free software. You may copy it, share it and change it under the terms of the licence that "
    "came with it. There is no warranty at all, and the authors are not liable for any damage. Please read the "
    "whole licence before you start; it is short and plain, and it explains what you may and may not do with "
    "the text, the pictures and the translations made from them. Thanks to all the readers who sent notes.\n\n");

struct Encoding
{
    const char *label;
    int codePage;
    const char *name; // the name a Russian text gets
    bool byteOrderMark = false;
};

QByteArray Encoded(const QString &text, const Encoding &e)
{
    return (e.byteOrderMark ? ByteOrderMark(e.codePage) : QByteArray()) + EncodeText(text, e.codePage);
}

class TextCharsetDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_language = BookLanguage;
        m_encoding = DefaultTextEncoding;
        BookLanguage = "auto";
    }
    void TearDown() override
    {
        BookLanguage = m_language;
        DefaultTextEncoding = m_encoding;
    }
    QString m_language, m_encoding;
};

// The same Russian text in each encoding, alone, under an English head, and
// as two short lines: each is recognised and becomes its Windows-1251 text.
TEST_F(TextCharsetDetection, RussianInEveryEncodingWithAndWithoutEnglishHead)
{
    const Encoding encodings[] = {
        {"windows-1251", CodePageWindows1251, "Win1251"}, {"koi8-r", CodePageKoi8R, "Koi8r"},
        {"iso-8859-5", CodePageIso8859_5, "iso"},         {"cp866", CodePageCp866, "CP866"},
        {"mac", CodePageMacCyrillic, "MacCyr"},           {"utf-8", CodePageUtf8, "Win1251"},
        {"utf-8 bom", CodePageUtf8, "Win1251", true},     {"utf-16le bom", CodePageUtf16LE, "Win1251", true},
        {"utf-16be bom", CodePageUtf16BE, "Win1251", true}, {"utf-16le", CodePageUtf16LE, "Win1251"},
    };
    const QString texts[] = {Russian, EnglishHead + Russian + Russian,
                             EnglishHead + EnglishHead + Russian + Russian + Russian,
                             QStringLiteral("Привет, как дела?\nВсё хорошо, спасибо.\n")};
    for (const Encoding &e : encodings) {
        for (const QString &text : texts) {
            const QByteArray bytes = Encoded(text, e);
            QString byteText = BytesToByteText(bytes);
            DetectAndConvertTextCharset(byteText, false);
            EXPECT_EQ(DefaultTextEncoding.toStdString(), e.name) << e.label << ": " << text.left(30).toStdString();
            // What the file holds ("«" and "—" are "?" in KOI8-R), in Windows-1251.
            EXPECT_EQ(byteText.toStdString(), DecodeBytes(bytes, e.codePage).toStdString()) << e.label;
        }
    }
}

// A mostly English text keeps its Western name, in UTF-8 too; its one Cyrillic
// word is read in its own code page, and accented Western letters are not
// taken for Cyrillic.
TEST_F(TextCharsetDetection, MostlyEnglishTexts)
{
    const QString oneWord = EnglishHead + QStringLiteral("The Russian word for peace is мир, and it is short.\n");
    const QString accented = EnglishHead + QStringLiteral("We met at the café in Zürich; the garçon was naïve.\n");
    const struct
    {
        const char *label;
        QString text;
        int codePage;
        QString expected; // byte text after the conversion
    } cases[] = {
        {"1251 word", oneWord, CodePageWindows1251, oneWord},
        {"koi8 word", oneWord, CodePageKoi8R, oneWord},
        {"1252 accents", accented, CodePageWindows1252,
         EnglishHead + QStringLiteral("We met at the caf&#233; in Z&#252;rich; the gar&#231;on was na&#239;ve.\n")},
        {"utf-8 accents", accented, CodePageUtf8,
         EnglishHead + QStringLiteral("We met at the caf&#233; in Z&#252;rich; the gar&#231;on was na&#239;ve.\n")},
    };
    for (const auto &c : cases) {
        QString byteText = BytesToByteText(EncodeText(c.text, c.codePage));
        DetectAndConvertTextCharset(byteText, false);
        EXPECT_EQ(DefaultTextEncoding.toStdString(), "Win1252") << c.label;
        EXPECT_EQ(byteText.toStdString(), c.expected.toStdString()) << c.label;
    }
}

// Lines indented with no-break spaces, as a "tabulators" layout has them: the
// byte of a Windows no-break space is the CP866 "а", yet an English text stays
// Western and every Russian text keeps its own code page.
TEST_F(TextCharsetDetection, NoBreakSpaceIndentsAreNoLetters)
{
    const QString english = QStringLiteral(
        "Frequently asked questions\n\n"
        "This document answers the questions that new users of the system ask\n"
        "most often. Read it before you write to the list; most answers are here.\n\n"
        "1. Where is the source code?\n\n"
        "The source code lies on the project server and on its mirrors, and\n"
        "each release has a signed archive beside it. \u201cStable\u201d is the one to use.\n");
    const auto indented = [](const QString &text) {
        QStringList lines = text.split(u'\n');
        for (QString &line : lines)
            if (!line.isEmpty())
                line.prepend(QString(4, QChar(0xA0)));
        return lines.join(u'\n');
    };
    const struct
    {
        const char *label;
        QString text;
        Encoding encoding;
    } cases[] = {
        {"english", indented(english), {"windows-1252", CodePageWindows1252, "Win1252"}},
        {"english", indented(english), {"windows-1251", CodePageWindows1251, "Win1252"}},
        {"russian", indented(Russian), {"cp866", CodePageCp866, "CP866"}},
        {"russian", indented(Russian), {"windows-1251", CodePageWindows1251, "Win1251"}},
        {"russian", indented(Russian), {"koi8-r", CodePageKoi8R, "Koi8r"}},
        {"russian", indented(Russian), {"utf-8", CodePageUtf8, "Win1251"}},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = Encoded(c.text, c.encoding);
        QString byteText = BytesToByteText(bytes);
        DetectAndConvertTextCharset(byteText, false);
        EXPECT_EQ(DefaultTextEncoding.toStdString(), c.encoding.name) << c.label << " " << c.encoding.label;
        EXPECT_EQ(byteText.toStdString(), DecodeBytes(bytes, c.encoding.codePage).toStdString())
            << c.label << " " << c.encoding.label;
    }
}

// Rows of one mark (a verse's left-out stanzas as rows of dots, a rule of
// dashes) stand between the lines of a Russian text: read in another code
// page they would be capitals, yet each text keeps its own.
TEST_F(TextCharsetDetection, RowsOfOneMarkAreNoLetters)
{
    const auto withRows = [](const QString &row) {
        QString text;
        for (int stanza = 0; stanza < 10; ++stanza)
            text += Russian + row.repeated(40) + u'\n' + row.repeated(40) + u"\n\n"_qs;
        return text;
    };
    const struct
    {
        QString row;
        Encoding encoding;
    } cases[] = {
        {u"\u2026"_qs, {"windows-1251", CodePageWindows1251, "Win1251"}},
        {u"\u2014"_qs, {"windows-1251", CodePageWindows1251, "Win1251"}},
        {u"\u2026"_qs, {"mac", CodePageMacCyrillic, "MacCyr"}},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = Encoded(withRows(c.row), c.encoding);
        QString byteText = BytesToByteText(bytes);
        DetectAndConvertTextCharset(byteText, false);
        EXPECT_EQ(DefaultTextEncoding.toStdString(), c.encoding.name) << c.encoding.label << " " << c.row.toStdString();
        EXPECT_TRUE(byteText.contains(QStringLiteral("Утром мы вышли во двор"))) << c.encoding.label;
    }
}

TEST_F(TextCharsetDetection, MarksAndUtf8ValidityDecide)
{
    // 117 bytes of Russian in UTF-8.
    const QByteArray russianUtf8 = EncodeText(Russian, CodePageUtf8).left(117);
    // Capitals before "Ё" or a quote make valid pairs in Windows-1251.
    const QByteArray capitals1251 =
        EncodeText(QStringLiteral("ЧЁРНЫЙ ЁЖ ПРИШЁЛ, «ВЪЕЗД» ЗАКРЫТ. ") + Russian, CodePageWindows1251);
    const struct
    {
        QByteArray bytes;
        int codePage;
    } cases[] = {
        {"a plain ASCII text about a banana", CodePageWindows1252},
        {"caf\xC3\xA9 and it\xE2\x80\x99s fine, a long enough line", CodePageUtf8},
        {"\xEF\xBB\xBFonly ASCII after the mark, long enough", CodePageUtf8},
        {"\xFF\xFEo\0n\0e\0 \0l\0i\0n\0e\0", CodePageUtf16LE},
        {"\xFE\xFF\0o\0n\0e\0 \0l\0i\0n\0e", CodePageUtf16BE},
        // A cut sequence and an overlong form are no UTF-8.
        {"caf\xC3 and more text of some length", CodePageWindows1252},
        {"caf\xC0\xAF and more text of some length", CodePageWindows1252},
        // One stray byte among many valid sequences leaves UTF-8; as many
        // stray bytes as valid sequences do not.
        {russianUtf8 + "\xDF", CodePageUtf8},
        {russianUtf8.left(40) + "\xD0" + russianUtf8.mid(40), CodePageUtf8},
        {"caf\xC3\xA9 and \xE9t\xE9 of some length", CodePageWindows1252},
        {capitals1251, CodePageWindows1251},
        {EncodeText(Russian, CodePageMacCyrillic), CodePageMacCyrillic},
        {EncodeText(Russian, CodePageCp866), CodePageCp866},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetectTextCharset(BytesToByteText(c.bytes)).codePage, c.codePage) << c.bytes.toHex().data();
}

// UTF-8 with one stray byte after every n-th letter, each a sequence cut
// after its first byte.
QByteArray Utf8WithStrayBytes(const QString &text, int every)
{
    QByteArray bytes;
    int letters = 0;
    for (const QChar c : text) {
        bytes += QString(c).toUtf8();
        if (c.unicode() >= 0x80 && ++letters % every == 0)
            bytes += '\xD0';
    }
    return bytes;
}

// Damaged UTF-8 stays UTF-8 even at one stray byte for every few letters, and
// Russian in each single-byte code page stays single-byte: the bound lies far
// from both.
TEST_F(TextCharsetDetection, StrayBytesAndSingleByteCyrillicFallFarFromTheUtf8Bound)
{
    const QString text = Russian + Russian + Russian;
    const struct
    {
        const char *label;
        QByteArray bytes;
        int codePage;
    } cases[] = {
        {"utf-8, 1 stray in 19", Utf8WithStrayBytes(text, 19), CodePageUtf8},
        {"utf-8, 1 stray in 10", Utf8WithStrayBytes(text, 10), CodePageUtf8},
        {"utf-8, 1 stray in 4", Utf8WithStrayBytes(text, 4), CodePageUtf8},
        {"windows-1251", EncodeText(text, CodePageWindows1251), CodePageWindows1251},
        {"koi8-r", EncodeText(text, CodePageKoi8R), CodePageKoi8R},
        {"iso-8859-5", EncodeText(text, CodePageIso8859_5), CodePageIso8859_5},
        {"cp866", EncodeText(text, CodePageCp866), CodePageCp866},
        {"mac", EncodeText(text, CodePageMacCyrillic), CodePageMacCyrillic},
    };
    for (const auto &c : cases) {
        const QString byteText = BytesToByteText(c.bytes);
        EXPECT_EQ(ReadsAsUtf8(byteText), c.codePage == CodePageUtf8) << c.label;
        EXPECT_EQ(DetectTextCharset(byteText).codePage, c.codePage) << c.label;
    }
}

TEST_F(TextCharsetDetection, GuessFileCharsetNamesUnicode)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray bytes;
        const char *name;
    } cases[] = {
        {EncodeText(Russian, CodePageUtf8), "UTF-8"},
        {ByteOrderMark(CodePageUtf16LE) + EncodeText(Russian, CodePageUtf16LE), "UTF-16LE"},
        {EncodeText(Russian, CodePageKoi8R), "Koi8r"},
        {EncodeText(Russian, CodePageWindows1251), "Win1251"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("guess.txt"));
        writeBytes(path, c.bytes);
        EXPECT_EQ(GuessFileCharset(path).toStdString(), c.name);
    }
}

} // namespace
