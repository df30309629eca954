// LIT books through a stand-in extractor that writes a prepared package the
// way the real one does: parts joined in each import mode, style sheets kept
// out of the text and copied beside the book, the thumbnail left out, the
// cover scaled, and the parts that the extractor did not write named as left
// out. Books made here as LIT files go through the real extractor, where it is.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/forms/ModalSeam.h"
#include "platform/image/ImageService.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/HtmlBookCleanup.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/LitFunctions.h"
#include "quillery/import/LitImport.h"
#include "quillery/import/LitUnpackCopy.h"
#include "quillery/testing/LitBookWriter.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace {

QByteArray Package(const QByteArray &items, const QByteArray &spine = "")
{
    return "<?xml version=\"1.0\"?>\n<package unique-identifier=\"id\">\n<metadata><dc-metadata>\n"
           "<dc:Title>The Long Road</dc:Title>\n<dc:Creator file-as=\"Writer\">Ann Writer</dc:Creator>\n"
           "</dc-metadata></metadata>\n<manifest>\n"
        + items
        + "</manifest>\n<spine>" + spine + "</spine>\n<guide>\n"
          "<reference type=\"other.ms-coverimage\" title=\"Cover\" href=\"cover.png\" />\n</guide>\n</package>\n";
}

const QByteArray GoodItems =
    "<item id=\"part1\" href=\"part1.htm\" media-type=\"text/x-oeb1-document\" />\n"
    "<item id=\"part2\" href=\"part2.htm\" media-type=\"text/x-oeb1-document\" />\n"
    "<item id=\"style\" href=\"style.css\" media-type=\"text/x-oeb1-css\" />\n"
    "<item id=\"pic\" href=\"pic.png\" media-type=\"image/png\" />\n"
    "<item id=\"thumb\" href=\"thumb.png\" media-type=\"image/png\" />\n"
    "<item id=\"up\" href=\"../../secret.htm\" media-type=\"text/x-oeb1-document\" />\n"
    "<item id=\"back\" href=\"..\\..\\secret.htm\" media-type=\"text/x-oeb1-document\" />\n"
    "<item id=\"far\" href=\"SECRET_PATH\" media-type=\"text/x-oeb1-document\" />\n"
    "<item id=\"odd\" href=\"part3.htm\" class=\"x\" media-type=\"text/x-oeb1-document\" />\n";

const QByteArray Part1 = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                         "<title>first part</title></head><body>\n"
                         "<h2>Ann Writer</h2>\n<h2>The Long Road</h2>\n<h1>Chapter One</h1>\n<p>The snow fell <a href=\"part1.htm#n1\">all night</a>.</p>\n"
                         "<p id=\"n1\">Nobody in the village spoke of leaving.</p>\n<p><img src=\"pic.png\"></p>\n"
                         "</body></html>\n";
const QByteArray Part2 = "<html><head><meta http-equiv=\"x\" content=\"y\"><title>second part</title></head>\n"
                         "<body>\n<h1>Chapter Two</h1>\n<p>Toward evening the wind dropped.</p>\n</body></html>\n";
const char *BookWords = "Ann Writer The Long Road Chapter One The snow fell all night Nobody in the village spoke of leaving "
                        "Chapter Two Toward evening the wind dropped";

// A stand-in extractor that writes the files of `package` where the real one
// writes a book: into the folder named by its last argument, with a trailing "/".
QByteArray UnpackInto(const QString &package)
{
    return "for a; do o=\"$a\"; done; case \"$o\" in */) cp -r \"" + package.toUtf8() + "\"/. \"$o\";; esac";
}

class LitImport : public ::testing::Test
{
protected:
    ImportTestEnvironment env;
    QString dir = env.ProgramFolderPath();
    QString package = dir + "/package";
    void SetUp() override
    {
        QDir().mkpath(dir + "/Tools");
        QDir().mkpath(package);
        SetOutsideProgramFolder(dir);
        CurrentBookName = "road";
        KeepBookFormat = 0;
        ReformatHtml = 0;
        const QString secret = env.WriteInput("secret.htm", "<html><body><p>Forbidden words</p></body></html>");
        writeBytes(package + "/tmp.opf", Package(QByteArray(GoodItems).replace("SECRET_PATH", secret.toUtf8())));
        writeBytes(package + "/part1.htm", Part1);
        writeBytes(package + "/part2.htm", Part2);
        writeBytes(package + "/part3.htm", "<html><body><p>Skipped words</p></body></html>");
        writeBytes(package + "/style.css", "p { text-indent: 1em } .sheetword { color: red }");
        WritePicture(package + "/pic.png", 20, 20, "PNG");
        WritePicture(package + "/thumb.png", 10, 10, "PNG");
        WritePicture(package + "/cover.png", 800, 1000, "PNG");
        writeScript(dir + "/Tools", "clit", UnpackInto(package));
    }
    void TearDown() override
    {
        SetOutsideProgramFolder(QString());
        KeepBookFormat = -1;
        ReformatHtml = 0;
    }
    // A word processor that drops paragraph ids, as the real one does with
    // the first, and refuses a page whose meta names a charset other than the
    // UTF-8 it is written in (one it would misread).
    void UseWordProcessorStandIn()
    {
        writeScript(dir + "/Tools", "soffice",
                    WordStandInPaths + "b=$(basename \"$p\"); "
                    "grep -io '<meta[^>]*>' \"$p\" | grep -viq 'charset=utf-8' && exit 1; "
                    "sed -e 's/<p id=[A-Za-z]*>/<p>/g' \"$p\" > \"$o/${b%.*}.html\"");
    }
    QString Import()
    {
        imported = ImportLitFile(RequestFor(env.WriteInput("road.lit", "ITOLITLS")));
        return imported.workingFile;
    }
    ImportResult imported; // the last import's result
};

