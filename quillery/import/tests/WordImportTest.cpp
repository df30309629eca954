#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/TextExtractionImports.h"
#include "quillery/import/WordImport.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class WordImport : public ToolsFolderTest
{
};

QString Utf8Words(const QString &byteText)
{
    QString text = QString::fromUtf8(ByteTextToBytes(byteText));
    text.replace(QRegularExpression("<[^>]*>|&nbsp;"), " ");
    return text.simplified();
}

// A port on this machine that answers nobody: it counts who came.
class LocalListener
{
public:
    LocalListener()
    {
        socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(socketFd, 16) != 0
            || ::getsockname(socketFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~LocalListener()
    {
        if (socketFd >= 0)
            ::close(socketFd);
    }
    LocalListener(const LocalListener &) = delete;
    LocalListener &operator=(const LocalListener &) = delete;

    int connections() const
    {
        int count = 0;
        for (int client; (client = ::accept(socketFd, nullptr, nullptr)) >= 0; ++count)
            ::close(client);
        return count;
    }

    int port = 0;

private:
    int socketFd = -1;
};

} // namespace

TEST_F(WordImport, TellsFileTypesByContent)
{
    struct Case
    {
        QByteArray bytes;
        const char *type;
    } cases[] = {
        {QByteArray("\xD0\xCF\x11\xE0rest", 8), "doc"},
        {"{\\rtf1 text}", "rtf"},
        {"{\\RTF1 text}", "txt"}, // the signature is matched exactly
        {"<html><head><title>x</title></head>", "html"}, // five "<"
        {"<html><head><title>x</title>", "txt"}, // four "<"
        {"plain words", "txt"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = env.WriteInput(QString("type%1").arg(n++), c.bytes);
        EXPECT_EQ(DetectFileTypeByContent(path).toStdString(), c.type) << c.bytes.left(20).toStdString();
    }
}

TEST_F(WordImport, ReadsWord6TextFromCraftedFiles)
{
    const auto document = [](quint8 id, quint32 count, const QByteArray &text) {
        QByteArray bytes(1280, '\0');
        bytes[512] = char(id);
        for (int i = 0; i < 4; ++i)
            bytes[564 + i] = char((count >> (8 * i)) & 0xFF);
        return bytes + text;
    };
    QString text;
    const QByteArray body("a\x01" "b\x0B" "c\x0C" "d\x0D" "e\x1F" "f\x05" "g\tz", 16);
    EXPECT_TRUE(ReadWord6DocumentText(env.WriteInput("w6.doc", document(0xDC, 14, body)), text));
    EXPECT_EQ(text.toStdString(), "a\r\n b\r\n c\r\n d\r\nef g\t");
    // A count past the end reads what the file holds.
    EXPECT_TRUE(ReadWord6DocumentText(env.WriteInput("long.doc", document(0xDC, 0xFFFFFFFF, "abc")), text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(ReadWord6DocumentText(env.WriteInput("w97.doc", document(0xEC, 3, "abc")), text));
    EXPECT_FALSE(ReadWord6DocumentText(env.WriteInput("short.doc", QByteArray(512, '\0')), text));
}

// The user's page is never written: the word processor reads a copy that names
// the copies of the page's pictures, and its result names the originals again.
// A page saved under a document's name is read the same way.
TEST_F(WordImport, ReadsAnHtmlPageFromAConfinedCopy)
{
    QDir().mkpath(dir + "/site/pics");
    WritePicture(dir + "/site/pics/a.png", 3, 2, "PNG");
    const QByteArray page = "<html><body><p>text <img src=\"pics/a.png\"> <a href=\"notes.htm\">s</a>"
                            "<img src=\"../outside.png\"></p></body></html>";
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths + "cp \"$p\" \"" + dir.toUtf8() + "/seen.htm\"; "
                "printf '<html><head><meta name=\"author\" content=\"A\"/></head><body><p align=\"center\">x"
                "<img src=\"../WordInput/LwWordPicture_1.png\"/></p></body></html>' > \"$o/page.html\"");
    for (const char *name : {"site/page.html", "site/page.doc"}) {
        SCOPED_TRACE(name);
        const QString input = env.WriteInput(name, page);
        QString html;
        const QString *told = ExpectMessage();
        ASSERT_TRUE(WordImportDocument(input, BookWorkFolder, html, true));
        EXPECT_TRUE(told->startsWith("1 picture(s) of the page left out: only pictures from the page's folder"))
            << told->toStdString();
        EXPECT_EQ(readBytes(input), page);
        const QByteArray seen = readBytes(dir + "/seen.htm");
        EXPECT_EQ(seen, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
                        "<body><p>text <img src=\"LwWordPicture_1.png\"> <a href=\"LwWordLink_1\">s</a>"
                        "</p></body></html>");
        EXPECT_EQ(html, BookWorkFolder + "/page.html");
        EXPECT_TRUE(readBytes(html).contains("<o:Author>A</o:Author>"));
        EXPECT_TRUE(readBytes(html).contains("<p align=center>x<img src=\"pics/a.png\">")) << readBytes(html).toStdString();
    }
}

// The picture in the paragraph that becomes the book's title stays in the
// book, after the title's heading.
TEST_F(WordImport, TheTitlesPictureStaysInTheBook)
{
    QDir().mkpath(dir + "/site");
    WritePicture(dir + "/site/cover.png", 6, 4, "PNG");
    const QString input = env.WriteInput("site/page.html", "<html><body><p>Ann Writer</p><p>The Long Road <img "
                                                           "src=\"cover.png\"></p><p>Words of the page.</p></body></html>");
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths
                    + "printf '<html><body><p>Ann Writer</p><p>The Long Road <img src=\"../WordInput/LwWordPicture_1.png\"/></p>"
                "<p>Words of the page, and more words to make a paragraph of the book.</p></body></html>' "
                "> \"$o/page.html\"");
    const QString book = BookWorkFolder + "/page.html0";
    ASSERT_TRUE(ConvertHtmlToHtml0(input, book, "html"));
    const QByteArray made = readBytes(book);
    const qsizetype title = made.indexOf("<H2 id=BookTitle");
    const qsizetype picture = made.indexOf("<IMG");
    ASSERT_GE(title, 0) << made.toStdString();
    EXPECT_GT(picture, title) << made.toStdString();
    EXPECT_LT(picture, made.indexOf("Words of the page")) << made.toStdString();
    static const QRegularExpression source("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"");
    EXPECT_EQ(ImageFileSize(BookWorkFolder + "/" + source.match(QString::fromUtf8(made)).captured(1)), QSize(6, 4));
}

// The author a page names in its META is the book's author, and its first
// heading, which holds the page's title, is the title; a document's author
// property counts only where its text names that author too.
TEST_F(WordImport, APagesAuthorMetaNamesTheBooksAuthor)
{
    QDir().mkpath(dir + "/site");
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths + "b=$(basename \"$p\"); "
                "printf '<html><head><title>The Garden</title><meta name=\"author\" content=\"Ann Writer\"/></head>"
                "<body><h1>The Garden</h1><h2>In spring</h2><p>Words of the page, and more words to make a paragraph "
                "of the book.</p></body></html>' > \"$o/${b%.*}.html\"");
    const struct
    {
        const char *input;
        QByteArray bytes;
        QStringList authorAndTitle;
    } cases[] = {
        {"site/page.html", "<html><head><title>The Garden</title></head><body><p>x</p></body></html>",
         {"Ann Writer", "The Garden"}},
        {"site/page.rtf", "{\\rtf1 The Garden}", {"The Garden", "In spring"}},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput(c.input, c.bytes);
        const QString book = BookWorkFolder + "/page.html0";
        ASSERT_TRUE(ConvertHtmlToHtml0(input, book, QFileInfo(input).suffix())) << c.input;
        EXPECT_EQ(QStringList({CurrentBookAuthor, CurrentBookTitle}), c.authorAndTitle) << c.input;
        const QByteArray made = readBytes(book);
        EXPECT_LT(made.indexOf("<H2 id=BookAuthor"), made.indexOf("<H2 id=BookTitle")) << made.toStdString();
    }
}

TEST_F(WordImport, ConvertsRealDocAndRtfFiles)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    for (const char *name : {"story.doc", "story.rtf"}) {
        const QString book = BookWorkFolder + "/story.html0";
        QFile::remove(book);
        ASSERT_TRUE(ConvertHtmlToHtml0(QString(LW_TEST_DATA "/") + name, book, QFileInfo(name).suffix())) << name;
        QString text;
        ASSERT_TRUE(ReadByteTextFile(book, text));
        const QString words = Utf8Words(text);
        EXPECT_TRUE(words.contains(QString::fromUtf8("Иван Петров Зимняя дорога Глава первая Снег шёл"))) << words.toStdString();
        EXPECT_TRUE(words.contains(QString::fromUtf8("Глава вторая К вечеру ветер стих")));
        EXPECT_TRUE(words.contains(QString::fromUtf8("and nobody spoke.")));
        EXPECT_TRUE(text.contains("<H2 id=BookAuthor")) << name;
        EXPECT_EQ(text.count("<SPAN id=title>"), 2) << name;
    }
}

// With the default settings every row of a Word table becomes a justified,
// indented paragraph, its cells joined by a blank: short rows that look like
// headings ("NAME PRICE", "IV", "12") stay paragraphs, an empty row is an
// empty paragraph.
TEST_F(WordImport, TableRowsBecomeParagraphs)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    ASSERT_EQ(ConvertTablesToText, 1);
    const QString row = "\\trowd\\cellx3000";
    const QString rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                        "\\pard The price list of the small shop on the corner of the old street.\\par\n"
                        + row + "\\cellx6000\\pard\\intbl NAME\\cell PRICE\\cell\\row\n" + row
                        + "\\pard\\intbl IV\\cell\\row\n" + row + "\\pard\\intbl 12\\cell\\row\n" + row
                        + "\\pard\\intbl \\cell\\row\n"
                          "\\pard After the table the text of the shop goes on as it did before.\\par\n}\n";
    const QString source = dir + "/prices.rtf";
    writeBytes(source, rtf.toLatin1());
    const QString book = BookWorkFolder + "/prices.html0";
    ASSERT_TRUE(ConvertHtmlToHtml0(source, book, "rtf"));
    QString text;
    ASSERT_TRUE(ReadByteTextFile(book, text));
    QString rows;
    for (const char *row : {"NAME PRICE", "IV", "12", ""})
        rows += QString("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;") + row + "</DIV>\r\n";
    EXPECT_TRUE(text.contains(rows)) << text.toStdString();
    EXPECT_EQ(text.count("<SPAN id=title>") + text.count("<SPAN id=subtitle>"), 0) << text.toStdString();
}

