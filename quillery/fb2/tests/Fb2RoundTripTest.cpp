// Books made into DuredirBook files and imported again, as a user goes from
// the editor to a file and back: no character, word or block is lost, none is
// doubled, in every output encoding.
#include "Fb2XmlChecks.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/Fb2BookFile.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/text/BookSignature.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QString>
#include <gtest/gtest.h>

namespace {

// The two single-byte code pages and UTF-8; the character test runs each case once in every one of
// them.
const char *const Encodings[] = {"windows-1251", "koi8-r", "utf-8"};

// Wraps a wide-text body in a page that declares utf-8. The body is turned into UTF-8 byte text,
// the form the exporter reads.
QString utf8BookPage(const QString &wideBody)
{
    return QStringLiteral("<HTML>\r\n<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\r\n<BODY>\r\n")
           + EncodeToByteText(wideBody, CodePageUtf8) + QStringLiteral("\r\n</BODY></HTML>");
}

// One export and one import in a work folder of their own.
class RoundTrip
{
public:
    // Points the global work folder and loaded file at this trip's temporary folder. The kept
    // members have already copied the old globals, because member initializers run before the
    // constructor body.
    RoundTrip()
    {
        BookWorkFolder = folder.path();
        LoadedFilePath = folder.path() + QStringLiteral("/book.fb2");
    }
    // Puts the globals back before the members, including the temporary folder, are destroyed, so
    // one trip's paths never leak into the next.
    ~RoundTrip()
    {
        BookWorkFolder = keptWorkFolder;
        LoadedFilePath = keptLoadedFile;
    }

    // The file's bytes in `encoding`, made from the working book (byte text).
    QByteArray exportBook(const QString &html, const QString &description, const QString &encoding, bool library)
    {
        // A fixed signature date keeps the made text the same from run to run. The book file names
        // book.html0 in this trip's folder.
        Fb2Run run;
        run.bookForLibrary = library;
        run.signatureDate = QStringLiteral("2026-12-15");
        run.bookFile = folder.path() + QStringLiteral("/book.html0");
        Fb2FileRequest request;
        request.bookHtml = html;
        request.description = description;
        // made keeps the UTF-8 text so tests can inspect it before Fb2FileBytes encodes it into
        // the requested encoding.
        made = Fb2MakeFileText(request, run);
        return Fb2FileBytes(made, encoding, false, false);
    }