void ExpectWholeBook(const QByteArray &made)
{
    const VisibleBook visible = VisibleParagraphs(made);
    EXPECT_EQ(FirstLostWord(WordsOf(BookWords), visible).toStdString(), "") << Joined(visible);
    for (const char *word : {"Forbidden", "Skipped", "sheetword", "second part"})
        EXPECT_FALSE(made.contains(word)) << word << ": " << made.toStdString();
}

// The book parses as HTML, when the checker is here.
void ExpectParses(const QString &book)
{
    if (FindOutsideProgram("xmllint").isEmpty())
        return;
    QProcess lint;
    lint.start("xmllint", {"--html", "--noout", book});
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

} // namespace

TEST_F(LitImport, AsIsJoinsThePartsWithTheirPicturesAndCover)
{
    const QString book = Import();
    ASSERT_EQ(book, BookWorkFolder + "/road.html0");
    EXPECT_FALSE(imported.failed);
    const QByteArray made = readBytes(book);
    ExpectWholeBook(made);
    ExpectParses(book);
    EXPECT_TRUE(made.contains("<a href=\"#n1\">")) << made.toStdString();
    EXPECT_EQ(made.count("<html>"), 1);
    EXPECT_TRUE(made.contains("<title>first part</title>")); // the first part keeps its head
    EXPECT_TRUE(QFile::exists(BookWorkFolder + "/pic.png"));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/thumb.png"));
    EXPECT_TRUE(QFile::exists(BookWorkFolder + "/style.css"));
    EXPECT_FALSE(QFile::exists(CssFolder + "/style.css")); // nothing of the book in the program's folder
    // The cover, shown 400 wide and in proportion, right after the body tag.
    EXPECT_TRUE(made.contains("<IMG style=\"WIDTH: 400; HEIGHT: 500\" src=\"CoverPicture.png\">"));
    EXPECT_TRUE(QFile::exists(BookWorkFolder + "/CoverPicture.png"));
    EXPECT_LT(made.indexOf("CoverPicture.png"), made.indexOf("Chapter One"));
    EXPECT_EQ(CurrentBookTitle, "The Long Road");
    EXPECT_EQ(CurrentBookAuthor, "Ann Writer");
    EXPECT_EQ(QDir(InstanceTempFolder).entryList({"UnpackedHtmls*"}, QDir::Dirs), QStringList());
    // The parts whose files the extractor did not write are named to the user.
    ASSERT_EQ(imported.warnings.size(), 1);
    EXPECT_TRUE(imported.warnings[0].startsWith("Parts of the book left out: the unpacker wrote nothing of them: "
                                                "../../secret.htm, ..\\..\\secret.htm, /"))
        << imported.warnings[0].toStdString();
}

TEST_F(LitImport, ReformatAndKeepFormatKeepEveryWord)
{
    ReformatHtml = 1;
    QString book = Import();
    ASSERT_EQ(book, BookWorkFolder + "/road.html0");
    QByteArray made = readBytes(book);
    ExpectWholeBook(made);
    ExpectParses(book);
    EXPECT_TRUE(made.contains("<H2 id=BookTitle align=center>")) << made.toStdString();
    EXPECT_TRUE(made.contains("The Long Road</B></FONT></H2>"));
    EXPECT_LT(made.indexOf("<H2 id=BookAuthor"), made.indexOf("<H2 id=BookTitle"));

    UseWordProcessorStandIn();
    KeepBookFormat = -1;
    CurrentBookTitle = CurrentBookAuthor = "stale";
    book = Import();
    ASSERT_EQ(book, BookWorkFolder + "/road.html0");
    made = readBytes(book);
    ExpectWholeBook(made);
    // The package's author and title become the book's headings, author first.
    const qsizetype author = made.indexOf("<H2 id=BookAuthor align=center>");
    const qsizetype title = made.indexOf("<H2 id=BookTitle align=center>");
    ASSERT_GE(author, 0) << made.toStdString();
    EXPECT_LT(author, title);
    EXPECT_LT(author, made.indexOf("Ann Writer"));
    EXPECT_LT(title, made.indexOf("The Long Road"));
    EXPECT_EQ(CurrentBookAuthor, "Ann Writer");
    EXPECT_EQ(CurrentBookTitle, "The Long Road");
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/LitHtml_000.htm"));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/LitHtml_000.html"));
}