// An ordinary HTML book: its pictures beside and below it come into the book
// with the text around them; a reference out of its folder or to the web
// leaves no tag, however the page writes it (comment forms, references in
// names and styles, a base address, srcset, an import chain of style sheets,
// data: and a link out), and the word processor reads none of them: nothing
// outside the folder is read (each file there would call the local port), nobody
// is called, and nothing is left in the program's style-sheet folder.
TEST_F(WordImport, HtmlBookKeepsItsPicturesAndReadsNothingElse)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    LocalListener web;
    ASSERT_GT(web.port, 0);
    const QString site = dir + "/site";
    QDir().mkpath(site + "/pics");
    QDir().mkpath(dir + "/private");
    WritePicture(site + "/pic.png", 40, 30, "PNG");
    WritePicture(site + "/pics/p2.png", 50, 20, "PNG");
    QFile::copy(LW_TEST_DATA "/lamp.gif", site + QString::fromUtf8("/pics/лес.gif")); // 30 by 10
    const QString secret = WritePicture(dir + "/private/secret.png", 77, 77, "PNG");
    ASSERT_TRUE(QFile::link(secret, site + "/pics/link.png"));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(web.port);
    env.WriteInput("private/chain.css", "@import url(" + address + "/chain2.css);\np { background: url(" + address
                                            + "/chain.png) }");
    env.WriteInput("site/style.css", "@import url(../private/chain.css);\nh1 { color: green }");
    const QStringList programSheets = QDir(CssFolder).entryList(QDir::Files);
    const QByteArray page = "<html><head><meta charset=\"utf-8\"><title>Garden</title><base href=\"" + address + "/\">"
                            "<link rel=\"stylesheet\" href=\"" + address + "/s.css\">"
                            "<link rel=\"stylesheet\" href=\"style.css\"></head><body>"
                            "<h1>The Garden</h1><p>A short book about the flowers of the garden, in pictures.</p>"
                            "<p>One <img src=\"pic.png\" srcset=\"" + address + "/big.png 2x\"> after one.</p>"
                            "<p>Two <img src=\"pics/p2.png\" width=\"50\"> after two.</p>"
                            "<p>Three <img src=\"pics/лес.gif\"> after three.</p>"
                            "<p>Four <img src=\"../private/secret.png\"> after four.</p>"
                            "<p>Five <img src=\"" + secret.toUtf8() + "\"> after five.</p>"
                            "<p>Six <img src=\"file://" + secret.toUtf8() + "\"> after six.</p>"
                            "<p>Seven <img src=\"" + address + "/web.png\"> after seven.</p>"
                            "<p>Eight <!--><img src=\"" + address + "/c1.png\">--> after eight.</p>"
                            "<p>Nine <img s&#114;c=\"" + address + "/c2.png\"> after nine.</p>"
                            "<p>Ten <img src=\"pics/link.png\"> <img src=\"data:image/png;base64,iVBORw0KGgo=\"> "
                            "<img src=\"gone.png\"> after ten.</p>"
                            "<p style=\"background: u&#114;l(" + address + "/t.png)\">The end.</p>"
                            "<!-- <img src=\"" + address + "/u.png\"></body></html>";
    const QString input = env.WriteInput("site/page.html", page);
    const QString book = BookWorkFolder + "/page.html0";
    const QString *told = ExpectMessage();
    ASSERT_TRUE(ConvertHtmlToHtml0(input, book, "html"));
    EXPECT_TRUE(told->startsWith("7 picture(s) of the page left out: only pictures from the page's folder"))
        << told->toStdString();
    EXPECT_TRUE(told->endsWith("\r\n1 picture(s) of the page left out: their files are missing or cannot be read: "
                               "gone.png"))
        << told->toStdString();
    EXPECT_TRUE(MsgFormTextF()->MsgTxt->toPlainText().startsWith("Missed css-files:\n\ns.css\n"));
    MsgFormTextF()->close();
    const QString text = QString::fromUtf8(readBytes(book));
    for (const char *words : {"after one.", "after two.", "after three.", "after four.", "after five.", "after six.",
                              "after seven.", "after eight.", "after nine.", "after ten.", "The end."})
        EXPECT_TRUE(text.contains(words)) << words;
    // Every picture tag is whole and names its picture in the book's folder.
    static const QRegularExpression wholeTag("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"[^<>]*>");
    QList<QSize> sizes;
    for (auto it = wholeTag.globalMatch(text); it.hasNext();)
        sizes.append(ImageFileSize(BookWorkFolder + "/" + it.next().captured(1)));
    EXPECT_EQ(text.count("<IMG"), sizes.size()) << text.toStdString();
    EXPECT_EQ(sizes, (QList<QSize> {{40, 30}, {50, 20}, {30, 10}})) << text.toStdString();
    for (const QString &file : QDir(BookWorkFolder).entryList(QDir::Files))
        EXPECT_NE(ImageFileSize(BookWorkFolder + "/" + file), QSize(77, 77)) << file.toStdString();
    EXPECT_EQ(web.connections(), 0);
    EXPECT_EQ(QDir(CssFolder).entryList(QDir::Files), programSheets);
}