    // The working book (wide text) the import makes of the file.
    QString importBook(const QByteArray &bytes)
    {
        // Writes the bytes to the path the global LoadedFilePath names, then imports from there
        // into the trip's work folder.
        QFile file(LoadedFilePath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QString failure;
        // ImportFb2File returns the path of the html0 book it wrote. An empty path means failure,
        // with the reason in failure.
        const QString html0 = ImportFb2File(LoadedFilePath, BookWorkFolder, &failure);
        EXPECT_FALSE(html0.isEmpty()) << failure.toStdString();
        QFile book(html0);
        // An unreadable book gives empty text, so the caller's content checks then fail.
        return book.open(QIODevice::ReadOnly) ? QString::fromUtf8(book.readAll()) : QString();
    }

    // The description the import kept for the export window (UTF-8 byte text).
    QString keptDescription() const
    {
        // The import leaves the description in bookDescription.fb2 in the work folder. Everything
        // before "<description>" is dropped, and a missing file or tag gives empty text. The
        // result is byte text, so it can go straight back into exportBook as the next round's
        // description.
        QFile file(folder.path() + QStringLiteral("/bookDescription.fb2"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const qsizetype start = bytes.indexOf("<description>");
        return start < 0 ? QString() : BytesToByteText(bytes.mid(start));
    }

    QString made; // the last made text (UTF-8 byte text)

private:
    QTemporaryDir folder;
    QString keptWorkFolder = BookWorkFolder;
    QString keptLoadedFile = LoadedFilePath;
};

// What a reader sees of a page: character references read as their characters.
QString shownText(QString page)
{
    // Each match is replaced by its one character, and the search starts again where that
    // reference began, because the replacement changes the page's length. For example, "&#x263A;"
    // becomes the smiling-face character, and "&#8722;" becomes the minus sign.
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    for (auto m = reference.match(page); m.hasMatch(); m = reference.match(page, m.capturedStart())) {
        const QString code = m.captured(1);
        bool ok = false;
        // A hex reference drops its leading x and reads base 16; otherwise the digits read base
        // 10.
        const char32_t c = code.startsWith(u'x') ? code.mid(1).toUInt(&ok, 16) : code.toUInt(&ok, 10);
        page.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&c, 1));
    }
    return page;
}

// Each case holds characters that at least one of the three encodings cannot hold directly. None
// of the source texts contains '?', so a '?' inside the body of the bytes would mean the encoder
// replaced a character.
TEST(Fb2RoundTrip, CharactersTheCodePageLacksComeBackInEveryEncoding)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"mathematics", QStringLiteral("Sum \u2212(2n \u2212 1) \u2264 \u2211 x \u2260 \u221E, \u03B1\u00B2")},
        {"arabic and hebrew", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                                             "\u05E9\u05DC\u05D5\u05DD")},
        {"cjk", QStringLiteral("\u6F22\u5B57\u304B\u306A \u4EA4\u3058\u308A\u6587")},
        {"emoji", QStringLiteral("smile \U0001F600 and \u263A done")},
        {"cyrillic and latin", QStringLiteral("\u0412\u043E\u0439\u043D\u0430 \u00E9t\u00E9 \u00DF")},
    };
    for (const auto &c : cases) {
        for (const char *encoding : Encodings) {
            // SCOPED_TRACE names the case and the encoding in every failure message from this
            // round.
            SCOPED_TRACE(std::string(c.name) + " in " + encoding);
            RoundTrip trip;
            const QByteArray bytes = trip.exportBook(utf8BookPage(BookParagraph(c.text)), QString(), QLatin1String(encoding), true);
            // If "<body" is missing, indexOf gives -1 and mid(-1) checks the whole file.
            EXPECT_FALSE(bytes.mid(bytes.indexOf("<body")).contains('?')) << bytes.constData();
            // The file read as its declaration says holds every word.
            EXPECT_EQ(CheckFb2File(bytes, true).toStdString(), "");
            // Every word of the editor text must be found in the file's words.
            EXPECT_EQ(MissingWords(HtmlBookWords(c.text), Fb2FileWords(bytes)).toStdString(), "");
            // The imported book may hold references in place of characters; shownText reads them
            // back before the original text is looked for.
            EXPECT_TRUE(shownText(trip.importBook(bytes)).contains(c.text)) << bytes.constData();
        }
    }
}

TEST(Fb2RoundTrip, LineEndsAndTabsInsideTextPartWords)
{
    // The editor's book: a line end and a tab inside a paragraph, beside inline markup too.
    RoundTrip trip;
    const QByteArray bytes = trip.exportBook(
        utf8BookPage(BookParagraph(QStringLiteral("alpha\r\nbeta\tgamma\r\n<B>delta</B>\r\n<I>epsilon</I>"))), QString(),
        QStringLiteral("utf-8"), true);
    EXPECT_TRUE(bytes.contains("alpha beta gamma <strong>delta</strong> <emphasis>epsilon</emphasis>")) << bytes.constData();

    // A file of another maker, its lines broken inside the text and indented with tabs.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DuredirBook>\r\n<description>\r\n"
                            "\t<title-info>\r\n\t\t<author><first-name>Ivan</first-name>\r\n\t\t<last-name>Petrov</last-name>"
                            "</author>\r\n\t\t<book-title>Spring\r\nWaters</book-title>\r\n"
                            "\t\t<annotation>\r\n\t\t\t<p>short\r\nstory\tof</p>\r\n\t\t</annotation>\r\n"
                            "\t</title-info>\r\n</description>\r\n<body>\r\n\t<section>\r\n\t\t<title>\r\n"
                            "\t\t\t<p>Head</p>\r\n\t\t</title>\r\n\t\t<p>dpkg\r\n\r\n8.1.2. APT and\r\nbeta\tgamma "
                            "<strong>bold</strong>\r\n<emphasis>italic</emphasis></p>\r\n\t</section>\r\n</body>\r\n"
                            "</DuredirBook>";
    // The file of another maker breaks lines inside its text, holds a blank line in mid-paragraph
    // and indents with tabs. After import, "dpkg\r\n\r\n8.1.2." reads "dpkg 8.1.2.", and the title
    // and the author's two names each join with one space. The indentation between tags leaves
    // nothing behind.
    const QString book = trip.importBook(file);
    for (const char *expected : {"dpkg 8.1.2. APT and beta gamma <B>bold</B> <I>italic</I>", "short story of",
                                 ">Spring Waters<", ">Ivan Petrov<"})
        EXPECT_TRUE(book.contains(QLatin1String(expected))) << expected << "\n" << book.toStdString();
}