TEST_F(LitImport, FailuresTellTheUser)
{
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
    } cases[] = {
        {"no extractor", [&] { QFile::remove(dir + "/Tools/clit"); }},
        {"extractor writes nothing", [&] { writeScript(dir + "/Tools", "clit", "exit 0"); }},
        {"extractor stops at damage before writing a part", [&] { writeScript(dir + "/Tools", "clit", "exit 255"); }},
        {"href not followed by the media type",
         [&] {
             writeBytes(package + "/tmp.opf",
                        Package("<item id=\"p\" href=\"part1.htm\" class=\"x\" media-type=\"text/x-oeb1-document\" />"));
         }},
        {"style sheets only",
         [&] { writeBytes(package + "/tmp.opf", Package("<item id=\"s\" href=\"style.css\" media-type=\"text/x-oeb1-css\" />")); }},
    };
    for (const Case &c : cases) {
        c.arrange();
        if (std::string(c.what) == "no extractor" && !FindOutsideProgram("clit").isEmpty())
            continue; // the real extractor on the PATH would run
        QString *message = ExpectMessage();
        EXPECT_EQ(Import(), QString()) << c.what;
        EXPECT_TRUE(imported.failed) << c.what;
        EXPECT_TRUE(message->endsWith("\r\ncannot convert lit-file to html-file")) << c.what;
        EXPECT_EQ(QDir(InstanceTempFolder).entryList({"UnpackedHtmls*"}, QDir::Dirs), QStringList());
    }
}

// An extractor that stops at damage after writing the package: the user is
// told how much was read, and the book is made only when the user keeps it;
// parts written empty hold nothing to keep.
TEST_F(LitImport, DamagedBookIsKeptOnlyWhenAsked)
{
    writeScript(dir + "/Tools", "clit", UnpackInto(package) + "; exit 255");
    for (const bool keep : {false, true}) {
        QString *question = AnswerMessage(keep);
        const QString book = Import();
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_TRUE(question->contains("The file is damaged: the unpacker stopped at an error; 2 text parts ("))
            << question->toStdString();
        EXPECT_TRUE(question->endsWith("bytes) were read.\r\nKeep the text that was read?")) << question->toStdString();
        EXPECT_EQ(imported.failed, !keep);
        EXPECT_EQ(book, keep ? BookWorkFolder + "/road.html0" : QString());
        if (keep)
            ExpectWholeBook(readBytes(book));
        EXPECT_EQ(QDir(InstanceTempFolder).entryList({"UnpackedHtmls*"}, QDir::Dirs), QStringList());
    }
    writeBytes(package + "/tmp.opf",
               Package("<item id=\"empty\" href=\"empty.htm\" media-type=\"text/x-oeb1-document\" />"));
    writeBytes(package + "/empty.htm", "");
    QString *message = ExpectMessage();
    EXPECT_EQ(Import(), QString());
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_TRUE(imported.failed);
    EXPECT_TRUE(message->endsWith("\r\nthe file is damaged: none of its text could be read")) << message->toStdString();
}