// Through the word processor: the page's author META names the book's author,
// no-break spaces inside <pre> keep the words apart, a link to another page keeps the address the page wrote, pictures
// whose names hold a quote, a bracket or "%", or whose extension is in
// another script, come in, and pictures left out are told by their reason.
TEST_F(WordImport, HtmlBookKeepsWhatTheWordProcessorWouldLose)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const QString site = dir + "/site";
    QDir().mkpath(site);
    WritePicture(site + "/q\"uote.png", 11, 5, "PNG");
    WritePicture(site + "/a>b.png", 12, 5, "PNG");
    WritePicture(site + "/50%.png", 13, 5, "PNG");
    WritePicture(site + QString::fromUtf8("/фото.пнг"), 15, 5, "PNG");
    WritePicture(dir + "/out.png", 14, 5, "PNG");
    const QByteArray page = "<html><head><meta charset=\"utf-8\"><meta name=\"Author\" content=\"Ann Writer\">"
                            "<title>The Garden</title></head><body><h1>The Garden</h1><h2>In spring</h2>"
                            "<p>A short book about the flowers of the garden, in pictures.</p><pre>Раздел&nbsp;12.1 и&nbsp;&nbsp;раздел&#160;12.2</pre>"
                            "<p>See <a href=\"8bpp.html\">the other page</a> and <a href=\"#top\">the top</a>.</p>"
                            "<p>One <img src=\"q&quot;uote.png\"> two <img src=\"a>b.png\"> three <img "
                            "src=\"50%.png\"> four <img src=\"фото.пнг\"> after.</p>"
                            "<p>Gone <img src=\"gone.png\"> and out <img src=\"../out.png\"> the end.</p></body></html>";
    const QString input = env.WriteInput("site/page.html", page);
    const QString book = BookWorkFolder + "/page.html0";
    const QString *told = ExpectMessage();
    ASSERT_TRUE(ConvertHtmlToHtml0(input, book, "html"));
    EXPECT_EQ(*told, "1 picture(s) of the page left out: only pictures from the page's folder and the folders below it "
                     "are imported, not from other folders, from the web or from data: addresses.\r\n"
                     "1 picture(s) of the page left out: their files are missing or cannot be read: gone.png");
    const QString text = QString::fromUtf8(readBytes(book));
    QString byteText;
    ASSERT_TRUE(ReadByteTextFile(book, byteText));
    const QString words = Utf8Words(byteText);
    for (const char *expected : {"Раздел 12.1 и раздел 12.2", "One two three four after.", "Gone and out the end."})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << "\n" << words.toStdString();
    EXPECT_TRUE(text.contains("href=\"#8bpp.html\"")) << text.toStdString();
    // The page's author is the book's author; its first heading the title, ahead of the sub-heading.
    EXPECT_EQ(QStringList({CurrentBookAuthor, CurrentBookTitle}), QStringList({"Ann Writer", "The Garden"}));
    const qsizetype author = text.indexOf("<H2 id=BookAuthor");
    const qsizetype title = text.indexOf("<H2 id=BookTitle");
    EXPECT_TRUE(author >= 0 && author < title && title < text.indexOf("In spring")) << text.toStdString();
    EXPECT_FALSE(text.contains("WordInput")) << text.toStdString();
    static const QRegularExpression wholeTag("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"[^<>]*>");
    QList<QSize> sizes;
    for (auto it = wholeTag.globalMatch(text); it.hasNext();)
        sizes.append(ImageFileSize(BookWorkFolder + "/" + it.next().captured(1)));
    EXPECT_EQ(text.count("<IMG"), sizes.size()) << text.toStdString();
    EXPECT_EQ(sizes, (QList<QSize> {{11, 5}, {12, 5}, {13, 5}, {15, 5}})) << text.toStdString();
}

