// The "make TOC" and "make chapter bookmarks" switches in every import that
// reads them. The settings window stores a ticked box as -1, older settings
// files may hold 1: both are on.
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/XmlImport.h"

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Declared as windows-1251; ImportedXml encodes it in that code page so the bytes match the
// declaration, and the xml row's expected bookmark carries the name One of its first CHAPTER.
const char *const XmlBook = R"(<?xml version="1.0" encoding="windows-1251"?>
<book><description><book-title>The Book</book-title></description>
<BODY><CHAPTER name="One"><P>A cat sat at a mat, and a bat sat at a hat.</P></CHAPTER><CHAPTER name="Two"><P>Last words.</P></CHAPTER></BODY></book>)";

// An import that fails hands back an empty path, and that becomes an empty book which ASSERT_FALSE
// in the switch test reports; any written file is read back as UTF-8.
QString BookText(const QString &path)
{
    return path.isEmpty() ? QString() : DecodeBytes(readBytes(path), CodePageUtf8);
}

// One row per import: a function that runs the import in a given environment, plus the marker that
// shows a bookmark was made at the first title.
struct Importer
{
    const char *name;
    std::function<QString(const ImportTestEnvironment &)> import; // the book made, as text
    // Looked for with contains, so it is a substring and not a whole tag; the word html marker has
    // no angle brackets.
    const char *bookmark; // what a bookmark at the first title looks like
    bool readsBookmarks; // whether bookmarks come without the contents
};

QString ImportedText(const ImportTestEnvironment &env)
{
    // The source file is copied into the environment, and LastFormatType picks the layout the
    // converter uses for it.
    const QString source
        = env.WriteInput(QStringLiteral("lineends_ru.txt"), readBytes(QStringLiteral(LW_TEST_DATA "/lineends_ru.txt")));
    LastFormatType = QStringLiteral("line ends");
    return BookText(ConvertTxtFileToHtml0(source, {.sourceExt = "txt"}));
}

QString ImportedTaggedText(const ImportTestEnvironment &env)
{
    // The global InputFilePath is set before the converter runs, and the source goes through with
    // the html extension, not txt.
    InputFilePath = env.ProgramFolderPath() + QStringLiteral("/book.html");
    const QString source = env.WriteInput(QStringLiteral("book.html"),
                                          readBytes(QStringLiteral(LW_TEST_DATA "/tagged_bold_contents.html")));
    return BookText(ConvertTxtFileToHtml0(source, {.sourceExt = "html"}));
}

QString ImportedWordHtml(const ImportTestEnvironment &)
{
    // Shared html state is reset first because each table row runs this import several times in
    // one process. A false result from ConvertWordHtmlText gives an empty string, which counts as
    // a failed import.
    ResetHtmlBookState();
    QString text = BytesToByteText(readBytes(QStringLiteral(LW_TEST_DATA "/wordstyle.html")));
    return ConvertWordHtmlText(text) ? QString::fromUtf8(ByteTextToBytes(text)) : QString();
}

QString ImportedXml(const ImportTestEnvironment &env)
{
    // Encoded to windows-1251 to match XmlBook's declaration; the import writes into
    // BookWorkFolder.
    const QString input = env.WriteInput("book.xml", EncodeText(QString::fromUtf8(XmlBook), CodePageWindows1251));
    return BookText(ImportXmlFile(input, "xml", BookWorkFolder));
}

QString ImportedEnglishWordHtml(const ImportTestEnvironment &)
{
    ResetHtmlBookState();
    // Built in code with a UTF-8 meta and English text, so the caption test can expect an English
    // caption, unlike the word html file.
    QString text = BytesToByteText("<html><head><meta charset=\"utf-8\"></head><body>"
                                   "<h1>Chapter One</h1><p>The garden\xE2\x80\x99s year began late, in May.</p>"
                                   "<h1>Chapter Two</h1><p>Summer was dry, and we carried water.</p></body></html>");
    return ConvertWordHtmlText(text) ? QString::fromUtf8(ByteTextToBytes(text)) : QString();
}