// Each variant runs two rounds. The second exports what the first imported, with the description
// that import kept. An annotation, signature or bookmark doubled or spilled into the body would
// show up there, if not before.
TEST(Fb2RoundTrip, AnnotationSignatureAndBookmarkStayOutOfTheBody)
{
    const QString annotationWord = QStringLiteral("Zephyrtale");
    // The book has author and title headings, an annotation span, an empty anchor whose id holds
    // "^^^" and, added below, a signature.
    QString book = utf8BookPage(QStringLiteral("<H2 id=BookAuthor align=center>Ann Cole</H2>\r\n"
                                           "<H2 id=BookTitle align=center>Sea Tales</H2>\r\n"
                                           "<SPAN id=annotation><FONT color=#808000>")
                            + BookParagraph(annotationWord + QStringLiteral(" about the sea"))
                            + QStringLiteral("</FONT></SPAN><BR>\r\n")
                            + BookParagraph(QStringLiteral("The sailors <A id=()*^^^%^*></A>sang."))
                            + BookParagraph(QStringLiteral("They came home.")));
    // Removes the closing that utf8BookPage appended, so the signature lands inside the body
    // before the page is closed again.
    book.chop(QStringLiteral("\r\n</BODY></HTML>").size());
    AppendSignature(book, true);
    book += QStringLiteral("</BODY></HTML>");
    QString description = QStringLiteral("<description><title-info><author><first-name>Ann</first-name><last-name>Cole"
                                         "</last-name></author><book-title>Sea Tales</book-title><annotation><p>")
                          + annotationWord + QStringLiteral(" about the sea</p></annotation></title-info></description>");

    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "library" : "plain");
        QString html = book;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            RoundTrip trip;
            const QByteArray bytes = trip.exportBook(html, description, QStringLiteral("windows-1251"), library);
            // trip.made is UTF-8 byte text; decoded, each character counts once.
            const QString made = DecodeByteText(trip.made, CodePageUtf8);
            const QString body = made.mid(made.indexOf(QLatin1String("<body")));
            // One copy in the whole file and none after "<body": the annotation lives only in the
            // description.
            EXPECT_EQ(made.count(annotationWord), 1) << made.toStdString();
            EXPECT_FALSE(body.contains(annotationWord));
            EXPECT_FALSE(made.contains(QLatin1String("^^^")));
            // The signature's paragraph must not reach the made file. Only the plain variant
            // carries the "This file was created" line, once.
            EXPECT_FALSE(made.contains(QLatin1String("Leafwright program</p>")));
            EXPECT_EQ(made.count(QLatin1String("This file was created")), library ? 0 : 1);
            EXPECT_TRUE(body.contains(QLatin1String("The sailors sang.")) && body.contains(QLatin1String("came home")));

            // The imported book is turned back into UTF-8 byte text to feed the next round's
            // export.
            html = EncodeToByteText(trip.importBook(bytes), CodePageUtf8);
            EXPECT_EQ(html.count(annotationWord), 1) << html.toStdString();
            EXPECT_EQ(html.count(QLatin1String("<SPAN id=annotation>")), 1);
            // On import, the signature span comes back exactly once, whichever variant made the
            // file.
            EXPECT_EQ(html.count(QLatin1String("<SPAN id=LWSIGN>")), 1);
            EXPECT_EQ(html.count(QLatin1String("They came home.")), 1);
            description = trip.keptDescription();
            // A description without the annotation would make the second round meaningless, so
            // this stops the loop.
            ASSERT_TRUE(description.contains(annotationWord));
        }
    }
}

// An annotation the description does not hold stays in the body, once.
TEST(Fb2RoundTrip, AnAnnotationTheDescriptionLacksStaysInTheBody)
{
    // The description holds only a title, so the annotation has nowhere else to go and must stay
    // in the body.
    RoundTrip trip;
    trip.exportBook(utf8BookPage(QStringLiteral("<SPAN id=annotation><FONT color=#808000>")
                                 + BookParagraph(QStringLiteral("Zephyrtale about the sea"))
                                 + QStringLiteral("</FONT></SPAN>") + BookParagraph(QStringLiteral("The sailors sang."))),
                    QStringLiteral("<description><title-info><book-title>T</book-title></title-info></description>"),
                    QStringLiteral("utf-8"), true);
    // Everything from "<body" on; the description before it is left out of the count.
    const QString body = trip.made.mid(trip.made.indexOf(QLatin1String("<body")));
    EXPECT_EQ(body.count(QLatin1String("Zephyrtale about the sea")), 1) << trip.made.toStdString();
}