// Pictures whose names meet once written back into the word processor's page
// ("x>.png" and "x&#62;.png"; "a%20b.png" and "a b.png") each stay the
// picture their tag names, through the driver the main window opens a page with.
TEST_F(WordImport, PicturesWhoseNamesMeetStayApart)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const QString site = dir + "/twins";
    QDir().mkpath(site);
    WritePicture(site + "/x>.png", 41, 11, "PNG");
    WritePicture(site + "/x&#62;.png", 43, 11, "PNG");
    WritePicture(site + "/a%20b.png", 45, 11, "PNG");
    WritePicture(site + "/a b.png", 47, 11, "PNG");
    const QString input = env.WriteInput(
        "twins/page.html",
        "<html><head><meta charset=\"utf-8\"><title>twins</title></head><body><p>First paragraph.</p>"
        "<p>picture 0 before</p><img src=\"x&gt;.png\"><p>picture 0 after</p>"
        "<p>picture 1 before</p><img src=\"x&amp;#62;.png\"><p>picture 1 after</p>"
        "<p>picture 2 before</p><img src=\"a%2520b.png\"><p>picture 2 after</p>"
        "<p>picture 3 before</p><img src=\"a%20b.png\"><p>picture 3 after</p><p>Last paragraph.</p></body></html>");
    const ScopedChange keep(KeepBookFormat, -1);
    const ImportResult made = RunImportDriver(*ImportDriverFor("html"), RequestFor(input));
    ASSERT_FALSE(made.failed);
    const QString text = QString::fromUtf8(readBytes(made.workingFile));
    static const QRegularExpression wholeTag("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"[^<>]*>");
    QList<int> widths;
    for (auto it = wholeTag.globalMatch(text); it.hasNext();)
        widths.append(ImageFileSize(QFileInfo(made.workingFile).path() + "/" + it.next().captured(1)).width());
    EXPECT_EQ(widths, (QList<int> {41, 43, 45, 47})) << text.toStdString();
}

