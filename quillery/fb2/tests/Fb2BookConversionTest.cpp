// Whole books through the stages: the canonical book, fault fixtures and a
// seeded generator of small random books, each made into a file that must
// parse, pass the structure checks and keep every word.
#include "Fb2XmlChecks.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/core/Base64.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/text/BookSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registers the program-folder environment, with default settings, for every test in this program;
// gtest takes ownership of the object.
const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(/*withDefaultSettings=*/true));

// Each made book is kept in two forms: its byte text, searched by the text checks, and the written
// bytes, which go to the structure and word checks.
struct Made {
    QString text;     // UTF-8 byte text
    QByteArray bytes; // as written
    Fb2Run run;
};

// Each call fixes the signature date so the made text is the same on every run, and it swaps the
// global BookWorkFolder for the call only, restoring it before returning.
Made makeBook(const QString &html, bool library, const QString &dashes = QStringLiteral("middle"),
              const QString &bookFile = QString(), bool multiEmptyLines = false)
{
    // Pictures are looked for in the book's work folder, as in the program.
    QTemporaryDir workFolder;
    const QString keptWorkFolder = BookWorkFolder;
    // Without a book file an empty temporary folder serves, so every IMG reference finds nothing;
    // that folder is removed when the function returns.
    BookWorkFolder = bookFile.isEmpty() ? workFolder.path() : QFileInfo(bookFile).absolutePath();
    Made made;
    made.run.bookForLibrary = library;
    made.run.multiEmptyLines = multiEmptyLines;
    made.run.bookFile = bookFile;
    made.run.signatureDate = QStringLiteral("2026-12-14");
    Fb2FileRequest request;
    request.bookHtml = html;
    // A minimal description that holds only a book title.
    request.description = QStringLiteral("<description><title-info><book-title>T</book-title></title-info></description>");
    request.dashesStyle = dashes;
    made.text = Fb2MakeFileText(request, made.run);
    made.bytes = Fb2Bytes(made.text);
    BookWorkFolder = keptWorkFolder;
    return made;
}

// Wraps a body in the editor's page header, which declares windows-1251, with CRLF line ends.
QString bookPage(const QString &body)
{
    return QStringLiteral("<HTML>\r\n<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">\r\n"
                          "<BODY>\r\n")
           + body + QStringLiteral("\r\n</BODY></HTML>");
}

// The visible label of a section mark is no word of the book.
void expectSoundFile(const Made &made, QString html, bool strictSections)
{
    // On failure, at most the first 6000 bytes of the file are printed.
    EXPECT_EQ(CheckFb2File(made.bytes, strictSections).toStdString(), "") << made.bytes.left(6000).constData();
    html.remove(QStringLiteral("\u2039section\u203A"));
    // The signature is no text of the book.
    RemoveSignature(html);
    // MissingWords lists the book's words that the file lacks; an empty string means every word
    // was kept.
    EXPECT_EQ(MissingWords(HtmlBookWords(html), Fb2FileWords(made.bytes)).toStdString(), "") << made.bytes.constData();
}

QString canonicalBook()
{
    QString html;
    // The canonical book is read from the book module's test data, relative to LW_TEST_DATA;
    // EXPECT is used because this function returns a value, and callers check the result for
    // emptiness.
    EXPECT_TRUE(ReadByteTextFile(QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../../book/tests/data/CanonicalBook.html0")), html));
    return html;
}

TEST(Fb2BookConversion, CanonicalBookMakesASoundFileInBothVariants)
{
    const QString html = canonicalBook();
    ASSERT_FALSE(html.isEmpty());
    // The library variant runs with the strict section checks; the plain variant runs without
    // them.
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "library" : "plain");
        const Made made = makeBook(html, library);
        expectSoundFile(made, html, library);
        EXPECT_TRUE(made.text.contains(QLatin1String("<title>\r\n<p>Ivan Petrov</p>"))) << made.text.toStdString();
        EXPECT_TRUE(made.text.contains(QLatin1String("2 &lt; 3")));
        // Either a notes body is written, or no NoteBlock name is left in the made text.
        EXPECT_TRUE(made.text.contains(QLatin1String("<body name=\"notes\">")) || !made.text.contains(QLatin1String("NoteBlock")));
        // The "This file was created" subtitle is expected only in the plain variant.
        EXPECT_EQ(made.text.contains(QLatin1String("<subtitle>This file was created</subtitle>")), !library);
    }
}

