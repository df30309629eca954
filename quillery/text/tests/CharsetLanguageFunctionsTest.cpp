/*
 * Tests of the language and charset lookups that read and write the shared settings globals,
 * chiefly BookLanguage, DefaultTextEncoding, InputFileText and DefaultHtmlCharset. Each test sets
 * those globals and then calls a lookup, so the order of lines within a test matters: later checks
 * run under whatever settings the earlier lines left. The cases cover exact name matching,
 * fallbacks for unknown or missing input, percentage thresholds in language detection,
 * meta-charset rewriting and the path a charset takes from the shown document into the encoding
 * globals.
 */
#include "TextTestGlobals.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QFile>
#include <QString>

TEST_F(TextGlobalsTest, LanguageLookupsCompareNamesExactlyUnlessSaidOtherwise)
{
    // Under "auto" all three input lookups give the Cyrillic values; naming Polish switches the
    // code page and charset name to 1250 and the font charset to 0.
    BookLanguage = QStringLiteral("auto");
    EXPECT_EQ(GetInputCodePage(), 1251);
    EXPECT_EQ(GetInputCharsetName(), "windows-1251");
    EXPECT_EQ(GetInputFontCharset(), 204);
    BookLanguage = QStringLiteral("Polish");
    EXPECT_EQ(GetInputCodePage(), 1250);
    EXPECT_EQ(GetInputCharsetName(), "windows-1250");
    EXPECT_EQ(GetInputFontCharset(), 0);

    // GetLanguageCodePage compares names with case, so "german" is not found and falls back to
    // 1251; GetCodePageForLanguage still maps the lower-case name to 1252.
    EXPECT_EQ(GetLanguageCodePage("German"), 1252);
    EXPECT_EQ(GetLanguageCodePage("german"), 1251);
    EXPECT_EQ(GetCodePageForLanguage("german", QString()), 1252);
    EXPECT_EQ(GetLanguageRussianName("French"), QStringLiteral("французский"));
    EXPECT_EQ(GetLanguageRussianName("french"), QString());

    // A language not in the table takes its short code from DefaultTextEncoding: "en" under
    // Win1252, "ru" under Win1251.
    DefaultTextEncoding = QStringLiteral("Win1252");
    EXPECT_EQ(GetLanguageShortCode("Klingon"), "en");
    EXPECT_EQ(GetLanguageShortCode("Spanish"), "sp");
    DefaultTextEncoding = QStringLiteral("Win1251");
    EXPECT_EQ(GetLanguageShortCode("Klingon"), "ru");
}

