#include "quillery/text/CharsetConvertersOld.h"

#include "platform/codepage/CodePage.h"

#include <QLabel>
#include <QLineEdit>

#include <QString>
#include <gtest/gtest.h>

namespace {

QByteArray rawBytes(const QString &byteText)
{
    return ByteTextToBytes(byteText);
}

// HTML of a Word-made page: Cyrillic letters, quotes and dashes as references.
TEST(HtmlUnicodeRefs, WordMadeSample)
{
    struct Case
    {
        QString html;
        QByteArray expected;
    } cases[] = {
        {"&#1072;&#1073;", "\xE0\xE1"},
        {"&#171;x&#187;", "\xABx\xBB"},
        {"&#65; &#x430;", "&#65; &#x430;"},
        {"a&#160;b&#173;c", "a&nbsp;bc"},
        {"&amp;#1072;", "\xE0"},
        {"&#1025;&#1105;", "\xA8\xB8"},
        {"&amp;#1105;", "&#1105;"}, // "&amp;#" is undone after the letters Ё and ё were handled
        {"&#1103; &#10", "\xFF &#10"}, // an unfinished last reference stays with the rest
        {"&# x &#1072;", "&# x &#1072;"}, // the digits run to the next ";" or nothing is converted
        {"&#8212; &#8220;x&#8221;", "- \x93x\x94"},
        // Letters that Windows-1251 lacks stay references: no Cyrillic letter takes their place.
        {"caf&#233; cr&#232;me na&#239;ve gar&#231;on", "caf&#233; cr&#232;me na&#239;ve gar&#231;on"},
        {"&#128;&#150;&#138;", "\x88\x96&#138;"}, // 128..159 read as Windows-1252 reads them
        {"<P class=MsoNormal>&#1055;&#1088;&#1080;&#1074;&#1077;&#1090;, &#1084;&#1080;&#1088;!</P>",
         "<P class=MsoNormal>\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!</P>"},
        {"", ""},
    };
    for (const Case &c : cases) {
        QString text = c.html;
        const QString result = ConvertHtmlUnicodeFileToWin1251(text);
        EXPECT_EQ(rawBytes(result), c.expected) << c.html.toStdString();
        EXPECT_EQ(result, text);
    }
}

// A LIT book's text: letters, Ё and ё, and signs from 127 up, but 168 and 184 stay.
TEST(UnicodeRefs, LitLikeSample)
{
    struct Case
    {
        QString text;
        QByteArray expected;
    } cases[] = {
        {"&#1040;&#1103; &#1025;&#1105;", "\xC0\xFF \xA8\xB8"},
        {"&#168;&#184;", "&#168;&#184;"},
        {"&#160;&#171;&#191;&#127;", "&nbsp;\xAB\xBF\x7F"},
        {"&#01072; &#1072 &#65;", "&#01072; &#1072 &#65;"},
        {"&&#1072;;", "&\xE0;"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(rawBytes(ConvertUnicodeRefsToText(text)), c.expected) << c.text.toStdString();
    }
}

// A Hiebook KML page: every reference 127..255, the no-break space as a blank.
TEST(UnicodeRefs, KmlSample)
{
    struct Case
    {
        QString text;
        QByteArray expected;
    } cases[] = {
        {"&#207;&#240;&#232;&#226;&#229;&#242;", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"a&#160;b", "a b"},
        {"&#168;&#184;&#255;", "\xA8\xB8\xFF"},
        {"&#126;&#256;&#1072;", "&#126;&#256;&#1072;"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(rawBytes(ConvertUnicodeRefsTo1251(text)), c.expected) << c.text.toStdString();
        EXPECT_EQ(rawBytes(text), c.expected);
    }
}

TEST(FontCharsets, ByLanguage)
{
    EXPECT_EQ(GetLanguageFontCharset("Russian"), 204);
    EXPECT_EQ(GetLanguageFontCharset("English"), 204);
    EXPECT_EQ(GetLanguageFontCharset("French"), 0);
    EXPECT_EQ(GetLanguageFontCharset("Czech"), 238);
    EXPECT_EQ(GetLanguageFontCharset("auto"), 204);
    EXPECT_EQ(GetLanguageFontCharset(""), 204);
    EXPECT_EQ(GetLanguageFontCharset("russian"), 204);
    EXPECT_EQ(GetLanguageFontCharset("polish"), 204);
}

TEST(FontCharsets, CheckSetsTheFontOnEveryControl)
{
    QLabel label;
    QLineEdit edit;
    QString font;
    CheckFontCharsetForLanguage("Russian", {&label, nullptr, &edit}, font);
    EXPECT_EQ(font, "Times New Roman"); // handed back to the caller
    EXPECT_EQ(label.font().family(), "Times New Roman");
    EXPECT_EQ(edit.font().family(), "Times New Roman");

    font = "DejaVu Sans";
    EXPECT_EQ(CheckFontCharsetForLanguage("Russian", {&label}, font), 204);
    EXPECT_EQ(label.font().family(), "DejaVu Sans");
    EXPECT_EQ(CheckFontCharsetForLanguage("Czech", {&label}, font), 238);
    font = "No Such Font";
    EXPECT_EQ(CheckFontCharsetForLanguage("Czech", {&label}, font), 0); // the font lacks the charset
}

} // namespace