// A book whose spine reads its files in another order than its manifest lists
// them opens in the spine's order in every mode; the front matter, a bare
// text part, stays a paragraph of its own before the contents. In the
// keep-format mode a class that the book's style sheet centres makes a title.
TEST_F(LitImport, PartsFollowTheSpineAndCentredClassesBecomeTitles)
{
    writeBytes(package + "/tmp.opf",
               Package("<item id=\"contents\" href=\"contents.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"late\" href=\"late.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"early\" href=\"early.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"front\" href=\"front.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"style\" href=\"style.css\" media-type=\"text/x-oeb1-css\" />\n",
                       "<itemref idref=\"front\" /><itemref idref=\"contents\" /><itemref idref=\"early\" />"
                       "<itemref idref=\"late\" />"));
    writeBytes(package + "/front.htm", "<html><body>Published by the Hill Press<br>All rights kept</body></html>");
    writeBytes(package + "/contents.htm", "<html><body><div>Contents list</div></body></html>");
    writeBytes(package + "/early.htm",
               "<html><head><link href=\"style.css\" type=\"text/css\"></head><body>"
               "<p class=\"chapter\">Introduction</p><p>The first words of the guide.</p></body></html>");
    writeBytes(package + "/late.htm",
               "<html><body><p class=\"chapter\">Where to get help</p><p>The last words of the guide.</p></body></html>");
    writeBytes(package + "/style.css", "p { text-indent: 1em }\r\np.chapter { text-align: center; }\r\n");
    UseWordProcessorStandIn();
    const struct
    {
        const char *mode;
        int keep, reformat;
    } modes[] = {{"as is", 0, 0}, {"reformat", 0, 1}, {"keep format", -1, 0}};
    for (const auto &m : modes) {
        KeepBookFormat = m.keep;
        ReformatHtml = m.reformat;
        const QString book = Import();
        ASSERT_EQ(book, BookWorkFolder + "/road.html0") << m.mode;
        const QByteArray made = readBytes(book);
        qsizetype at = -1;
        for (const char *words : {"Published by", "Contents list", "Introduction", "The first words", "Where to get help",
                                  "The last words"}) {
            const qsizetype next = made.indexOf(words);
            EXPECT_GT(next, at) << m.mode << ": " << words << "\n" << made.toStdString();
            at = next;
        }
        if (m.keep == 0 && m.reformat == 0)
            continue; // the source's own HTML: its blocks stay as they were
        const VisibleBook visible = VisibleParagraphs(made);
        for (const QString &paragraph : visible.head + visible.body)
            EXPECT_FALSE(paragraph.contains("rights") && paragraph.contains("Contents")) << m.mode << ": " << Joined(visible);
    }
    // The centred class made titles of the chapter heads in the last (keep-format) book.
    const QByteArray made = readBytes(BookWorkFolder + "/road.html0");
    for (const char *title : {"Introduction", "Where to get help"}) {
        const qsizetype at = made.indexOf(title);
        EXPECT_GT(made.lastIndexOf("id=title", at), made.lastIndexOf("</P>", at)) << title << "\n" << made.toStdString();
    }
    EXPECT_TRUE(ImportStyleText.isEmpty());
}

// A part that is no page, only the paragraphs of one, goes through the text
// engine as a part of the book: a short paragraph (a date, one word, a
// heading, a byline) stays apart from the long one after it.
TEST_F(LitImport, APartThatIsNoPageKeepsItsParagraphs)
{
    const QStringList paragraphs
        = {"12 марта 1883",  "Толстый только что пообедал на вокзале, и губы его, подернутые маслом, лоснились.",
           "Morning",        "The thin one had just stepped out of the train and was laden with suitcases and bundles.",
           "At the Station", "He smelt of ham and coffee grounds, and a thin woman peeped from behind his back.",
           "Anton Chekhov",  "Two friends met at the Nikolaevsky railway station: one was fat, the other thin."};
    QByteArray part;
    for (const QString &paragraph : paragraphs)
        part += "<p>" + paragraph.toUtf8() + "</p>";
    writeBytes(package + "/dated.htm", part);
    const QString joined = dir + "/joined.htm";
    LitStandardizeHtml({package + "/part2.htm", package + "/dated.htm"}, joined, "lit");
    const VisibleBook visible = VisibleParagraphs(readBytes(joined));
    for (const QString &paragraph : paragraphs)
        EXPECT_TRUE(visible.body.contains(paragraph)) << paragraph.toStdString() << "\n" << Joined(visible);
}

// The extractor writes a book's page on one line, its letters as numeric
// references and a preformatted block's lines with bare line feeds. Such
// blocks, few or many and with attributes, keep the paragraphs around them,
// every word and each line with its indent in the keep-format route.
TEST_F(LitImport, PreformattedBlocksKeepTheParagraphs)
{
    const auto references = [](const QString &text) {
        QByteArray out;
        for (const QChar c : text)
            out += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : "&#" + QByteArray::number(c.unicode()) + ";";
        return out;
    };
    UseWordProcessorStandIn();
    KeepBookFormat = -1;
    writeBytes(package + "/tmp.opf", Package("<item id=\"faq\" href=\"faq.htm\" media-type=\"text/x-oeb1-document\" />"));
    for (const int everyNth : {4, 1}) {
        QByteArray page = "<html><head><title>FAQ</title></head><body>";
        QString words = "Ann Writer The Long Road ";
        for (int i = 0; i < 12; ++i) {
            const QString question = QString("Вопрос %1. Как сохранить письма?").arg(i);
            page += "<p>" + references(question) + "</p>";
            words += question + " ";
            if (i % everyNth == 0) {
                page += "<pre class=\"code\">" + references("  папка входящие\n  папка отправленные") + "</pre>";
                words += "папка входящие папка отправленные ";
            }
        }
        writeBytes(package + "/faq.htm", page + "</body></html>");
        const QString book = Import();
        ASSERT_EQ(book, BookWorkFolder + "/road.html0") << everyNth;
        const VisibleBook visible = VisibleParagraphs(readBytes(book));
        EXPECT_EQ(FirstLostWord(WordsOf(words), visible).toStdString(), "") << Joined(visible);
        const QStringList paragraphs = ParagraphCharacters(readBytes(book));
        for (const char *line : {"  папка входящие", "  папка отправленные"})
            EXPECT_EQ(paragraphs.count(QString::fromUtf8(line)), 12 / everyNth) << everyNth << ": " << Joined(visible);
        for (int i = 0; i < 12; ++i) {
            const QString start = QString("Вопрос %1.").arg(i);
            EXPECT_TRUE(std::any_of(visible.body.begin(), visible.body.end(),
                                    [&](const QString &paragraph) { return paragraph.startsWith(start); }))
                << everyNth << ": " << start.toStdString() << "\n" << Joined(visible);
        }
    }
}

