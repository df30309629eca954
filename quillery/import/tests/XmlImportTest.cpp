#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/XmlImport.h"

#include <QString>
#include <vector>
#include <gtest/gtest.h>

namespace {

const char *const Book = R"(<?xml version="1.0" encoding="windows-1251"?>
<book>
<description><author><first-name>Jane</first-name><last-name>Roe</last-name></author>
<title>Other title</title><book-title>The
Book</book-title>
<annotation><p>&nbsp;</p></annotation></description>
<BODY>
<CHAPTER name="One"><P>- Hello, said she.</P><P>See <a href="x.htm">this</a> page.</P></CHAPTER>
<CHAPTER name="Два"></CHAPTER>
<CHAPTER name=""><P>Last words.</P></CHAPTER>
</BODY></book>)";

QString importedXml(const ImportTestEnvironment &env)
{
    const QString input = env.WriteInput("book.xml", EncodeText(QString::fromUtf8(Book), CodePageWindows1251));
    QString failure;
    const QString book = ImportXmlFile(input, "xml", BookWorkFolder, &failure);
    EXPECT_FALSE(book.isEmpty()) << failure.toStdString();
    return DecodeBytes(readBytes(book), CodePageUtf8);
}

} // namespace

TEST(ImportXmlFile, ChaptersHeadingsBookmarksAndContents)
{
    ImportTestEnvironment env;
    ImportMakeBookmarks = 1;
    ImportMakeContents = 1;
    const QString text = importedXml(env);
    EXPECT_TRUE(text.contains("<H2 id=BookAuthor align=center><FONT color=#ff0000>  Jane  Roe </FONT></H2>"))
        << text.toStdString();
    // A line end inside the title parts its words like a blank.
    EXPECT_TRUE(text.contains("<H2 id=BookTitle align=center><FONT color=#B90000> The Book</FONT></H2>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<FONT color=#001950><DIV align=center><A id=One|1 name=one|1><B>One</B></A></DIV></FONT>"));
    EXPECT_TRUE(text.contains("name=dva|2><B>Два</B>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<A id=no_name|3 name=no_name|3>"));
    EXPECT_TRUE(text.contains("Table of Content"));
    EXPECT_TRUE(text.contains("href=\"#one|1\">One</A>"));
    EXPECT_TRUE(text.contains("-&nbsp;Hello, said she."));
    EXPECT_TRUE(text.contains("See <a href=\"x.htm\">this</a> page.")); // the link keeps its tag end
    EXPECT_FALSE(text.contains("<I>&nbsp;&nbsp;&nbsp;&nbsp;")); // an annotation of "&nbsp;" adds nothing
    EXPECT_TRUE(text.contains("Last words."));

    ImportMakeBookmarks = 0;
    EXPECT_FALSE(importedXml(env).contains("BCONTENTS"));
}