// The installation check names what the word processor said, or what is missing.
TEST_F(WordImport, InstallationCheckReportsWhatItFinds)
{
    const QByteArray savedPath = qgetenv("PATH");
    const struct
    {
        QByteArray script; // empty: no program at all
        QString title;
        QString start;
    } cases[] = {
        {"echo 'LibreOffice 7.4.7.2 40(Build:2)'", "MS Word check",
         "MS Word version: LibreOffice 7.4.7.2 40(Build:2)\r\n       it is suitable"},
        {"true", "MS Word installation check",
         "   MS Word VERSION: \r\nThe following options are not available with this Word version:\r\n\r\n1. "},
        {"", "MS Word installation check",
         "   MS Word IS NOT INSTALLED\r\nThe following options are not available without Word installation:"},
    };
    for (const auto &c : cases) {
        QFile::remove(dir + "/Tools/soffice");
        if (!c.script.isEmpty())
            writeScript(dir + "/Tools", "soffice", c.script);
        qputenv("PATH", QFile::encodeName(dir + "/Tools"));
        QString title, text;
        AnswerNextModal([&](QDialog *w) {
            title = w->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(w))
                text = box->text();
            else if (auto *box = qobject_cast<MsgFormWindow *>(w))
                text = box->text1->text();
            w->close();
        });
        CheckMsWordInstallation();
        qputenv("PATH", savedPath);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
    }
}