// The head's annotation goes into the description alone; a section's
// annotation, however the book marks its sections, stays in its section, also
// when the user deleted the head's annotation that the description still holds.
TEST(Fb2RoundTrip, OnlyTheHeadAnnotationLeavesTheBody)
{
    // The head is the author and title headings that open the book.
    const QString head = QStringLiteral("<H2 id=BookAuthor align=center>Ann Cole</H2>\r\n"
                                        "<H2 id=BookTitle align=center>Sea Tales</H2>\r\n");
    const auto annotation = [](const char *words) {
        return QStringLiteral("<SPAN id=annotation><FONT color=#808000>") + BookParagraph(QLatin1String(words))
               + QStringLiteral("</FONT></SPAN>\r\n");
    };
    const QString headAnnotation = annotation("Headwords about the sea");
    const QString sectionAnnotation = annotation("Sectionwords of the storm");
    const QString title = QStringLiteral("<SPAN id=title><DIV align=center><B>Chapter one</B></DIV></SPAN>\r\n");
    const QString text = BookParagraph(QStringLiteral("The sailors sang."));
    const QString described = QStringLiteral("<description><title-info><book-title>Sea Tales</book-title><annotation>"
                                             "<p>Headwords about the sea</p></annotation></title-info></description>");
    const QString undescribed = QStringLiteral("<description><title-info><book-title>Sea Tales</book-title>"
                                               "</title-info></description>");
    // headAnnotationInBody is true only when the description lacks the annotation, so the head's
    // annotation must stay in the body. In the section-only cases, the description still holds
    // head words that the book no longer has.
    const struct {
        const char *name;
        QString body;
        QString description;
        bool headAnnotationInBody;
    } cases[] = {
        {"head annotation", head + headAnnotation + title + text, described, false},
        {"section annotation after a title", head + title + sectionAnnotation + text, described, false},
        {"section annotation after a heading",
         head + QStringLiteral("<H3 align=center>Chapter one</H3>\r\n") + sectionAnnotation + text, described, false},
        {"section annotation after a section mark",
         head + QStringLiteral("<SPAN id=FbSection></SPAN>") + sectionAnnotation + text + QStringLiteral("<SPAN id=FbSectionEnd></SPAN>"),
         described, false},
        {"both annotations", head + headAnnotation + title + sectionAnnotation + text, described, false},
        {"no annotation in the description", head + headAnnotation + title + sectionAnnotation + text, undescribed, true},
    };
    for (const auto &c : cases) {
        for (const bool library : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (library ? " library" : " plain"));
            RoundTrip trip;
            const QByteArray bytes = trip.exportBook(utf8BookPage(c.body), c.description, QStringLiteral("utf-8"), library);
            EXPECT_EQ(CheckFb2File(bytes, library).toStdString(), "");
            const QString body = trip.made.mid(trip.made.indexOf(QLatin1String("<body")));
            // The body may hold the head words only if the book has the head annotation and the
            // case keeps it in the body.
            const bool headInBook = c.body.contains(headAnnotation);
            EXPECT_EQ(body.count(QLatin1String("Headwords")), headInBook && c.headAnnotationInBody ? 1 : 0) << body.toStdString();
            // The words the file must hold: the whole book, less the head annotation when the
            // description takes it.
            QString kept = c.body;
            if (!c.headAnnotationInBody)
                kept.remove(headAnnotation);
            EXPECT_EQ(MissingWords(HtmlBookWords(kept), Fb2FileWords(bytes)).toStdString(), "") << body.toStdString();
            const qsizetype at = body.indexOf(QLatin1String("Sectionwords"));
            // The section annotation's words appear in the body exactly when the case's book holds
            // them.
            EXPECT_EQ(at >= 0, c.body.contains(sectionAnnotation)) << body.toStdString();
            if (at < 0)
                continue;
            // The slice runs from the last "<section" before the words to the first "</section>"
            // after them. The words must share a section with the paragraph that followed them; a
            // start of -1 fails the sectionStart check.
            const qsizetype sectionStart = body.lastIndexOf(QLatin1String("<section"), at);
            const QString section = body.mid(sectionStart, body.indexOf(QLatin1String("</section>"), at) - sectionStart);
            EXPECT_TRUE(sectionStart >= 0 && section.contains(QLatin1String("The sailors sang."))) << body.toStdString();
        }
    }
}