TEST(Fb2BookConversion, BooksOfTheTextImporterKeepEveryWord)
{
    const QDir folder(QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../../import/tests/data")));
    const QStringList books = folder.entryList({QStringLiteral("*.html0")});
    // This assertion keeps an empty data folder from passing without a single book.
    ASSERT_FALSE(books.isEmpty());
    for (const QString &name : books) {
        QString bytes;
        ASSERT_TRUE(ReadByteTextFile(folder.filePath(name), bytes));
        for (const bool library : {true, false}) {
            SCOPED_TRACE((name + (library ? QStringLiteral(" library") : QStringLiteral(" plain"))).toStdString());
            // The raw byte text goes to the maker, while the words are compared against the same
            // bytes decoded as UTF-8.
            expectSoundFile(makeBook(bytes, library), DecodeByteText(bytes, CodePageUtf8), library);
        }
    }
}

TEST(Fb2BookConversion, FaultFixturesComeOutWellFormedAndWhole)
{
    struct Case {
        const char *name;
        QString body;
        // The expected text is searched as raw bytes of the written file; for example, a named
        // reference is expected as the UTF-8 bytes of its character.
        const char *expected; // in the made text
    };
    const Case cases[] = {
        {"escaped text", BookParagraph(QStringLiteral("a &lt; b &amp; c &gt; d")), "a &lt; b &amp; c &gt; d"},
        {"raw ampersand", BookParagraph(QStringLiteral("AT&T and AT&amp;T")), "AT&amp;T and AT&amp;T"},
        {"named reference", BookParagraph(QStringLiteral("caf&eacute; &copy;")), "caf\xC3\xA9 \xC2\xA9"},
        {"note with brackets",
         BookParagraph(QStringLiteral("See <A href=\"#lwn__1\">1</A>"))
             + QStringLiteral("<SPAN id=NoteBlock><DIV align=justify><A name=lwn__1></A>1 say &lt;x&gt; here</DIV></SPAN>"),
         "say &lt;x&gt; here"},
        {"prefix only id", BookParagraph(QStringLiteral("<A name=lwn__0></A>zero <A href=\"#lwn__0\">back</A>")), "id=\"lwn__0\""},
        {"stale section end",
         QStringLiteral("<SPAN id=FbSectionEnd></SPAN>") + BookParagraph(QStringLiteral("one"))
             + QStringLiteral("<SPAN id=FbSection></SPAN><SPAN id=title><DIV align=center><B>Head</B></DIV></SPAN>")
             + BookParagraph(QStringLiteral("two")),
         "<p>two</p>"},
        {"visible section marks",
         QStringLiteral("<SPAN id=FbSection style=\"FONT-WEIGHT: bold; margin-left: 0px; COLOR: #8A2BE2; BACKGROUND-COLOR: "
                        "#FFFF00\"><DIV align=justify>\u2039section\u203A</DIV></SPAN>")
             + QStringLiteral("<SPAN id=title><DIV align=center>Head</DIV></SPAN>") + BookParagraph(QStringLiteral("body text")),
         "<section>"},
        {"bold across a split", BookParagraph(QStringLiteral("<B>bold<BR>still</B> plain")), "still"},
        {"two anchors on one line",
         BookParagraph(QStringLiteral("x<A href=\"#n1\">1</A> y<A href=\"#n2\">2</A>"))
             + QStringLiteral("<SPAN id=NoteBlock><DIV align=justify><A name=n1></A>first <A name=n2></A>second</DIV></SPAN>"),
         "second"},
        {"rule is no title", QStringLiteral("<HR>") + BookParagraph(QStringLiteral("after rule")), "<p>after rule</p>"},
        {"web link", BookParagraph(QStringLiteral("<A href=\"http://example.org/a?b=1&amp;c=2#top\">site</A>")),
         "<a l:href=\"http://example.org/a?b=1&amp;c=2#top\">site</a>"},
        {"control characters", BookParagraph(QStringLiteral("bell\x07 and tab\tend")), "bell"},
        {"table in a cell",
         QStringLiteral("<TABLE border=1><TBODY><TR><TD>outer<BR id=KeepBr>more</TD><TD>beside<TABLE border=1><TBODY><TR>"
                        "<TD>inner</TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>")
             + BookParagraph(QStringLiteral("after table")),
         "inner"},
        {"verse of a text author only",
         QStringLiteral("<SPAN id=verse><I><FONT color=#0000CD><BR><SPAN id=txtaut><FONT color=#A52A2A>")
             + BookParagraph(QStringLiteral("AT&amp;T caf&eacute;")) + QStringLiteral("</FONT></SPAN></FONT></I></SPAN>\r\n")
             + BookParagraph(QStringLiteral("after")),
         "caf\xC3\xA9"},
        {"table caption", QStringLiteral("<TABLE><CAPTION>caption</CAPTION><TBODY><TR><TD>cell</TD></TR></TBODY></TABLE>"),
         "caption cell"},
    };
    // Each fixture runs in both variants with the lenient section check, and must also show its
    // own expected piece.
    for (const Case &c : cases) {
        for (const bool library : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (library ? " library" : " plain"));
            const QString html = bookPage(c.body);
            const Made made = makeBook(html, library);
            expectSoundFile(made, html, false);
            EXPECT_TRUE(made.bytes.contains(c.expected)) << made.bytes.constData();
        }
    }
}

