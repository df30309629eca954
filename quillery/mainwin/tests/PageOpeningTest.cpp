// Web pages opened as a user opens them, with the default settings: the
// book's head holds only what names the book, and the story keeps its first
// paragraph, on view and in the DuredirBook made of it; a page that names no
// charset keeps its letters.
#include "BookViewFixture.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/EncodingF.h"

#include <QComboBox>
#include <QDir>
#include <QString>
#include <QStringList>

namespace {

class PageOpeningTest : public BookViewTest
{
public:
    ScopedChange<SettingInt16> keepFormat {KeepBookFormat, -1};

    // The word processor here hands the page back as it was given.
    void UseWordStandIn()
    {
        QDir().mkpath(Path("Tools"));
        writeScript(Path("Tools"), "soffice",
                    WordStandInPaths + "b=$(basename \"$p\"); cp \"$p\" \"$o/${b%.*}.html\"");
    }
    // Opens the file as the user opens a book, once it is written to the books folder.
    bool Opened(const QString &name, const QByteArray &file)
    {
        Write(Path("books/" + name), file);
        const int before = loads;
        QString path = Path("books/" + name);
        form->Show_book(path);
        return WaitForLoad(form, before);
    }
    // The text of the first element of the book with this id, or "(none)".
    QString Heading(const QString &id) const
    {
        const HtmlElement heading = form->FileDoc->getElementById(id);
        return heading ? heading.innerText().simplified() : QStringLiteral("(none)");
    }
    // The paragraphs of the book's text, in order, headings left out.
    QStringList Paragraphs() const
    {
        QStringList paragraphs;
        const ElementCollection all = form->FileDoc->all();
        for (int i = 0; i < all.length(); ++i) {
            const HtmlElement element = all.item(i);
            if (element.tagName() == "DIV" && element.getAttribute("align") == "justify")
                paragraphs << element.innerText().simplified();
        }
        return paragraphs;
    }
};

} // namespace

