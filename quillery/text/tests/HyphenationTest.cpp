/*
 * Tests hyphenation. HyphenationTablesFor gives per-language tables, HyphenateWord and
 * HyphenateTaggedWord insert U+00AD soft hyphens, and ClassifyLetter sorts characters by those
 * tables. HyphenateHtmlText and HyphenateHtml rewrite whole pages, the latter in the page's own
 * charset.
 */
#include "quillery/text/Hyphenation.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QDir>
#include <QStringList>

#include <QString>
#include <gtest/gtest.h>

namespace {

// The soft hyphens of a result shown as "|".
QString Shown(QString text)
{
    return text.replace(QChar(0x00AD), u'|');
}

QString Hyphenated(const char *language, const char *word)
{
    // Tables are built from the language name on each call.
    return Shown(HyphenateWord(QString::fromUtf8(word), HyphenationTablesFor(QString::fromUtf8(language))));
}

} // namespace

TEST(Hyphenation, WordsByLanguage)
{
    // Short words are not split, the same word splits differently by language, and a word held
    // together by &nbsp; is left as it is.
    const struct
    {
        const char *language, *word, *expected;
    } cases[] = {
        {"Russian", "мама", "ма|ма"},
        {"Russian", "искусство", "ис|кус|ство"},
        {"Russian", "майор", "май|ор"},
        {"Russian", "страх", "страх"},
        {"Russian", "дом", "дом"},
        {"English", "майор", "ма|йор"},
        {"English", "affluent", "af|f|lu|ent"},
        {"Russian", "affluent", "af|flu|ent"},
        {"Spanish", "perro", "per|ro"},
        {"English", "aeiou", "ae|i|ou"},
        {"Russian", "a&nbsp;mama", "a&nbsp;mama"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hyphenated(c.language, c.word), QString::fromUtf8(c.expected)) << c.language << " " << c.word;
}

TEST(Hyphenation, LetterClassesFollowTheLanguagesCodePage)
{
    // A letter's class depends on the language's code page, so ü is OtherLetter for French while é
    // is a vowel.
    const HyphenationTables polish = HyphenationTablesFor("Polish");
    EXPECT_EQ(ClassifyLetter(QChar(0x015B), polish), Consonant); // ś, 156 in Windows-1250
    EXPECT_EQ(ClassifyLetter(QChar(0x017A), polish), Consonant); // ź, 159
    EXPECT_EQ(ClassifyLetter(QChar(0x0105), polish), Vowel); // ą, 185
    const HyphenationTables french = HyphenationTablesFor("French");
    EXPECT_EQ(ClassifyLetter(QChar(0x00DC), french), OtherLetter); // Ü, 220
    EXPECT_EQ(ClassifyLetter(QChar(0x00FC), french), OtherLetter); // ü, 252
    EXPECT_EQ(ClassifyLetter(QChar(0x00E9), french), Vowel); // é
    const HyphenationTables russian = HyphenationTablesFor("Russian");
    EXPECT_EQ(ClassifyLetter(QChar(0x044C), russian), SignLetter); // ь
    EXPECT_EQ(ClassifyLetter(QChar(0x00AB), russian), Punctuation); // «
    EXPECT_EQ(ClassifyLetter(u'7', russian), OtherLetter);
}

TEST(Hyphenation, TaggedWordsKeepTheirTagsAndLongWordsStopAt200)
{
    const HyphenationTables russian = HyphenationTablesFor("Russian");
    // Tags stay in place, and a soft hyphen may fall inside an element, before its closing tag.
    EXPECT_EQ(Shown(HyphenateTaggedWord(QString::fromUtf8("<I>мама</I>"), russian)), QString::fromUtf8("<I>ма|ма</I>"));
    EXPECT_EQ(Shown(HyphenateTaggedWord(QString::fromUtf8("<B>ма</B>ма"), russian)), QString::fromUtf8("<B>ма|</B>ма"));

    const QString longWord = QString("ma").repeated(150);
    const QString result = HyphenateWord(longWord, HyphenationTablesFor("English"));
    // A 300-letter word gets many hyphens but none late in it: the text before the last hyphen
    // holds at most 202 letters.
    EXPECT_GT(result.count(QChar(0x00AD)), 90);
    EXPECT_LE(result.left(result.lastIndexOf(QChar(0x00AD))).remove(QChar(0x00AD)).size(), 202);
}

TEST(Hyphenation, OnlyJustifiedParagraphsAndOldSoftHyphensReplaced)
{
    const HyphenationTables russian = HyphenationTablesFor("Russian");
    QString html = QString::fromUtf8("<div align=justify>мама</div><DIV>мама</DIV>\u00ADx");
    const QString untouched = html;
    // A lower-case div and a DIV without align=justify are left alone.
    HyphenateHtmlText(html, russian);
    EXPECT_EQ(html, untouched);

    html = QString::fromUtf8("<DIV align=justify>ма\u00ADма ма&shy;ма <A href=\"#n 1\">мама</A></DIV><DIV>мама</DIV>  ");
    // Old soft hyphens, raw or as &shy;, are replaced by fresh ones, and link text is hyphenated
    // too. A blank is added before </DIV>, and the trailing blanks give way to CrLf.
    HyphenateHtmlText(html, russian);
    EXPECT_EQ(Shown(html), QString::fromUtf8("<DIV align=justify>ма|ма ма|ма <A href=\"#n 1\">ма|ма</A> </DIV><DIV>мама</DIV>") + CrLf);

    html = "<DIV align=justify>one x</DIV><DIV align=justify>two y</DIV>";
    QStringList texts;
    // The callback receives progress texts; with two paragraphs they read 50%, 100% and 150%.
    HyphenateHtmlText(html, russian, [&](const QString &text) {
        if (text.startsWith("...inserting"))
            texts << text;
    });
    EXPECT_EQ(texts, QStringList({"...inserting hyphenations...50%", "...inserting hyphenations...100%",
                                         "...inserting hyphenations...150%"}));
}

TEST(Hyphenation, PagesComeBackInTheirOwnCharset)
{
    // ScopedChange restores BookLanguage when the test ends.
    ScopedChange<QString> language(BookLanguage, "Russian");
    const QString head = "<HTML><meta content=\"text/html; charset=%1\" http-equiv=\"Content-Type\"><BODY>";
    const QString paragraph = QString::fromUtf8("<DIV align=justify>Ёлка мама</DIV></BODY></HTML>");
    const struct
    {
        const char *charset;
        int codePage;
        QByteArray softHyphen;
    } pages[] = {{"utf-8", CodePageUtf8, "\xC2\xAD"}, {"windows-1251", CodePageWindows1251, "\xAD"}};
    for (const auto &page : pages) {
        const QString unicode = head.arg(page.charset) + paragraph;
        QString byteText = BytesToByteText(EncodeText(unicode, page.codePage));
        // HyphenateHtml takes the page as byte text, reads its charset from the meta tag and
        // writes the result back in that code page. So decoding with the original code page must
        // succeed, and the soft hyphen appears as that charset's bytes.
        HyphenateHtml(byteText, true);
        bool ok = false;
        const QString back = DecodeBytes(ByteTextToBytes(byteText), page.codePage, &ok);
        EXPECT_TRUE(ok) << page.charset;
        EXPECT_TRUE(Shown(back).contains(QString::fromUtf8("Ёл|ка ма|ма"))) << Shown(back).toStdString();
        EXPECT_TRUE(ByteTextToBytes(byteText).contains(page.softHyphen)) << page.charset;
    }
    // Nothing is written beside the program.
    EXPECT_TRUE(QDir(ProgramFolder).entryList({"*.tmp0"}, QDir::Files).isEmpty());
}