// In the default settings (keep format) the pictures of the book's parts come
// into the book, from beside the parts and below; only a picture from outside
// the book is left out, and the user is told of that one alone.
TEST_F(LitImport, KeepFormatBringsTheBooksPictures)
{
    UseWordProcessorStandIn();
    KeepBookFormat = -1;
    QDir().mkpath(package + "/images");
    WritePicture(package + "/images/map.png", 30, 10, "PNG");
    WritePicture(dir + "/outside.png", 77, 77, "PNG");
    writeBytes(package + "/tmp.opf",
               Package("<item id=\"one\" href=\"one.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"two\" href=\"two.htm\" media-type=\"text/x-oeb1-document\" />\n"
                       "<item id=\"pic\" href=\"pic.png\" media-type=\"image/png\" />\n"
                       "<item id=\"map\" href=\"images/map.png\" media-type=\"image/png\" />\n"));
    writeBytes(package + "/one.htm", "<html><body><h1>Chapter One</h1><p>The snow fell all night.</p>"
                                     "<p><img src=\"pic.png\"></p><p>Nobody in the village spoke of leaving.</p>"
                                     "</body></html>");
    writeBytes(package + "/two.htm", "<html><body><h1>Chapter Two</h1><p>Toward evening the wind dropped.</p>"
                                     "<p><img src=\"images/map.png\"> <img src=\"../../outside.png\"></p>"
                                     "<p>The road came back.</p></body></html>");
    QString *told = ExpectMessage();
    const QString book = Import();
    ASSERT_EQ(book, BookWorkFolder + "/road.html0");
    EXPECT_TRUE(told->startsWith("1 picture(s) of the page left out: only pictures from the page's folder"))
        << told->toStdString();
    const QString made = QString::fromUtf8(readBytes(book));
    static const QRegularExpression source("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"");
    QList<QSize> sizes;
    for (auto it = source.globalMatch(made); it.hasNext();)
        sizes.append(ImageFileSize(BookWorkFolder + "/" + it.next().captured(1)));
    // The cover first, then the parts' pictures in their order.
    EXPECT_EQ(sizes, (QList<QSize> {{800, 1000}, {20, 20}, {30, 10}})) << made.toStdString();
    EXPECT_LT(made.indexOf("WordLw_1"), made.indexOf("Nobody in the village"));
    EXPECT_GT(made.indexOf("WordLw_2"), made.indexOf("Toward evening"));
}

namespace {

// The pictures the book's IMG tags show, by their sizes in pixels, in the book's order.
QList<QSize> ShownPictureSizes(const QString &book)
{
    static const QRegularExpression source("<IMG\\b[^<>]*\\bsrc=\"([^\"<>]+)\"", QRegularExpression::CaseInsensitiveOption);
    QList<QSize> sizes;
    for (auto it = source.globalMatch(QString::fromUtf8(readBytes(book))); it.hasNext();)
        sizes.append(ImageFileSize(BookWorkFolder + "/" + it.next().captured(1)));
    return sizes;
}

// LIT files made for the test, opened through the import the main window
// runs for the "lit" extension, with the real extractor.
class RealExtractorLit : public LitImport
{
protected:
    void SetUp() override
    {
        LitImport::SetUp();
        QFile::remove(dir + "/Tools/clit");
        if (FindOutsideProgram("clit").isEmpty())
            GTEST_SKIP() << "the LIT extractor (clit) is not installed";
    }
    ImportResult Open(const QByteArray &lit)
    {
        const QString path = env.WriteInput("book.lit", lit);
        return RunImportDriver(*ImportDriverFor("lit"), BookImportRequest(path, "lit"));
    }
    QByteArray Picture(int width, int height, const char *format)
    {
        return readBytes(WritePicture(dir + "/picture." + QString(format).toLower(), width, height, format));
    }
};

} // namespace

namespace {

// The paragraphs of a real story (one a line) dealt in order into `count` pages.
QList<LitPage> StoryPages(const QString &story, int count)
{
    const QStringList paragraphs = story.split(u'\n', Qt::SkipEmptyParts);
    QList<LitPage> pages(count);
    for (int i = 0; i < count; ++i) {
        for (qsizetype at = paragraphs.size() * i / count; at < paragraphs.size() * (i + 1) / count; ++at)
            pages[i].Paragraph(paragraphs[at].trimmed());
    }
    return pages;
}

QString Story()
{
    return QString::fromUtf8(readBytes(QStringLiteral(LW_TEST_DATA "/realtexts/Хамелеон.txt")));
}

// Where a name that climbs out of the unpack folder would lead: this copy's Temp and the folders above it.
QStringList FoldersAbove()
{
    QStringList above;
    for (QString folder = InstanceTempFolder; above.size() < 8; folder += "/..")
        above << QDir::cleanPath(folder);
    return above;
}

} // namespace

// A story whose parts the book names in other scripts ("жук.htm",
// "café.htm"), twice the same ("s.htm"), with characters that the package
// writes as references or leaves bare ("&", "<", a quote), or so that they
// climb out of the unpack folder ("..", then "//", which the extractor takes
// as a name), with a picture named "рис.png" and a title page that its
// package lists but its container does not hold (as another converter makes
// them): every word of the story opens in every mode, in order, every
// paragraph (each line of talk) a paragraph of its own, with its picture;
// nothing is written outside this copy's own folders, and no part is called
// left out. In the keep-format mode the real word processor, where it is,
// shows the book's paragraphs and nothing after them (the joining break once
// showed as a line "br>").
TEST_F(RealExtractorLit, EveryPartOpensWhateverItsName)
{
    const QString story = Story();
    const QList<LitPage> pages = StoryPages(story, 6);
    const QList<LitItem> items = {
        {"titlepage", "titlepage.xhtml", "application/xhtml+xml", {}, true},
        {"p1", "жук.htm", "text/x-oeb1-document", LitPage(pages[0]).Picture("pic").Bytes()},
        {"p2", "café.htm", "text/x-oeb1-document", pages[1].Bytes()},
        {"s1", "s.htm", "text/x-oeb1-document", pages[2].Bytes()},
        {"s2", "s.htm", "text/x-oeb1-document", pages[3].Bytes()},
        {"q1", "a&b \"q\" <x>.htm", "text/x-oeb1-document", pages[4].Bytes()},
        {"c1", "..//..//..//climb.htm", "text/x-oeb1-document", pages[5].Bytes()},
        {"pic", "рис.png", "image/png", Picture(20, 20, "PNG")},
    };
    for (const auto &[keep, reformat] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{-1, 0}}) {
        KeepBookFormat = keep;
        ReformatHtml = reformat;
        const bool realWordProcessor = keep != 0 && !FindOutsideProgram("soffice").isEmpty();
        if (realWordProcessor)
            QFile::remove(dir + "/Tools/soffice");
        else
            UseWordProcessorStandIn();
        const ImportResult result = Open(LitBookFile("ХАМЕЛЕОН", items, "Антон Чехов"));
        ASSERT_EQ(result.workingFile, BookWorkFolder + "/road.html0") << keep << reformat;
        const QByteArray made = readBytes(result.workingFile);
        const VisibleBook visible = VisibleParagraphs(made);
        EXPECT_EQ(FirstLostWord(WordsOf(story), visible).toStdString(), "")
            << keep << reformat << " the real word processor: " << realWordProcessor << "\n" << Joined(visible);
        // Every paragraph of the story, each line of talk among them, starts a paragraph of the book.
        QSet<QStringList> starts;
        for (const QString &paragraph : visible.head + visible.body)
            starts.insert(WordsOf(paragraph).mid(0, 4));
        for (const QString &paragraph : story.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(starts.contains(WordsOf(paragraph).mid(0, 4))) << keep << reformat << ": " << paragraph.toStdString();
        if (reformat == 0) { // the text route keeps no pictures
            EXPECT_EQ(ShownPictureSizes(result.workingFile), QList<QSize>{QSize(20, 20)}) << made.toStdString();
        }
        EXPECT_EQ(result.warnings, QStringList());
        for (const QString &folder : FoldersAbove())
            EXPECT_FALSE(QFileInfo::exists(folder + "/climb.htm")) << folder.toStdString();
        EXPECT_EQ(QDir(InstanceTempFolder).entryList({"UnpackedHtmls*"}, QDir::Dirs), QStringList());
    }
}

// The extractor stops at the first part whose data it cannot find, leaving
// the files it had not come to empty. Kept at the user's word, the book holds
// the story up to there, and the parts lost from there on are named, five of
// them and the count of the rest.
TEST_F(RealExtractorLit, ADamagedBookKeptNamesThePartsItLost)
{
    const QString story = Story();
    const QList<LitPage> pages = StoryPages(story, 9);
    QList<LitItem> items;
    for (int i = 0; i < 9; ++i)
        items.append(
            {QString("p%1").arg(i + 1), QString("глава%1.htm").arg(i + 1), "text/x-oeb1-document", pages[i].Bytes()});
    QByteArray lit = LitBookFile("ХАМЕЛЕОН", items, "Антон Чехов");
    lit.replace("/data/p3/content", "/data/p3/contenX");
    QString *question = AnswerMessage(true);
    const ImportResult result = Open(lit);
    EXPECT_TRUE(question->contains("The file is damaged: the unpacker stopped at an error; 2 text parts ("))
        << question->toStdString();
    ASSERT_EQ(result.workingFile, BookWorkFolder + "/road.html0");
    const VisibleBook visible = VisibleParagraphs(readBytes(result.workingFile));
    QStringList read = story.split(u'\n', Qt::SkipEmptyParts);
    read = read.mid(0, read.size() * 2 / 9);
    EXPECT_EQ(FirstLostWord(WordsOf(read.join(u'\n')), visible).toStdString(), "") << Joined(visible);
    EXPECT_EQ(result.warnings, QStringList("Parts of the book left out: the unpacker wrote nothing of them: глава3.htm, "
                                           "глава4.htm, глава5.htm, глава6.htm, глава7.htm and 2 more"));
}

// The copy handed to the extractor gives every file a name of its own. When
// the names make the manifest longer, it moves to the end of the copy; when
// its directory entry has no room to say so, the copy is the book unchanged,
// and the extractor still writes every file flat inside the unpack folder.
// Either way every part opens in its order.
TEST_F(RealExtractorLit, EveryPartOpensWhereverTheManifestLies)
{
    QList<LitItem> items;
    QStringList words;
    for (char name = 'a'; name <= 'l'; ++name) {
        const QString text = QString("Part %1 of the book.").arg(name);
        words << text;
        // One-letter names, shorter than the copy's own; the last climbs out.
        items.append({QString("p%1").arg(name), name == 'l' ? "..//..//..//l" : QString(name), "text/x-oeb1-document",
                      LitPage().Paragraph(text).Bytes()});
    }
    const QByteArray lit = LitBookFile("Short Names", items);
    ASSERT_GT(MakeLitUnpackCopy(lit).lit.size(), lit.size()); // the manifest moved to the end
    // The directory chunk says it has no spare bytes (their count follows its "AOLL" tag).
    QByteArray full = lit;
    full.replace(full.indexOf("AOLL") + 4, 4, QByteArray(4, '\0'));
    ASSERT_EQ(MakeLitUnpackCopy(full).lit, full);
    ASSERT_TRUE(MakeLitUnpackCopy(full).files.isEmpty());
    for (const QByteArray &book : {lit, full}) {
        const ImportResult result = Open(book);
        ASSERT_EQ(result.workingFile, BookWorkFolder + "/road.html0");
        const VisibleBook visible = VisibleParagraphs(readBytes(result.workingFile));
        EXPECT_EQ(FirstLostWord(WordsOf(words.join(" ")), visible).toStdString(), "") << Joined(visible);
        EXPECT_EQ(result.warnings, QStringList());
        for (const QString &folder : FoldersAbove())
            EXPECT_FALSE(QFileInfo::exists(folder + "/l")) << folder.toStdString();
    }
}

// A container gives a name in up to 255 characters, in any script, and a
// book may name two parts alike or list one part twice in its package. Every
// part opens once, in its order, whatever the length of its name. Where the
// copy cannot be made (no room left in the container's directory) the
// extractor writes the book's own names: a part written over by another of
// its name is named to the user, and still no part shows twice.
TEST_F(RealExtractorLit, EveryPartOpensOnceWhateverItsNameLength)
{
    QList<LitItem> items;
    QStringList sentences;
    const auto addPart = [&](const QString &id, const QString &name) {
        sentences << QString("Part %1 of the book.").arg(items.size() + 1);
        items.append({id, name, "text/x-oeb1-document", LitPage().Paragraph(sentences.last()).Bytes()});
    };
    for (const int length : {1, 127, 128, 150, 191, 192, 200, 255})
        addPart(QString("n%1").arg(length), length < 5 ? QString("x") : QString(length - 4, u'x') + ".htm");
    addPart("cyr", QString(196, QChar(0x0436)) + ".htm"); // 200 letters, 396 bytes
    addPart("s1", "same.htm");
    addPart("s2", "same.htm");
    items.append({"n127", QString(123, u'x') + ".htm", "text/x-oeb1-document", {}, true}); // listed again
    const QByteArray lit = LitBookFile("Long Names", items);
    EXPECT_EQ(MakeLitUnpackCopy(lit).files.size(), sentences.size());

    // The paragraphs that hold words (the extractor ends each page with a stray control character).
    const auto shownParts = [](const ImportResult &result) {
        QStringList shown = VisibleParagraphs(readBytes(result.workingFile)).body;
        shown.removeIf([](const QString &paragraph) { return WordsOf(paragraph).isEmpty(); });
        return shown.join(" | ").toStdString();
    };
    const ImportResult copied = Open(lit);
    ASSERT_EQ(copied.workingFile, BookWorkFolder + "/road.html0");
    EXPECT_EQ(shownParts(copied), sentences.join(" | ").toStdString());
    EXPECT_EQ(copied.warnings, QStringList());

    // Under the book's own names the extractor cannot read a name of 128 to
    // 191 characters, nor write one of more than 255 bytes: those parts stay
    // out of this book.
    QList<LitItem> readable;
    for (const LitItem &item : items) {
        if ((item.fileName.size() < 128 || item.fileName.size() > 191) && item.fileName.toUtf8().size() <= 255)
            readable << item;
    }
    QByteArray full = LitBookFile("Long Names", readable);
    // The directory chunk says it has no spare bytes (their count follows its "AOLL" tag).
    full.replace(full.indexOf("AOLL") + 4, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(MakeLitUnpackCopy(full).files.isEmpty());
    const ImportResult named = Open(full);
    ASSERT_EQ(named.workingFile, BookWorkFolder + "/road.html0");
    // Of the two parts named alike, the one the extractor left in their file, once.
    EXPECT_EQ(shownParts(named), "Part 1 of the book. | Part 2 of the book. | Part 6 of the book. | "
                                 "Part 7 of the book. | Part 8 of the book. | Part 10 of the book.");
    EXPECT_EQ(named.warnings, QStringList("Parts of the book left out: the unpacker wrote another part of the same "
                                          "name over them: same.htm"));
}

// The extractor names a picture by the first manifest entry whose internal
// name begins with the page's reference: a PNG "pic" listed after a JPEG
// "pic2" came out as the JPEG. Each picture is its own in every mode.
TEST_F(RealExtractorLit, EachPictureOfThePageIsItsOwn)
{
    const QList<LitItem> items = {
        {"p1", "part1.htm", "text/x-oeb1-document",
         LitPage().Paragraph("Before the pictures.").Picture("pic").Picture("pic2").Paragraph("After them.").Bytes()},
        {"pic2", "b.jpg", "image/jpeg", Picture(30, 10, "JPEG")},
        {"pic", "a.png", "image/png", Picture(20, 20, "PNG")},
    };
    UseWordProcessorStandIn();
    for (const auto &[keep, reformat] : {std::pair{0, 0}, std::pair{-1, 0}}) {
        KeepBookFormat = keep;
        ReformatHtml = reformat;
        const ImportResult result = Open(LitBookFile("Two Pictures", items));
        ASSERT_EQ(result.workingFile, BookWorkFolder + "/road.html0") << keep;
        EXPECT_EQ(ShownPictureSizes(result.workingFile), (QList<QSize>{{20, 20}, {30, 10}}))
            << keep << readBytes(result.workingFile).toStdString();
        EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
    }
}

// A damaged file (cut anywhere, or a directory that says it is shorter than
// its own header) is never read past its end: the copy is the file as it
// came, or, cut after the manifest, its files have their names.
TEST(LitUnpackCopy, DamagedFilesPassUnchanged)
{
    const QByteArray lit = LitBookFile(
        "Cut", {{"p1", "part1.htm", "text/x-oeb1-document", LitPage().Paragraph("Words.").Picture("pic").Bytes()},
                {"pic2", "b.jpg", "image/jpeg", QByteArray(30, 'j')},
                {"pic", "a.png", "image/png", QByteArray(20, 'p')}});
    const LitUnpackCopy whole = MakeLitUnpackCopy(lit);
    ASSERT_EQ(whole.files.size(), 3);
    // Each list in the order of its internal names, so "pic" stands before "pic2".
    EXPECT_EQ(whole.files[1].internalName, "pic");
    EXPECT_EQ(whole.files[1].originalName, "a.png");
    EXPECT_EQ(whole.files[1].fileName, "item2.png");
    EXPECT_EQ(whole.files[2].internalName, "pic2");
    const auto names = [](const LitUnpackCopy &copy) {
        QStringList names;
        for (const LitStoredFile &file : copy.files)
            names << file.internalName + " " + file.originalName + " " + file.fileName;
        return names;
    };
    for (qsizetype cut = 0; cut < lit.size(); ++cut) {
        const LitUnpackCopy copy = MakeLitUnpackCopy(lit.left(cut));
        if (copy.files.isEmpty()) {
            ASSERT_EQ(copy.lit, lit.left(cut)) << cut;
        } else {
            ASSERT_EQ(names(copy), names(whole)) << cut;
        }
    }
    // The directory's size field (the first piece's length) set below its 32-byte header, at the file's end.
    QByteArray shortDirectory = lit;
    const quint32 headerLength = qFromLittleEndian<quint32>(lit.constData() + 12);
    qToLittleEndian<quint32>(quint32(lit.size() - 8), shortDirectory.data() + headerLength + 16);
    qToLittleEndian<quint32>(8, shortDirectory.data() + headerLength + 24);
    EXPECT_EQ(MakeLitUnpackCopy(shortDirectory).lit, shortDirectory);
}