// The contents caption is in the language of the book's own text, whatever
// the book shown before left behind, through the book opening's driver.
TEST(ImportXmlFile, ContentsCaptionFollowsTheBooksText)
{
    const QByteArray english = QByteArray(Book)
                                   .replace("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "")
                                   .replace("Last words.", "The reader\xE2\x80\x99s last words.");
    const struct
    {
        const char *label;
        QByteArray file;
        const char *left; // the value the book shown before left
        const char *caption;
    } cases[] = {
        {"english, windows-1251, one Russian word", EncodeText(QString::fromUtf8(Book), CodePageWindows1251), "Win1251",
         "Table of Content"},
        {"english, utf-8, curly quotes", english, "Win1251", "Table of Content"},
        {"russian, utf-8",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><book><BODY><CHAPTER name=\"Первая\"><P>Жил старик со своею "
         "старухой у самого синего моря.</P></CHAPTER></BODY></book>",
         "Win1252", "СОДЕРЖАНИЕ"},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        ImportMakeBookmarks = 1;
        ImportMakeContents = 1;
        DefaultTextEncoding = QLatin1String(c.left);
        const ImportResult result = RunImportDriver(*ImportDriverFor("xml"), RequestFor(env.WriteInput("book.xml", c.file)));
        ASSERT_FALSE(result.failed) << c.label;
        const QString text = DecodeBytes(readBytes(result.workingFile), CodePageUtf8);
        EXPECT_TRUE(text.contains(QStringLiteral("<FONT color=#0000ff>") + QString::fromUtf8(c.caption))) << c.label;
    }
    DefaultTextEncoding = QStringLiteral("Win1251");
}

// A file without body, chapter or paragraph markup is converted whole: no word
// of it, the description's included, is dropped.
TEST(ImportXmlFile, UnstructuredFileConvertedWhole)
{
    ImportTestEnvironment env;
    ImportMakeBookmarks = 1;
    const struct
    {
        const char *xml;
        const char *author; // nullptr: no author heading
        std::vector<const char *> words;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<notes>\n<description><author>Ann Lee</author><title>Catalogue</title></description>\n"
         "<item>Alpha beta</item><item>gamma</item>\n</notes>\n",
         "Ann Lee", {"Ann Lee", "Catalogue", "Alpha beta", "gamma"}},
        {"<note><to>Ann</to><body-text>not a body</body-text></note>", nullptr, {"Ann", "not a body"}},
        {"<?xml version=\"1.0\"?>\n<root>\n</root>\n", nullptr, {}},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput("plain.xml", c.xml);
        QString failure;
        const QString book = ImportXmlFile(input, "xml", BookWorkFolder, &failure);
        ASSERT_FALSE(book.isEmpty()) << c.xml << ": " << failure.toStdString();
        const QString text = DecodeBytes(readBytes(book), CodePageUtf8);
        EXPECT_EQ(text.contains("<H2 id=BookAuthor"), c.author != nullptr) << text.toStdString();
        const QString body = text.mid(text.lastIndexOf("</H2>") + 1);
        for (const char *word : c.words)
            EXPECT_TRUE(body.contains(QString::fromUtf8(word))) << word << " in " << text.toStdString();
    }
}

// A file cut short is damaged, and what was read is kept only when the user says so.
TEST(ImportXmlFile, OversizedOrCutShort)
{
    ImportTestEnvironment env;
    const QByteArray whole = EncodeText(QString::fromUtf8(Book), CodePageWindows1251);
    const QByteArray cut = whole.left(whole.indexOf("<P>See"));
    ResetUnansweredModals();
    const struct
    {
        QByteArray xml;
        int answer; // -1: no question; 0: "no"; 1: "yes"
        const char *failure; // nullptr: a book is made
    } cases[] = {
        {"<BOOK><BODY><P>" + QByteArray(1000001, 'w') + "</P></BODY></BOOK>", -1,
         "the file holds a text of more than 1000000 characters without markup"},
        {cut, 0, ""},
        {cut, 1, nullptr},
        {whole + "\r\n \r\n", -1, nullptr},
        {whole + "\r\n<!-- made by hand -->\x1a", -1, nullptr},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput("book.xml", c.xml);
        QString *question = c.answer < 0 ? nullptr : AnswerMessage(c.answer == 1);
        QString failure;
        const QString book = ImportXmlFile(input, "xml", BookWorkFolder, &failure);
        EXPECT_EQ(PendingModalAnswers(), 0) << c.xml.toStdString();
        EXPECT_EQ(UnansweredModals(), 0);
        if (question) {
            EXPECT_EQ(question->toStdString(), (input + "\r\nThe file is damaged: it ends before </book>; "
                                                + QString::number(cut.size()) + " bytes were read.\r\n"
                                                + "Keep the text that was read?").toStdString());
        }
        if (c.failure) {
            EXPECT_EQ(book, QString());
            EXPECT_EQ(failure.toStdString(), c.failure);
            continue;
        }
        ASSERT_FALSE(book.isEmpty()) << failure.toStdString();
        const QString text = DecodeBytes(readBytes(book), CodePageUtf8);
        EXPECT_TRUE(text.contains("Hello, said she.")) << text.toStdString();
        EXPECT_EQ(text.contains("Last words."), c.answer < 0);
    }
    // A root that closes itself has no end tag to miss.
    const QString input = env.WriteInput("empty.xml", "<?xml version=\"1.0\"?>\r\n<BOOK note=\"a > b\" lang='en'/>\r\n");
    QString failure;
    EXPECT_FALSE(ImportXmlFile(input, "xml", BookWorkFolder, &failure).isEmpty()) << failure.toStdString();
    EXPECT_EQ(UnansweredModals(), 0);
}