// A file made before the head's annotation was kept out of the body holds it
// twice; imported, the book shows it once.
TEST(Fb2RoundTrip, AnAnnotationCopiedIntoTheBodyIsReadOnce)
{
    // The description's annotation is also copied into the first section, while the second
    // section's annotation differs. The copy is read once, as the book's one annotation span, and
    // the other annotation's text stays.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
                            "<author><first-name>Ann</first-name><last-name>Cole</last-name></author>"
                            "<book-title>Sea Tales</book-title><annotation><p>Zephyrtale about the sea</p></annotation>"
                            "</title-info></description><body><section><annotation><p>Zephyrtale about the sea</p>"
                            "</annotation><p>The sailors sang.</p></section><section><annotation><p>Only here</p>"
                            "</annotation><p>More.</p></section></body></DuredirBook>";
    RoundTrip trip;
    const QString book = trip.importBook(file);
    EXPECT_EQ(book.count(QLatin1String("Zephyrtale")), 1) << book.toStdString();
    EXPECT_EQ(book.count(QLatin1String("<SPAN id=annotation>")), 1);
    EXPECT_TRUE(book.contains(QLatin1String("Only here")));
}

// A book has one annotation, the description's: a section's annotation is
// read as text of its section, so that the export window does not take it for
// the book's and the made file holds it once, in its section.
TEST(Fb2RoundTrip, ASectionAnnotationIsTextOfItsSection)
{
    // A section annotation with an id follows the section's title. After import, the word
    // "annotation" appears nowhere in the book: it has become plain text of its section.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
                            "<author><first-name>Ann</first-name><last-name>Cole</last-name></author>"
                            "<book-title>Sea Tales</book-title></title-info></description><body><section><title><p>One"
                            "</p></title><annotation id=\"a1\"><p>Sectionwords of the storm</p></annotation>"
                            "<p>The sailors sang.</p></section></body></DuredirBook>";
    RoundTrip trip;
    const QString book = trip.importBook(file);
    EXPECT_FALSE(book.contains(QLatin1String("annotation"))) << book.toStdString();
    EXPECT_EQ(book.count(QLatin1String("Sectionwords of the storm")), 1) << book.toStdString();

    // Re-exporting the imported book with the kept description writes the words once, as section
    // text. No annotation element is written.
    const QByteArray bytes
        = trip.exportBook(EncodeToByteText(book, CodePageUtf8), trip.keptDescription(), QStringLiteral("utf-8"), true);
    EXPECT_EQ(CheckFb2File(bytes, true).toStdString(), "");
    EXPECT_EQ(bytes.count("Sectionwords of the storm"), 1) << bytes.constData();
    EXPECT_FALSE(bytes.contains("<annotation")) << bytes.constData();
    const qsizetype at = bytes.indexOf("Sectionwords");
    // The words come after their section's start and before the paragraph that followed them.
    EXPECT_LT(bytes.lastIndexOf("<section", at), at);
    EXPECT_LT(at, bytes.indexOf("The sailors sang."));
}

// A picture whose binary the file lacks stays out of the book: the made file
// names no picture by a link prefix it does not declare, nor one it lacks.
TEST(Fb2RoundTrip, APictureWithoutItsBinaryIsLeftOut)
{
    // The image points at "#lost", and the file has no binary for it. Only the root declares the l
    // prefix.
    const QByteArray file
        = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook xmlns:l=\"http://www.w3.org/1999/xlink\">"
          "<description><title-info><author><first-name>Ann</first-name><last-name>Cole</last-name>"
          "</author><book-title>Sea Tales</book-title></title-info></description><body><section>"
          "<title><p>One</p></title><p>The sailors sang.</p><image l:href=\"#lost\"/>"
          "<p>The boat came home.</p></section></body></DuredirBook>";
    RoundTrip trip;
    // The re-export must not name the lost picture, must pass the file check, and must keep the
    // text after the image.
    const QString book = trip.importBook(file);
    const QByteArray bytes
        = trip.exportBook(EncodeToByteText(book, CodePageUtf8), trip.keptDescription(), QStringLiteral("utf-8"), true);
    EXPECT_EQ(CheckFb2File(bytes, true).toStdString(), "");
    EXPECT_FALSE(bytes.contains("lost")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("The boat came home."));
}

} // namespace