// A page's linked style sheets: the word processor reads a copy of the one
// beside it, next to its page, and nothing is left in the program's folder;
// the missing one is told in the style-sheet report, and the page stays as it was.
TEST_F(WordImport, LinkedStyleSheetsGoAlongAndTheMissingOnesAreTold)
{
    QDir().mkpath(dir + "/site");
    env.WriteInput("site/here.css", "p.c { text-align: center; }");
    const QByteArray page = "<HTML><HEAD><link href=\"here.css\" type=\"text/css\" rel=\"stylesheet\">"
                            "<link href=\"gone.css\" type=\"text/css\" rel=\"stylesheet\"></HEAD>"
                            "<BODY><p class=\"c\">Title</p><p>Words of the page.</p></BODY></HTML>";
    const QString input = env.WriteInput("site/page.html", page);
    QDir(CssFolder).removeRecursively(); // the folder the report names is made again
    const QStringList programSheets = QDir(CssFolder).entryList(QDir::Files);
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths + "cp \"$p\" \"" + dir.toUtf8() + "/seen.htm\"; "
                "cp \"$(dirname \"$p\")/LwWordSheet_1.css\" \"" + dir.toUtf8() + "/seen.css\"; "
                "printf '<html><body><p>Words of the page.</p></body></html>' > \"$o/page.html\"");
    const QString book = BookWorkFolder + "/page.html0";
    ASSERT_TRUE(ConvertHtmlToHtml0(input, book, "html"));
    EXPECT_EQ(readBytes(input), page);
    EXPECT_EQ(QDir(CssFolder).entryList(QDir::Files), programSheets);
    const QByteArray seen = readBytes(dir + "/seen.htm");
    EXPECT_TRUE(seen.contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"LwWordSheet_1.css\">"))
        << seen.toStdString();
    EXPECT_EQ(readBytes(dir + "/seen.css"), "p.c { text-align: center; }");
    EXPECT_FALSE(seen.contains("gone.css")) << seen.toStdString();
    MsgFormTextFWindow *report = MsgFormTextF();
    EXPECT_EQ(report->windowTitle(), " Cascading Style Sheets not found");
    EXPECT_TRUE(report->MsgTxt->toPlainText().startsWith("Missed css-files:\n\ngone.css\n"))
        << report->MsgTxt->toPlainText().toStdString();
    // The folder it names is the one the sheets are looked for in, named whole, and it is there.
    EXPECT_TRUE(report->MsgTxt->toPlainText().endsWith("subdirectory:\n" + QDir::toNativeSeparators(CssFolder)))
        << report->MsgTxt->toPlainText().toStdString();
    EXPECT_TRUE(QFileInfo(CssFolder).isDir());
    report->close();
}