// Chapters far enough apart for a contents entry each.
QString ImportedFb2(const ImportTestEnvironment &env)
{
    // Each chapter repeats a 25-character sentence 120 times, 3000 characters, so every title gets
    // its own contents entry. LoadedFilePath is set to the written file before ImportFb2File runs.
    QByteArray book = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook><body>";
    for (const char *title : {"One", "Two", "Three"})
        book += QByteArray("<section><title><p>Chapter ") + title + "</p></title><p>"
            + QByteArray("The road went on and on. ").repeated(120) + "</p></section>";
    book += "</body></DuredirBook>";
    LoadedFilePath = env.WriteInput(QStringLiteral("book.fb2"), book);
    return BookText(ImportFb2File(LoadedFilePath, BookWorkFolder));
}

} // namespace

TEST(ContentsSwitches, EitherStoredOnMakesContentsAndBookmarks)
{
    const Importer importers[] = {
        {"text", ImportedText, "<A id=lwb__1 name=lwn__1>", true},
        {"tagged text", ImportedTaggedText, "<A id=lwb__1 name=lwn__1>", true},
        {"word html", ImportedWordHtml, "A id=lwb__1 name=lwn__1", true},
        {"xml", ImportedXml, "<A id=One|1 name=one|1>", true},
        {"fb2", ImportedFb2, "<A name=LwToc_", false},
    };
    // -1 and 1 are both "on". The three rows with contents at 0 check the bookmarks switch alone
    // with either stored value, and the last row has both switches off.
    const struct
    {
        qint16 contents;
        qint16 bookmarks;
    } switches[] = {{-1, -1}, {1, 1}, {0, -1}, {0, 1}, {0, 0}};
    for (const Importer &importer : importers) {
        for (const auto &s : switches) {
            ImportTestEnvironment env;
            ImportMakeContents = s.contents;
            ImportMakeBookmarks = s.bookmarks;
            // A fresh environment is made for every importer and switch pair, so each import
            // starts from its own folders.
            const QString book = importer.import(env);
            const std::string label = std::string(importer.name) + " contents " + std::to_string(s.contents)
                + " bookmarks " + std::to_string(s.bookmarks);
            ASSERT_FALSE(book.isEmpty()) << label;
            // The contents span must appear exactly when the contents switch is non-zero, whatever
            // the bookmarks switch holds.
            EXPECT_EQ(book.contains(QLatin1String("<SPAN id=BCONTENTS>")), s.contents != 0) << label;
            // Contents always bring bookmarks. The bookmarks switch alone counts only for
            // importers that read it, so fb2 with {0, -1} expects no marker.
            const bool bookmarked = s.contents != 0 || (importer.readsBookmarks && s.bookmarks != 0);
            EXPECT_EQ(book.contains(QLatin1String(importer.bookmark)), bookmarked) << label;
        }
    }
}

// The contents caption is in the language of the book made, whatever value
// the book shown before left behind.
TEST(ContentsSwitches, CaptionIsInTheBooksLanguage)
{
    const struct
    {
        // Rows give only the name and import, so bookmark stays null and readsBookmarks false;
        // neither is used in this test.
        Importer importer;
        bool english;
    } books[] = {
        {{"text", ImportedText}, false},
        {{"tagged text", ImportedTaggedText}, true},
        {{"word html", ImportedWordHtml}, false},
        {{"english word html", ImportedEnglishWordHtml}, true},
        {{"xml", ImportedXml}, true},
        {{"fb2", ImportedFb2}, true},
    };
    for (const auto &book : books) {
        // Each book is made twice, once after each encoding a previous book may leave in
        // DefaultTextEncoding, and the caption must not follow that leftover value.
        for (const char *left : {"Win1251", "Win1252"}) {
            ImportTestEnvironment env;
            ImportMakeContents = -1;
            ImportMakeBookmarks = -1;
            DefaultTextEncoding = QLatin1String(left);
            const QString made = book.importer.import(env);
            // The English pattern is an alternation of two spellings; the caption must sit right
            // after the blue FONT tag and be followed directly by "<".
            const QString caption = book.english ? QStringLiteral("Table Of Contents|Table of Content")
                                                 : QStringLiteral("СОДЕРЖАНИЕ");
            EXPECT_TRUE(made.contains(QRegularExpression(QStringLiteral("<FONT color=#0000ff>(") + caption + ")<")))
                << book.importer.name << " after " << left;
        }
    }
    // DefaultTextEncoding is set back to Win1251 so tests that run later do not inherit Win1252
    // from the loop.
    DefaultTextEncoding = QStringLiteral("Win1251");
}