// The page's heading is the book's title and nothing names an author; the
// talk or the sentence that opens the story stays its first paragraph, and
// the exported book's body begins with it.
TEST_F(PageOpeningTest, APagesFirstParagraphStaysInTheStory)
{
    UseWordStandIn();
    StartOn("Start.html0", "<HTML><BODY><DIV align=justify>start</DIV></BODY></HTML>");
    const struct
    {
        const char *name;
        QByteArray page;
        const char *title;
        const char *first; // the story's first paragraph, as the book shows it
    } cases[] = {
        {"options.html",
         "<html><head><meta charset=\"utf-8\"></head><body><h1>Options</h1><p>The first paragraph of the page says "
         "what the manual is about.</p><p>Each option is given on the command line.</p></body></html>",
         "Options", "The first paragraph of the page says what the manual is about."},
        {"thin.html",
         "<html><head><meta charset=\"utf-8\"><title>Толстый и тонкий</title></head><body><p>– Батюшки! – изумился "
         "тонкий. – Миша! Друг детства!</p><p>Приятели троекратно облобызались и устремили друг на друга глаза, "
         "полные слез.</p></body></html>",
         "Толстый и тонкий", "- Батюшки! - изумился тонкий. - Миша! Друг детства!"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Opened(QString::fromUtf8(c.name), c.page)) << c.name;
        EXPECT_EQ(Heading("BookTitle"), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(Heading("BookAuthor"), "(none)") << c.name;
        const QStringList paragraphs = Paragraphs();
        ASSERT_FALSE(paragraphs.isEmpty()) << c.name;
        EXPECT_TRUE(paragraphs.first().endsWith(QString::fromUtf8(c.first))) << c.name << ": "
                                                                               << paragraphs.join(" | ").toStdString();

        const QString made = ExportedDuredirBook();
        // The body's title is the book's; its first section opens with the story.
        const qsizetype body = made.indexOf("<body>");
        const qsizetype section = made.indexOf("<section>", body);
        ASSERT_GE(body, 0) << made.toStdString();
        EXPECT_EQ(made.mid(body, section - body).count("<p>"), 1) << c.name << ": " << made.mid(body, 600).toStdString();
        const qsizetype first = made.indexOf("<p>", section) + 3;
        EXPECT_EQ(made.mid(first, made.indexOf("</p>", first) - first).right(20), QString::fromUtf8(c.first).right(20))
            << c.name << ": " << made.mid(body, 600).toStdString();
    }
}

// Short lines at the head of a page, opened as a user opens it: the first
// names the author, one word as well as two, the next the title; the story
// begins after them. A page read as text whose title names the book keeps its
// first heading in the text: no heading is taken for the author.
TEST_F(PageOpeningTest, ShortAuthorAndTitleLinesHeadTheBook)
{
    UseWordStandIn();
    StartOn("Start.html0", "<HTML><BODY><DIV align=justify>start</DIV></BODY></HTML>");
    const QByteArray story = "<p>Через базарную площадь идет полицейский надзиратель Очумелов в новой шинели и с "
                             "узелком в руке.</p><p>Кругом тишина.</p></body></html>";
    const QByteArray page = "<html><head><meta charset=\"utf-8\">";
    const struct
    {
        const char *name;
        QByteArray file;
        const char *author;
        const char *title;
        const char *kept; // the text's first line after the head
    } cases[] = {
        {"chameleon.html", page + "</head><body><p>Чехов</p><p>Хамелеон</p>" + story, "Чехов", "Хамелеон",
         "Через базарную площадь"},
        {"headings.html", page + "</head><body><h2>Чехов</h2><h2>Хамелеон</h2>" + story, "Чехов", "Хамелеон",
         "Через базарную площадь"},
        {"guide.txt",
         page + "<title>Installation Guide</title></head><body><h2>Getting Started</h2><p>Unpack the archive into a "
                "folder of its own.</p><p>Then run the setup program.</p></body></html>",
         "(none)", "Installation Guide", "Getting Started"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Opened(QString::fromUtf8(c.name), c.file)) << c.name;
        EXPECT_EQ(Heading("BookAuthor"), QString::fromUtf8(c.author)) << c.name;
        EXPECT_EQ(Heading("BookTitle"), QString::fromUtf8(c.title)) << c.name;
        QString text = BodyText().simplified();
        for (const QString &id : {QStringLiteral("BookAuthor"), QStringLiteral("BookTitle")})
            text.remove(Heading(id));
        EXPECT_TRUE(text.trimmed().startsWith(QString::fromUtf8(c.kept))) << c.name << ": " << text.toStdString();
    }
}

// A page that names no charset is shown in the system's code page. Written in
// UTF-8, it keeps every letter whose second byte is 160 ("Р", "à", "Š", "Π"),
// so that the user who picks UTF-8 in the encoding chooser reads it whole, as
// a page or as a book file.
TEST_F(PageOpeningTest, APageWithoutCharsetKeepsItsLetters)
{
    StartOn("Start.html0", "<HTML><BODY><DIV align=justify>start</DIV></BODY></HTML>");
    const QString words = QString::fromUtf8("Речь Рыбака: à la Šuma, Πόλη, Рим");
    const QByteArray page = "<HTML><HEAD></HEAD><BODY><DIV id=words>" + words.toUtf8() + "</DIV></BODY></HTML>";
    const struct
    {
        const char *name;
        QByteArray file;
    } books[] = {
        {"page.html0", page},
        {"received.html0", ByteTextToBytes(BuildLwHeader({.title = QStringLiteral("Received")}, false)) + page},
    };
    for (const auto &book : books) {
        SCOPED_TRACE(book.name);
        ASSERT_TRUE(Opened(book.name, book.file));
        form->MenuItem("MnEncoding")->trigger();
        EncodingFWindow *chooser = form->findChild<EncodingFWindow *>();
        ASSERT_TRUE(chooser);
        chooser->EncodingNameT->setCurrentText("Unicode (UTF-8)");
        chooser->ChangePreviewEncoding();
        EXPECT_EQ(chooser->ChPrev->document().body().innerText().trimmed(), words);
        const int before = loads;
        chooser->AcceptB->click();
        ASSERT_TRUE(WaitForLoad(form, before));
        EXPECT_EQ(form->FileDoc->getElementById("words").innerText(), words);
    }
}