TEST(Fb2BookConversion, OnlyLinksToNotesAreNoteLinks)
{
    // A contents link and a back link both point at lwn__1, a heading anchor; only #n1 is found in
    // the NoteBlock.
    const QString html = bookPage(
        QStringLiteral("<SPAN id=BCONTENTS><DIV align=center><B>Contents</B></DIV>"
                       "<DIV align=justify><A id=lwl__1 href=\"#lwn__1\">Chapter one</A></DIV></SPAN>\r\n"
                       "<SPAN id=title><DIV align=center><A name=lwn__1></A><B>Chapter one</B></DIV></SPAN>\r\n")
        + BookParagraph(QStringLiteral("Text<A href=\"#n1\">1</A> and <A href=\"#lwn__1\">back</A>."))
        + QStringLiteral("<SPAN id=NoteBlock><DIV align=justify><A name=n1></A>1 The note.</DIV></SPAN>\r\n"));
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "library" : "plain");
        const Made made = makeBook(html, library);
        expectSoundFile(made, html, false);
        // Only the link to n1 may carry the note type, so exactly one is expected.
        EXPECT_EQ(made.text.count(QLatin1String("type=\"note\"")), 1) << made.text.toStdString();
        EXPECT_TRUE(made.text.contains(QLatin1String("<a type=\"note\" l:href=\"#n1\">1</a>")));
        EXPECT_TRUE(made.text.contains(QRegularExpression(QStringLiteral("<a l:href=\"#[^\"]+\">Chapter one</a>"))));
        EXPECT_TRUE(made.text.contains(QRegularExpression(QStringLiteral("<a l:href=\"#[^\"]+\">back</a>"))));
    }
}

// A small random book in the editor's dialect.
class BookGenerator {
public:
    // The generator is seeded, so a given seed makes the same book on every run.
    explicit BookGenerator(quint32 seed, const QString &pictureFolder)
        : random(seed)
        , folder(pictureFolder)
    {
    }