TEST_F(TextGlobalsTest, CharsetNamesAndCodePages)
{
    // Names must match exactly: a capitalised "Windows-1251" or "UTF-8", or any name outside the
    // four known ones, gives -1.
    const std::pair<const char *, int> names[]
        = {{"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1250", 1250}, {"utf-8", 65001},
           {"Windows-1251", -1},   {"UTF-8", -1},          {"koi8-r", -1}};
    for (const auto &[name, codePage] : names)
        EXPECT_EQ(HtmlCharsetToCodePage(name), codePage) << name;
    EXPECT_EQ(CodePageToHtmlCharset(1250), "windows-1250");
    EXPECT_EQ(CodePageToHtmlCharset(65001), "utf-8");
    // Code page 866 has no HTML name of its own and is written as windows-1251.
    EXPECT_EQ(CodePageToHtmlCharset(866), "windows-1251");
    EXPECT_EQ(Fb2EncodingToCodePage("windows-1252"), 1252);
    EXPECT_EQ(Fb2EncodingToCodePage("utf-8"), -1);

    // With French as the book language, no flags give its own windows-1252; the first flag alone
    // forces windows-1251, and both flags give utf-8.
    BookLanguage = QStringLiteral("French");
    EXPECT_EQ(MakeMetaCharsetTag(false, false),
              "<meta content=\"text/html; charset=windows-1252\" http-equiv=\"Content-Type\">");
    EXPECT_EQ(MakeMetaCharsetTag(true, false),
              "<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">");
    EXPECT_EQ(MakeMetaCharsetTag(true, true),
              "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">");
}

TEST_F(TextGlobalsTest, ReadInputLanguageSettingKeepsAutoWithTheRussianLocale)
{
    // "auto" survives the read and maps to locale id 1049; German maps to 1031.
    BookLanguage = QStringLiteral("auto");
    ReadInputLanguageSetting();
    EXPECT_EQ(BookLanguage, "auto");
    EXPECT_EQ(BookLanguageLcid, 1049);
    BookLanguage = QStringLiteral("German");
    ReadInputLanguageSetting();
    EXPECT_EQ(BookLanguageLcid, 1031);
}

TEST_F(TextGlobalsTest, ConvertHtmlToUtf8ByMetaRewritesOnlyTheDeclaredCharset)
{
    const QString nbsp = Codes({160});
    const QString utf8Words = BytesToByteText(QStringLiteral("Речь à Šuma Πόλη").toUtf8());
    // Each input is converted in place; the expected text shows whether the meta charset became
    // utf-8 and which no-break spaces turned into "&nbsp;".
    const std::pair<QString, QString> cases[] = {
        // capitalised name: found in any case, but only inside the meta tag
        {"<meta content=\"text/html; charset=Windows-1251\" http-equiv=\"Content-Type\"><p>windows-1251 Я" + nbsp,
         "<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><p>windows-1251 "
             + BytesToByteText("\xD0\xAF") + "&nbsp;"},
        {"<meta content=\"text/html; charset=utf-8\"><p>" + nbsp,
         "<meta content=\"text/html; charset=utf-8\"><p>" + nbsp},
        // a charset that is not converted: only the no-break spaces change
        {"<p>no meta" + nbsp, "<p>no meta&nbsp;"},
        // (a windows-1251 "Р" before a no-break space is bytes D0 A0 too)
        {"<p>Пункт Р" + nbsp + "здесь", "<p>Пункт Р&nbsp;здесь"},
        // ... unless the page reads as UTF-8, where byte 160 ends a letter: "Р", "à", "Š", "Π"
        {"<p>" + utf8Words, "<p>" + utf8Words},
        // any charset the program reads is converted; byte 160 is a no-break space only where it is one
        {"<meta content=\"text/html; charset=KOI8-R\"><p>" + Codes({0xF1}),
         "<meta content=\"text/html; charset=utf-8\"><p>" + BytesToByteText("\xD0\xAF")},
        {"<meta content=\"text/html; charset=iso-8859-5\"><p>" + Codes({0xCF, 160}),
         "<meta content=\"text/html; charset=utf-8\"><p>" + BytesToByteText("\xD0\xAF") + "&nbsp;"},
        {"<meta content=\"text/html; charset=ibm866\"><p>" + Codes({0x9F, 160}),
         "<meta content=\"text/html; charset=utf-8\"><p>" + BytesToByteText("\xD0\xAF\xD0\xB0")},
        // a charset it cannot read keeps its name and its letters
        {"<meta content=\"text/html; charset=big5\"><p>" + Codes({0xA4, 0xA4, 160}),
         "<meta content=\"text/html; charset=big5\"><p>" + Codes({0xA4, 0xA4, 160})},
    };
    for (const auto &[input, expected] : cases) {
        QString html = input;
        ConvertHtmlToUtf8ByMeta(html);
        EXPECT_EQ(html, expected) << input.toStdString();
    }
}

TEST_F(TextGlobalsTest, DetectTextLanguage)
{
    BookLanguage = QStringLiteral("auto");
    // 100 characters with one Latin "a" is exactly 1 %: not above the threshold
    const QString onePercent = QString(99, QChar(u'б')) + 'a';
    // Two Latin letters in 100 characters is 2 %, above the threshold, so this Win1251 text is
    // named English.
    const QString twoPercent = QString(98, QChar(u'б')) + "aa";
    // The head, title and tag names add more than eight Latin letters; a Russian result shows they
    // are dropped before counting, leaving the one-percent body.
    const QString tagged = "<HEAD><title>aaaaaaaa</title></HEAD><b>" + onePercent + "</b>&amp;";
    const std::tuple<const char *, QString, const char *> cases[] = {
        {"Win1251", onePercent, "Russian"},
        {"Win1251", twoPercent, "English"},
        {"Win1251", tagged, "Russian"},
        {"Win1251", "short", "English"},
        {"Win1252", "texto " + Codes({241, 209}) + " ordinario", "English"},
        {"Win1252", "texto " + Codes({241, 241, 228, 228, 228}) + " ordinario", "Spanish"},
        {"Win1252", "text " + Codes({228, 228}) + " plain", "German"},
        {"Win1252", "texte " + Codes({233, 233}) + " simple", "French"},
        {"Win1250", "tekst " + Codes({156, 156, 225, 225}) + " prosty", "Polish"},
        {"Win1250", "text " + Codes({225, 225}) + " prosty", "Czech"},
        {"Koi8r", twoPercent, "English"},
    };
    // Under Win1252 and Win1250 the counts of particular accented bytes pick the language; the
    // first Win1252 case, with one each of two such bytes, stays English.
    for (const auto &[encoding, text, expected] : cases) {
        DefaultTextEncoding = QLatin1String(encoding);
        QString t = text;
        EXPECT_EQ(DetectTextLanguage(t, false, false, true), expected) << encoding << " " << text.toStdString();
    }

    // A named book language wins whatever the flags; under "auto", passing true as the third
    // argument turns the same one-percent text from Russian into English.
    BookLanguage = QStringLiteral("German");
    QString russian = onePercent;
    EXPECT_EQ(DetectTextLanguage(russian, false, false, false), "German");
    EXPECT_EQ(DetectTextLanguage(russian, false, true, true), "German");
    BookLanguage = QStringLiteral("auto");
    EXPECT_EQ(DetectTextLanguage(russian, false, true, true), "English");
}

TEST_F(TextGlobalsTest, DetectTextLanguageOfAFileKeepsThePath)
{
    // With the second argument true, the argument is read as a path: nine Latin letters give
    // English, and the string still holds the path after the call.
    BookLanguage = QStringLiteral("auto");
    const QString path = folder.filePath(QStringLiteral("nine.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bbbbbbbbb");
    file.close();
    QString argument = path;
    EXPECT_EQ(DetectTextLanguage(argument, true, false, true), "English");
    EXPECT_EQ(argument, path);
    argument = QStringLiteral(LW_TEST_DATA "/russian_cp1251.txt");
    EXPECT_EQ(DetectTextLanguage(argument, true, false, true), "Russian");
    EXPECT_EQ(argument, QStringLiteral(LW_TEST_DATA "/russian_cp1251.txt"));
}

TEST_F(TextGlobalsTest, GuessFileCharsetOnFixtures)
{
    // A missing file falls back to Win1251 rather than failing.
    const std::pair<const char *, const char *> cases[] = {
        {"russian_cp1251.txt", "Win1251"}, {"russian_koi8r.txt", "Koi8r"},   {"russian_cp866.txt", "CP866"},
        {"russian_iso88595.txt", "iso"},   {"russian_maccyr.txt", "MacCyr"}, {"english_cp1252.txt", "Win1252"},
        {"missing.txt", "Win1251"},
    };
    for (const auto &[file, expected] : cases)
        EXPECT_EQ(GuessFileCharset(QStringLiteral(LW_TEST_DATA "/") + file), expected) << file;

    // Guessing also loads the whole file into InputFileText, one character per byte, so its size
    // equals the file's byte count.
    InputFileText.clear();
    GuessFileCharset(QStringLiteral(LW_TEST_DATA "/russian_koi8r.txt"));
    EXPECT_EQ(InputFileText.size(), QFile(QStringLiteral(LW_TEST_DATA "/russian_koi8r.txt")).size());
}

TEST_F(TextGlobalsTest, ToProperCaseChangesWholeWordsOnly)
{
    // With no word list, every word is capitalised and the tags stay as written; with a word
    // given, only whole occurrences of it change, so "ivanov" and "ANNAs" keep their letters.
    const std::tuple<QString, QString, QString> cases[] = {
        {"<B>IVAN petrov</B>", "", "<B>Ivan Petrov</B>"},
        {"<B>ИВАН петров</B>&nbsp;", "", "<B>Иван Петров</B>&nbsp;"},
        // inside a longer word the letters stay
        {"ivan ivanov", "ivan", "Ivan ivanov"},
        {"ANNA ANNAs", "ANNA", "Anna ANNAs"},
        {"anna Anna", "anna", "Anna Anna"},
    };
    for (const auto &[input, words, expected] : cases) {
        QString text = input;
        EXPECT_EQ(ToProperCase(text, words), expected) << input.toStdString();
        // ToProperCase both returns the result and rewrites its argument.
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(UpperCaseText("ёлка Tree"), "ЁЛКА TREE");
    EXPECT_EQ(LowerCaseText("ЁЛКА Tree"), "ёлка tree");
}

// A single-byte charset names the text by itself; a Unicode one, or none, lets
// the shown text decide, so an English book is not named Cyrillic.
TEST_F(TextGlobalsTest, CharsetFromTheShownDocument)
{
    // ScopedChange puts both globals back when the test ends, so the values set here do not reach
    // other tests.
    ScopedChange keptHtmlCharset(DefaultHtmlCharset);
    ScopedChange keptText(ShownDocumentText);
    const char *english = "Chapter One. The quick brown fox jumps over the lazy dog «мир».";
    const char *russian = "Глава первая. В лесу PDF.";
    // A single-byte shown charset decides the encoding by itself, with koi8-r mapping to Win1251.
    // A Unicode or empty charset lets the book language or the shown text decide: Latin text gives
    // Win1252, and Cyrillic or empty text gives Win1251. An empty charset leaves
    // DefaultHtmlCharset at windows-1251.
    const std::tuple<const char *, const char *, const char *, const char *, const char *> cases[] = {
        // book language, shown charset, shown text, DefaultTextEncoding, DefaultHtmlCharset
        {"Russian", "windows-1252", russian, "Win1252", "windows-1252"},
        {"Russian", "windows-1250", english, "Win1250", "windows-1250"},
        {"Russian", "windows-1251", english, "Win1251", "windows-1251"},
        {"Russian", "koi8-r", english, "Win1251", "koi8-r"},
        {"Russian", "utf-8", english, "Win1252", "utf-8"},
        {"auto", "utf-16", english, "Win1252", "utf-16"},
        {"Russian", "utf-8", russian, "Win1251", "utf-8"},
        {"Russian", "utf-8", "", "Win1251", "utf-8"},
        {"Russian", "", english, "Win1252", "windows-1251"},
        {"Russian", "", russian, "Win1251", "windows-1251"},
        {"Polish", "utf-8", english, "Win1250", "utf-8"},
        {"English", "utf-8", russian, "Win1252", "utf-8"},
    };
    for (const auto &[language, shown, text, encoding, htmlCharset] : cases) {
        BookLanguage = QString::fromLatin1(language);
        // Each lambda captures its own converted copy, so the callbacks stay valid after the loop
        // variables go out of scope.
        ShownDocumentCharset = [shown = QString::fromLatin1(shown)] { return shown; };
        ShownDocumentText = [text = QString::fromUtf8(text)] { return text; };
        SetTextEncodingFromView();
        EXPECT_EQ(DefaultTextEncoding, encoding) << language << " " << shown << " " << text;
        EXPECT_EQ(MakeMetaCharsetTagFromView(),
                  QStringLiteral("<meta content=\"text/html; charset=") + htmlCharset
                      + "\" http-equiv=\"Content-Type\">");
        EXPECT_EQ(DefaultHtmlCharset, htmlCharset);
    }
    ShownDocumentCharset = nullptr; // no main window: as a document without a charset or text
    ShownDocumentText = nullptr;
    // With no callbacks and Russian as the language, the result matches the empty-charset Russian
    // rows: Win1251.
    BookLanguage = QStringLiteral("Russian");
    SetTextEncodingFromView();
    EXPECT_EQ(DefaultTextEncoding, "Win1251");
}