// What XML reads in a book is what its view shows, where HTML reads the same
// marks otherwise: a CDATA section holding "-->" and "<!--" is text, comments
// written "<!-->" and "<!--->" or holding markup are comments, and a
// reference past the last character (past 32 bits too) never wraps to
// another one; a processing instruction holding ">" shows nothing. A
// comment, CDATA section or instruction never closed is asked about, and the
// text after it is kept. Each book goes the way the main window opens it.
TEST(ImportXmlFile, TheViewShowsWhatXmlReads)
{
    const QString noCharacter = QString(QChar(0xFFFD));
    const struct
    {
        const char *name;
        const char *body; // between the first and the last paragraph
        const char *damage; // the question asked, or null for a whole book
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"cdata holds comment marks",
         "<P>Code: <![CDATA[a --> b <!-- c]]> CODEWORDS</P>\n<P>Second paragraph SECONDWORDS.</P>", nullptr,
         {"Code: a -> b <!- c CODEWORDS", "Second paragraph SECONDWORDS."},
         {"CDATA"}},
        {"short comment forms",
         "<!-->\n<P>HIDDEN1 commented out.</P>\n-->\n<!--->\n<P>HIDDEN2 commented out.</P>\n-->", nullptr,
         {},
         {"HIDDEN1", "HIDDEN2", "->"}},
        {"comment holding markup", "<!-- <P>HIDDEN3 commented out.</P> -->", nullptr, {}, {"HIDDEN3", "->"}},
        {"references past the last character",
         "<P>R0 &#4294967296; AFTER0 words</P>\n<P>R1 &#4294967337; AFTER1 words</P>\n"
         "<P>R2 &#x100000041; AFTER2 words</P>\n<P>R3 &#18446744073709551681; AFTER3 words</P>\n"
         "<P>R4 &#x110000; AFTER4 words</P>",
         nullptr,
         {"R0 " + noCharacter + " AFTER0 words", "R1 " + noCharacter + " AFTER1 words",
          "R2 " + noCharacter + " AFTER2 words", "R3 " + noCharacter + " AFTER3 words",
          "R4 " + noCharacter + " AFTER4 words"},
         {"&#"}},
        {"instructions holding \">\"",
         "<?page a > HIDDEN4 ?>\n<P>Before <?mark b > HIDDEN5 >> ?> AFTERPI words</P>", nullptr,
         {"AFTERPI words"},
         {"HIDDEN4", "HIDDEN5", "?>", ">"}},
        {"comment never closed", "<P>A comment <!-- never closed OPENWORDS</P>", "a comment is never closed",
         {"never closed OPENWORDS"},
         {"<!--"}},
        {"cdata never closed", "<P>Code <![CDATA[never closed <b>OPENWORDS</b></P>",
         "a CDATA section is never closed",
         {"never closed OPENWORDS"},
         {"CDATA"}},
        {"instruction never closed", "<P>An instruction <? never closed OPENWORDS</P>",
         "a processing instruction is never closed",
         {"never closed OPENWORDS"},
         {"<?"}},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<book>\n<BODY>\n"
                                          "<P>First words FIRSTWORDS.</P>\n")
            + c.body + "\n<P>Last paragraph LASTWORDS.</P>\n</BODY></book>\n";
        const QString input = env.WriteInput("book.xml", xml);
        SCOPED_TRACE(c.name);
        ExpectViewShows(input, c.damage, QStringList{"First words FIRSTWORDS.", "Last paragraph LASTWORDS."} + c.shown,
                        c.hidden);
    }
}