    QString book()
    {
        QString body = QStringLiteral("<H2 id=BookAuthor align=center><FONT color=#ff0000><B>") + words(2)
                       + QStringLiteral("</B></FONT></H2>\r\n<H2 id=BookTitle align=center><B>") + words(3)
                       + QStringLiteral("</B></H2>\r\n");
        // pick(25) gives 0 to 24, so a book has between 5 and 29 elements.
        const int elements = 5 + pick(25);
        for (int i = 0; i < elements; ++i)
            body += element();
        body += noteBlock();
        return bookPage(body);
    }

private:
    QRandomGenerator random;
    QString folder;
    // Running counts: named anchors made so far, and note links made so far, each of which
    // noteBlock later gives a note.
    int anchors = 0;
    int notes = 0;

    // Returns a whole number from 0 up to, but not including, n.
    int pick(int n) { return int(random.bounded(n)); }

    QString word()
    {
        static const QStringList latin{QStringLiteral("river"), QStringLiteral("stone"), QStringLiteral("light"),
                                       QStringLiteral("winter"), QStringLiteral("AT&amp;T"), QStringLiteral("caf&eacute;"),
                                       QStringLiteral("a&lt;b"), QStringLiteral("x&gt;y"), QStringLiteral("2026")};
        static const QStringList cyrillic{QStringLiteral("\u0440\u0435\u043A\u0430"), QStringLiteral("\u0441\u043D\u0435\u0433"),
                                          QStringLiteral("\u0434\u043E\u043C"), QStringLiteral("\u0401\u043B\u043A\u0430")};
        // About one word in three is Cyrillic; the Latin list carries escapes, such as "&amp;",
        // "&eacute;", "&lt;" and "&gt;", that must survive conversion.
        return pick(3) == 0 ? cyrillic[pick(cyrillic.size())] : latin[pick(latin.size())];
    }

    QString words(int n)
    {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << word();
        return list.join(u' ');
    }

    QString inlineRun(int depth = 0)
    {
        QString text;
        // A run has 1 to 6 parts; from depth 2 on, the switch always takes case 0, which falls to
        // the default of plain words, so the nesting stops there.
        const int parts = 1 + pick(6);
        for (int i = 0; i < parts; ++i) {
            switch (depth < 2 ? pick(14) : 0) {
            case 1: text += QStringLiteral(" <B>") + inlineRun(depth + 1) + QStringLiteral("</B> "); break;
            case 2: text += QStringLiteral(" <I>") + inlineRun(depth + 1) + QStringLiteral("</I> "); break;
            case 3: text += QStringLiteral(" <SUP>") + word() + QStringLiteral("</SUP> "); break;
            case 4: text += QStringLiteral(" <U>") + word() + QStringLiteral("</U> "); break;
            case 5: text += QStringLiteral(" <A name=a") + QString::number(++anchors) + QStringLiteral("></A>"); break;
            // Targets range over 1 to anchors+3, so some links point at anchors that do not exist:
            // with 2 anchors made, a3 to a5 have no target.
            case 6: text += QStringLiteral(" <A href=\"#a") + QString::number(1 + pick(anchors + 3)) + QStringLiteral("\">")
                            + word() + QStringLiteral("</A> ");
                break;
            case 7: {
                // Each note link takes the next number, and noteBlock later writes a note for each
                // number from 1 up.
                const QString number = QString::number(++notes);
                text += QStringLiteral(" <A href=\"#n") + number + QStringLiteral("\">") + number + QStringLiteral("</A> ");
                break;
            }
            case 8: text += QStringLiteral("<BR>"); break;
            case 9: text += QStringLiteral(" <IMG src=\"") + picture() + QStringLiteral("\"> "); break;
            case 10: text += QStringLiteral(" - "); break;
            // Inserts one control character, with a code from 1 to 8.
            case 11: text += QChar(1 + pick(8)); break;
            case 12: text += QStringLiteral(" <B>") + word() + QStringLiteral(" "); break; // never closed
            default: text += u' ' + words(1 + pick(4)) + u' ';
            }
        }
        return text;
    }

