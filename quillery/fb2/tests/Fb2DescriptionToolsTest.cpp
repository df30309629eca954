// The description page's small services.
#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/fb2/Fb2BookHead.h"
#include "quillery/fb2/Fb2DescriptionTools.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Fb2DescriptionTools, StyleSheetTakesThePageWidth)
{
    // A browser 6000 twips wide with a 255-twip scroll bar at 15 twips a pixel.
    const QString header = Fb2DescriptionPageHeader((6000 - 255) / 15.0);
    EXPECT_TRUE(header.startsWith(QLatin1String("<HEAD>\r\n<STYLE>\r\ninput.t\r\n\t{border-style: none;\r\n")));
    EXPECT_TRUE(header.endsWith(QLatin1String("\theight:150px;}\r\n</STYLE>\r\n</HEAD>")));
    EXPECT_TRUE(header.contains(QLatin1String("input.v\r\n\t{border-style: solid;\r\n\tfont-family:Verdana;\r\n\tfont-size:8pt;"
                                              "\r\n\tfont-weight:normal;\r\n\tposition:absolute;\r\n\tborder-width:1px;\r\n"
                                              "\twidth:263px;\r\n\theight:20px;}\r\n")));
    EXPECT_TRUE(header.contains(QLatin1String("\twidth:248px;\r\n")));
    EXPECT_TRUE(header.contains(QLatin1String("\twidth:373px;\r\n")));
    EXPECT_TRUE(header.contains(QLatin1String("\tcolor:blue;\r\n")));
    // The style sheet holds seven rules, counted by their opening brace lines.
    EXPECT_EQ(header.count(QLatin1String("\r\n\t{")), 7);
    EXPECT_TRUE(Fb2DescriptionPageHeader(50).contains(QLatin1String("\twidth:-70px;\r\n")));
    // Passing 383 directly gives the identical header, so only the pixel width matters.
    EXPECT_EQ(Fb2DescriptionPageHeader(383), header);
}

TEST(Fb2DescriptionTools, TakesTheAuthorFromTheDocument)
{
    struct Case {
        const char *body;
        const char *author;
    };
    // A line break inside the author heading joins the names with nothing between them. An empty
    // heading or no headings gives an empty author. An unmarked H2 followed by the BookTitle
    // heading is taken as the author.
    const Case cases[] = {
        {"<H2 id=BookAuthor align=center>Ivan<BR>Petrov</H2><H2 id=BookTitle>T</H2>", "IvanPetrov"},
        {"<H2 id=BookAuthor align=center></H2><H2 id=BookTitle>T</H2>", ""},
        {"<DIV>no headings</DIV>", ""},
        {"<H2>Plain Author</H2><H2 id=BookTitle>T</H2>", "Plain Author"},
    };
    for (const Case &c : cases) {
        HtmlDocument document;
        document.loadHtml(QStringLiteral("<HTML><BODY>") + QString::fromUtf8(c.body) + QStringLiteral("</BODY></HTML>"));
        EXPECT_EQ(GetDocumentBookAuthor(document).toStdString(), c.author) << c.body;
    }
    HtmlDocument document;
    document.loadHtml(QStringLiteral("<HTML><BODY><H2 id=BookAuthor>\u0418\u0432\u0430\u043D</H2></BODY></HTML>"));
    // With false the author comes back as byte text, which ByteTextToBytes turns into the UTF-8
    // bytes of the same name.
    EXPECT_EQ(ByteTextToBytes(GetDocumentBookAuthor(document, false)), QByteArray("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"));
}