// A Russian FAQ whose answers are indented preformatted blocks, opened through
// the real word processor: the page's author and first heading name the book,
// the questions head their parts, and every line of every block, the preface
// at the top as well, is a paragraph of its own that names nothing and heads nothing.
TEST_F(WordImport, FaqOfPreformattedAnswersKeepsItsLinesAsText)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const QByteArray page = readBytes(LW_TEST_DATA "/rocket-faq.html");
    QDir().mkpath(dir + "/faq");
    const QString input = env.WriteInput("faq/rocket-faq.html", page);
    const ScopedChange keep(KeepBookFormat, -1);
    const ImportResult made = RunImportDriver(*ImportDriverFor("html"), RequestFor(input));
    ASSERT_FALSE(made.failed);
    const QByteArray book = readBytes(made.workingFile);
    EXPECT_EQ(VisibleParagraphs(book).head.join(" | ").toStdString(), "Андрей Смирнов | Rocket eBook: вопросы и ответы");
    EXPECT_EQ(PreformattedLinesFault(PreformattedLines(page), book).toStdString(), "") << book.toStdString();
    EXPECT_EQ(QString::fromUtf8(book).count(QRegularExpression("<SPAN id=(sub)?title>")), 22) << book.toStdString();
}

// A manual opened through the real word processor, which writes a definition
// without a paragraph of its own: each definition, with the commands in code
// inside it, is one paragraph, whose tags of a sentence leave no blank, and
// each line of a program keeps its blanks and characters. The manual of a
// program on this machine is read too, when it is there.
TEST_F(WordImport, ManualKeepsItsDefinitionsAndProgramText)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const ScopedChange keep(KeepBookFormat, -1);
    const QByteArray manual
        = "<html><head><meta charset=\"utf-8\"><title>calc</title></head><body><h2>1.2 Command Line Options</h2>"
          "<p><code>calc</code> takes the following options from the command line:</p><dl compact=\"compact\">"
          "<dt><code>-w, --warn</code></dt>\n<dd><p>Give warnings for extensions to POSIX <code>calc</code>.\n</p>"
          "\n</dd>\n<dt><code>-q, --quiet</code></dt>\n<dd><p>Do not print the normal <code>calc</code> welcome.\n"
          "</p>\n</dd>\n<dt><code>-g</code></dt>\n<dd>See \"<code>/etc/group</code>\" and <code>crypt</code>(3); "
          "W<font color=red>o</font>rd, \u2018<samp>-o</samp>\u2019.</dd>\n</dl>\n<p>An example of a program:</p><pre "
          "class=\"example\">\ndefine f (x) {\n"
          "  if (x &lt;= 1) return (1);\n\treturn (f(x-1) * x);  /* x! ... */\n}\n</pre>"
          "<p>The end of the manual.</p></body></html>";
    const QString systemManual = QStringLiteral("/usr/share/doc/bc/bc.html");
    QList<QByteArray> pages = {manual};
    if (QFileInfo(systemManual).isReadable())
        pages << readBytes(systemManual);
    // The text of a piece of the page: tags gone, references decoded, tabs to stops of eight.
    const auto pageText = [](QString piece) {
        static const QRegularExpression tag("<[^>]*>");
        piece.remove(tag).replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        QString expanded;
        for (const QChar c : piece)
            expanded += c == u'\t' ? QString(8 - expanded.size() % 8, u' ') : QString(c);
        return expanded;
    };
    static const QRegularExpression definition("<dd>(.*?)</dd>", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block("<pre[^>]*>\\n?(.*?)\\n?</pre>", QRegularExpression::DotMatchesEverythingOption);
    QDir().mkpath(dir + "/man");
    for (const QByteArray &page : pages) {
        const QString input = env.WriteInput("man/manual.html", page);
        const ImportResult made = RunImportDriver(*ImportDriverFor("html"), RequestFor(input));
        ASSERT_FALSE(made.failed);
        const QByteArray book = readBytes(made.workingFile);
        const QStringList paragraphs = ParagraphCharacters(book);
        QStringList paragraphWords;
        for (const QString &paragraph : paragraphs)
            paragraphWords << WordsOf(paragraph).join(u' ');
        const QString text = QString::fromUtf8(page);
        int definitions = 0;
        for (auto it = definition.globalMatch(text); it.hasNext();) {
            const QString content = it.next().captured(1);
            if (content.count("<p") > 1 || content.contains("<pre") || content.contains("<table"))
                continue; // a definition of several blocks
            const QString words = WordsOf(pageText(content)).join(u' ');
            EXPECT_TRUE(paragraphWords.contains(words)) << words.toStdString() << " in " << book.toStdString();
            ++definitions;
        }
        EXPECT_GE(definitions, 2);
        // The tags of a sentence leave no blank in a definition without a paragraph of its own.
        if (page == manual) {
            EXPECT_TRUE(paragraphs.contains("See \"/etc/group\" and crypt(3); Word, \u2018-o\u2019."))
                << book.toStdString();
        }
        qsizetype from = 0;
        for (auto it = block.globalMatch(text); it.hasNext();) {
            for (const QString &written : it.next().captured(1).split(u'\n')) {
                const QString line = pageText(written);
                if (line.trimmed().isEmpty())
                    continue;
                const qsizetype at = paragraphs.indexOf(line, from);
                EXPECT_GE(at, from) << line.toStdString() << " in " << book.toStdString();
                from = at < 0 ? from : at + 1;
            }
        }
    }
}