    QString picture()
    {
        // The choices are pic0.png, pic1.jpg and pic2.png, which writePictures makes; in one case
        // out of four the name is missing.png, which refers to no file.
        const int n = pick(4);
        if (n == 3)
            return QStringLiteral("missing.png");
        return QStringLiteral("pic%1.%2").arg(n).arg(n == 1 ? QStringLiteral("jpg") : QStringLiteral("png"));
    }

    QString centred(const QString &id, const QString &text)
    {
        return QStringLiteral("<SPAN id=") + id + QStringLiteral("><DIV align=center><FONT color=#001950><B>") + text
               + QStringLiteral("</B></FONT></DIV></SPAN>\r\n");
    }

    QString lines(const QString &id, bool author)
    {
        QString span = QStringLiteral("<SPAN id=") + id + QStringLiteral("><I><FONT color=#0000CD>");
        const int count = 1 + pick(4);
        for (int i = 0; i < count; ++i)
            span += pick(5) == 0 ? QStringLiteral("<BR>") : BookParagraph(inlineRun(1));
        if (author)
            span += QStringLiteral("<SPAN id=txtaut><FONT color=#A52A2A>") + BookParagraph(words(2)) + QStringLiteral("</FONT></SPAN>");
        return span + QStringLiteral("</FONT></I></SPAN>\r\n");
    }

    QString element()
    {
        // Cases 10 to 15 all give ordinary paragraphs, so about 6 draws in 16 are paragraphs.
        switch (pick(16)) {
        case 0: return centred(QStringLiteral("title"), words(1 + pick(3)));
        case 1: return centred(QStringLiteral("subtitle"), inlineRun(1));
        case 2: return lines(QStringLiteral("epigraph"), pick(2) == 0);
        case 3: return lines(QStringLiteral("verse"), pick(2) == 0);
        case 4: return lines(QStringLiteral("cite"), pick(2) == 0);
        case 5: return QStringLiteral("<DIV align=center>") + inlineRun(1) + QStringLiteral("</DIV>\r\n");
        case 6: return BookParagraph(QString());
        case 7: return QStringLiteral("<SPAN id=FbSection></SPAN>\r\n");
        case 8: return QStringLiteral("<SPAN id=FbSectionEnd></SPAN>\r\n");
        case 9: return QStringLiteral("<H3>") + words(2) + QStringLiteral("</H3>\r\n");
        default: return BookParagraph(inlineRun());
        }
    }

    // Writes notes numbered 1 up to the count of note links; about a quarter are centred, and some
    // link back to n1.
    QString noteBlock()
    {
        if (notes == 0)
            return {};
        QString block = QStringLiteral("<SPAN id=NoteBlock><FONT color=#9400D3>");
        for (int n = 1; n <= notes; ++n) {
            block += (pick(4) == 0 ? QStringLiteral("<DIV align=center>") : QStringLiteral("<DIV align=justify>"))
                     + QStringLiteral("<A name=n") + QString::number(n) + QStringLiteral("></A>") + QString::number(n)
                     + u' ' + words(1 + pick(5)) + (pick(3) == 0 ? QStringLiteral(" <I>") + word() + QStringLiteral("</I>") : QString())
                     + (pick(4) == 0 ? QStringLiteral(" <A href=\"#n1\">see</A>") : QString()) + QStringLiteral("</DIV>");
        }
        return block + QStringLiteral("</FONT></SPAN>\r\n");
    }
};