TEST(Fb2DescriptionTools, MakesIdsDatesAndEncodings)
{
    const QString id = Fb2MakeDocumentId(14, false, QStringLiteral("QLY-"));
    EXPECT_TRUE(id.startsWith(QLatin1String("QLY-")));
    EXPECT_NE(id, Fb2MakeDocumentId(14, false, QStringLiteral("QLY-")));
    // Without a prefix, the id is at least 32 characters of upper-case hex digits and dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F-]{32,}$")).match(Fb2MakeDocumentId(14, false, QString())).hasMatch());
    EXPECT_EQ(Fb2TodayDateValue(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Each row is the list name, the encoding it maps to, and the list name that encoding maps
    // back to. koi8-r is not kept: it becomes utf-8 both ways.
    const char *encodings[][3] = {{"win-1251", "windows-1251", "win-1251"},
                                  {"win-1252", "windows-1252", "win-1252"},
                                  {"koi8-r", "utf-8", "utf-8"}};
    for (const auto &e : encodings) {
        EXPECT_EQ(Fb2EncodingFromList(QLatin1String(e[0])).toStdString(), e[1]);
        EXPECT_EQ(Fb2EncodingToList(QLatin1String(e[1])).toStdString(), e[2]);
    }
}

// What the description page reads of a book: the same from its head as from the whole book.
TEST(Fb2DescriptionTools, BookHeadReadsAsTheWholeBook)
{
    // 3000 repeats make the book large enough for the head to stop well before its end.
    const QString body = QStringLiteral("<DIV align=justify>Text of the book, plain and long enough.</DIV>\r\n").repeated(3000);
    const QString author = QStringLiteral("<H2 id=BookAuthor align=center><FONT color=#ff0000><B>Ivan Petrov</B></FONT></H2>");
    const QString title = QStringLiteral("<H2 id=BookTitle align=center><B>The Title</B></H2>");
    const QString annotation = QStringLiteral("<SPAN id=annotation><DIV>First <SPAN>nested</SPAN> line</DIV><DIV>Second</DIV></SPAN>");
    const QString series = BookMarkup::Subtitle(QStringLiteral("(Sea Stories - 3)"));
    const QString chapter = BookMarkup::Title(QStringLiteral("One"));
    struct Case {
        const char *name;
        QString html;
        bool cut; // whether the head leaves the body text out
        const char *seriesName = "";
    };
    // The head is not cut, and the whole book is read, in these cases: a small book, an annotation
    // whose closing tag lies past the margin, or "annotation" appearing only in the text.
    const Case cases[] = {
        {"unmarked headings", QStringLiteral("<H2>Plain Author</H2><H2>Plain Title</H2>") + body, true},
        {"series line above the first title", author + title + series + chapter + body, true, "Sea Stories"},
        {"subtitle after the first title", author + title + chapter + body + series + body, true},
        {"small book, subtitle after the first title", author + title + chapter + series, false},
        {"marks at the start", author + title + annotation + body, true},
        {"plain first H2", QStringLiteral("<h2>Plain Author</h2>") + title + body, true},
        {"no marks", body, true},
        {"annotation far into the book", author + title + body + annotation + body, true},
        {"annotation longer than the margin", author + annotation.left(20) + body + QStringLiteral("</SPAN>") + body, false},
        {"names only in the text", title + QStringLiteral("<DIV>x =annotation y</DIV>") + body, false},
        {"small book", author + title + annotation, false},
    };
    QTemporaryDir folder;
    // Writes the book as an HTML page declaring UTF-8. With utf16 set, it writes the FF FE mark
    // followed by the string's UTF-16 code units.
    const auto write = [&folder](const QString &html, bool utf16) {
        const QString path = folder.filePath(QStringLiteral("Book.html0"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QString page = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                            "charset=utf-8\"></head><body>")
                             + html + QStringLiteral("</body></html>");
        if (utf16)
            file.write(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(page.utf16()), page.size() * 2));
        else
            file.write(page.toUtf8());
        return path;
    };
    for (const Case &c : cases) {
        const QString path = write(c.html, false);
        HtmlDocument whole;
        ASSERT_TRUE(whole.loadFile(path));
        HtmlDocument head;
        ASSERT_TRUE(LoadBookHead(head, path));
        EXPECT_EQ(GetDocumentBookAuthor(head), GetDocumentBookAuthor(whole)) << c.name;
        EXPECT_EQ(GetDocumentBookTitle(head, true), GetDocumentBookTitle(whole, true)) << c.name;
        QString seriesName, seriesNumber;
        GetBookHeadSequence(head, seriesName, seriesNumber);
        EXPECT_EQ(seriesName, QLatin1String(c.seriesName)) << c.name;
        EXPECT_EQ(seriesNumber, QLatin1String(*c.seriesName ? "3" : "")) << c.name;
        // The title and annotation elements must be present, or absent, in both documents alike,
        // with the same text.
        for (const char *name : {"BookTitle", "annotation"}) {
            const HtmlElement fromHead = head.getElementsByName(QLatin1String(name)).item(0);
            const HtmlElement fromWhole = whole.getElementsByName(QLatin1String(name)).item(0);
            EXPECT_EQ(fromHead.isNull(), fromWhole.isNull()) << c.name << ' ' << name;
            EXPECT_EQ(fromHead.innerText(), fromWhole.innerText()) << c.name << ' ' << name;
        }
        // The head has fewer elements than the whole book exactly when the case says it is cut.
        EXPECT_EQ(head.all().length() < whole.all().length(), c.cut) << c.name;
    }
    // A UTF-16 book is not searched as bytes: it is read whole.
    const QString path = write(author + title + body, true);
    HtmlDocument whole;
    ASSERT_TRUE(whole.loadFile(path));
    HtmlDocument head;
    ASSERT_TRUE(LoadBookHead(head, path));
    EXPECT_EQ(GetDocumentBookAuthor(head).toStdString(), "Ivan Petrov");
    // The same element count shows the UTF-16 book was read whole.
    EXPECT_EQ(head.all().length(), whole.all().length());
    HtmlDocument missing;
    // A missing file makes LoadBookHead return false.
    EXPECT_FALSE(LoadBookHead(missing, folder.filePath(QStringLiteral("none.html0"))));
}

} // namespace