// Writes three pictures: pic0.png at 400 by 300, pic1.jpg at 100 by 50 and pic2.png at 30 by 40.
void writePictures(const QString &folder)
{
    QImage png(400, 300, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    ASSERT_TRUE(SaveImageFile(png, folder + QStringLiteral("/pic0.png"), QStringLiteral("png")));
    ASSERT_TRUE(SaveImageFile(png.scaled(100, 50), folder + QStringLiteral("/pic1.jpg"), QStringLiteral("jpg")));
    QImage small(30, 40, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(SaveImageFile(small, folder + QStringLiteral("/pic2.png"), QStringLiteral("png")));
}

TEST(Fb2BookConversion, RandomBooksParseInBothVariantsAndEveryDashStyle)
{
    QTemporaryDir folder;
    writePictures(folder.path());
    const QString bookFile = folder.path() + QStringLiteral("/book.html0");
    // 40 seeds, two variants and three dash styles give 240 made books; even seeds also turn on
    // multiEmptyLines.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        BookGenerator generator(seed, folder.path());
        const QString html = generator.book();
        for (const bool library : {true, false}) {
            for (const char *dashes : {"short", "middle", "long"}) {
                SCOPED_TRACE(QStringLiteral("seed %1 %2 %3").arg(seed).arg(library ? "library" : "plain", dashes).toStdString());
                // The book file lies in the picture folder, so makeBook points the work folder
                // there and the IMG references resolve.
                const Made made = makeBook(html, library, QLatin1String(dashes), bookFile, seed % 2 == 0);
                expectSoundFile(made, html, library);
                // The loop stops at the first failing book; its bytes are dumped only when
                // FB2_DUMP is set.
                if (HasFailure()) {
                    QFile dump(QStringLiteral("/tmp/fb2body29_failed.fb2"));
                    if (qEnvironmentVariableIsSet("FB2_DUMP") && dump.open(QIODevice::WriteOnly))
                        dump.write(made.bytes);
                    return;
                }
            }
        }
    }
}

TEST(Fb2BookConversion, PicturesBecomeBinariesOfTheirTypeAndFittedSize)
{
    QTemporaryDir folder;
    writePictures(folder.path());
    // missing.png takes no binary, so pic0, pic1 and pic2 become pic_1, pic_2 and pic_3; the 400
    // by 300 picture is expected to be fitted to 238 by 178, and the smaller two keep their own
    // sizes.
    const QString html = bookPage(BookParagraph(QStringLiteral("a <IMG src=\"pic0.png\"> b <img src=pic1.jpg WIDTH=100 HEIGHT=50> "
                                                           "c <IMG src=\"missing.png\"> d <IMG src=\"pic2.png\">")));
    const Made made = makeBook(html, true, QStringLiteral("middle"), folder.path() + QStringLiteral("/book.html0"));
    expectSoundFile(made, html, true);
    struct Expected {
        const char *id;
        const char *type;
        QSize size;
    };
    for (const Expected &e : {Expected{"pic_1.png", "image/png", {238, 178}}, Expected{"pic_2.jpg", "image/jpeg", {100, 50}},
                              Expected{"pic_3.png", "image/png", {30, 40}}}) {
        const QRegularExpression binary(QStringLiteral("<binary content-type=\"%1\" id=\"%2\">([^<]*)</binary>")
                                            .arg(QLatin1String(e.type), QLatin1String(e.id)));
        const auto m = binary.match(made.text);
        ASSERT_TRUE(m.hasMatch()) << e.id;
        QImage image;
        // "image/png".mid(6) gives "png", the format name passed to loadFromData; Base64Decode
        // gives byte text, which is turned into raw bytes.
        ASSERT_TRUE(image.loadFromData(ByteTextToBytes(Base64Decode(m.captured(1))), QByteArray(e.type).mid(6).constData()));
        EXPECT_EQ(image.size(), e.size) << e.id;
    }
    // No fourth binary is made for the missing picture.
    EXPECT_FALSE(made.text.contains(QLatin1String("pic_4")));
}

// A picture reference that leaves the book's folder takes nothing into the
// made book, a picture or not; the book's own picture still comes in.
TEST(Fb2BookConversion, PicturesOutsideTheBooksFolderStayOut)
{
    // Layout: root/book holds the book's pictures, root/secret.jpg lies outside it, and
    // book/link.jpg is a symbolic link that points out to it.
    QTemporaryDir root;
    const QString book = root.path() + QStringLiteral("/book");
    QDir().mkpath(book);
    writePictures(book);
    QImage secret(20, 20, QImage::Format_RGB32);
    secret.fill(Qt::black);
    const QString secretFile = root.path() + QStringLiteral("/secret.jpg");
    ASSERT_TRUE(SaveImageFile(secret, secretFile, QStringLiteral("jpg")));
    ASSERT_TRUE(QFile::link(secretFile, book + QStringLiteral("/link.jpg")));
    // The references leave the folder by an absolute path, a parent step in either slash style, a
    // file URL, or a symbolic link.
    const QString hostile[] = {QStringLiteral("/etc/passwd"), QStringLiteral("../secret.jpg"), QStringLiteral("..\\secret.jpg"),
                               secretFile, QStringLiteral("file://") + secretFile, QStringLiteral("link.jpg")};
    QString body = QStringLiteral("own <IMG src=\"pic2.png\">");
    for (const QString &src : hostile)
        body += QStringLiteral(" x <IMG src=\"") + src + QStringLiteral("\">");
    const Made made = makeBook(bookPage(BookParagraph(body)), true, QStringLiteral("middle"), book + QStringLiteral("/book.html0"));
    // Only the book's own pic2.png is expected, as the single binary pic_1.png.
    EXPECT_EQ(made.text.count(QLatin1String("<binary ")), 1) << made.text.toStdString();
    EXPECT_TRUE(made.text.contains(QLatin1String("<binary content-type=\"image/png\" id=\"pic_1.png\">")));
}

TEST(Fb2BookConversion, TheChosenCoverLeavesTheBodyAndComesFirst)
{
    QTemporaryDir folder;
    writePictures(folder.path());
    const QString tag = QStringLiteral("<IMG src=\"pic0.png\">");
    const QString html = bookPage(QStringLiteral("<DIV align=center>") + tag
                                  + QStringLiteral("</DIV><H2 id=BookTitle align=center>Waters</H2>")
                                  + BookParagraph(QStringLiteral("text <IMG src=\"pic2.png\">")));
    // The request is built directly, not through makeBook, so that coverImageTag can be set;
    // run.bookFile gives the folder for the pictures.
    Made made;
    made.run.bookFile = folder.path() + QStringLiteral("/book.html0");
    made.run.coverPictureFile = folder.path() + QStringLiteral("/pic0.png");
    Fb2FileRequest request;
    request.bookHtml = html;
    request.coverImageTag = tag;
    made.text = Fb2MakeFileText(request, made.run);
    made.bytes = Fb2Bytes(made.text);
    EXPECT_EQ(CheckFb2File(made.bytes, true).toStdString(), "");
    // The cover is expected as cover.png, written before the body's picture pic_1.png.
    const qsizetype cover = made.text.indexOf(QLatin1String("<binary content-type=\"image/png\" id=\"cover.png\">"));
    EXPECT_GT(cover, 0);
    EXPECT_LT(cover, made.text.indexOf(QLatin1String("id=\"pic_1.png\"")));
    EXPECT_EQ(made.text.count(QLatin1String("<image ")), 1) << made.text.toStdString();
}

TEST(Fb2BookConversion, TheRealXmllintAcceptsAMadeFile)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/made.fb2");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeBook(canonicalBook(), true).bytes);
    file.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // xmllint must be on the PATH, and it is given 30 seconds; on a non-zero exit its error output
    // is printed.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
}

} // namespace
