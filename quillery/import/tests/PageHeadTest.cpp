// The head of a book made from a web page, from a Rocket eBook's pages, or
// from a page read as text: the book's author and title are the lines that
// name them, and no line of the story leaves the body for the head.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/testing/LitBookWriter.h"
#include "quillery/testing/RbBookWriter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct HeadCase
{
    const char *name;
    QByteArray page;
    QStringList head; // the book's author and title headings, author first
    QStringList story; // paragraphs the body must hold, each whole
    bool reformat = false; // opened with "re-format completely" on, the format not kept
};

// The file `name` that holds `page`: a Rocket eBook or a LIT book of that one
// page (the LIT page holds the page's paragraphs and headings as paragraphs,
// the book is named by the page's title), else the page itself.
QByteArray FileHolding(const QString &name, const QByteArray &page)
{
    if (name.endsWith(".rb"))
        return RbContainerBytes({{"book.info", "BODY=page.html\n"}, {"page.html", page, true}});
    if (!name.endsWith(".lit"))
        return page;
    const QString html = QString::fromUtf8(page);
    static const QRegularExpression title("<title>(.*)</title>"), block("<(p|h\\d)>(.*?)</\\1>");
    LitPage lit;
    for (auto it = block.globalMatch(html); it.hasNext();)
        lit.Paragraph(it.next().captured(2));
    return LitBookFile(title.match(html).captured(1), {{"page", "page.htm", "text/x-oeb1-document", lit.Bytes()}});
}

class PageHead : public ToolsFolderTest
{
protected:
    void SetUp() override
    {
        ToolsFolderTest::SetUp();
        // The word processor here hands the page back as it was given.
        writeScript(dir + "/Tools", "soffice", WordStandInPaths + "b=$(basename \"$p\"); cp \"$p\" \"$o/${b%.*}.html\"");
        CurrentBookName = "book";
        ASSERT_EQ(KeepBookFormat, -1); // the default settings
    }
    // The book made from `bytes` opened as a file named `name`, through the
    // import of its extension, as the main window opens it.
    VisibleBook Opened(const QString &name, const QByteArray &bytes)
    {
        const QString input = env.WriteInput(name, bytes);
        const ImportDriver *driver = ImportDriverFor(QFileInfo(name).suffix());
        EXPECT_NE(driver, nullptr) << name.toStdString();
        if (!driver)
            return {};
        const ImportResult made = RunImportDriver(*driver, RequestFor(input));
        return VisibleParagraphs(made.workingFile.isEmpty() ? QByteArray() : readBytes(made.workingFile));
    }
    void Expect(const HeadCase &c, const VisibleBook &book, const QString &source)
    {
        EXPECT_EQ(book.head, c.head) << c.name << ": " << Joined(book);
        // The first paragraph that the body lacks whole: a page of many tells one.
        for (const QString &paragraph : c.story) {
            if (!book.body.contains(paragraph)) {
                ADD_FAILURE() << c.name << ": " << paragraph.toStdString() << "\n" << Joined(book);
                break;
            }
        }
        if (!source.isEmpty()) {
            EXPECT_EQ(FirstLostWord(WordsOf(source), book).toStdString(), "") << c.name;
        }
    }
    void ExpectEach(std::initializer_list<HeadCase> cases)
    {
        for (const HeadCase &c : cases) {
            const ScopedChange keep(KeepBookFormat, c.reformat ? qint16(0) : KeepBookFormat);
            const ScopedChange reformat(ReformatHtml, c.reformat ? qint16(-1) : qint16(0));
            const QString name = QString::fromUtf8(c.name);
            const VisibleBook book = Opened(name, FileHolding(name, c.page));
            // Every word of the page's body, and the title or author its head
            // names where the body does not.
            QString source = QString::fromUtf8(c.page);
            source.replace(QRegularExpression(QStringLiteral("(?s)<head>.*</head>|<[^>]*>")), QStringLiteral(" "));
            const QString bodyWords = WordsOf(source).join(u' ');
            for (const QString &heading : c.head) {
                if (!bodyWords.contains(WordsOf(heading).join(u' ')))
                    source.prepend(heading + u' ');
            }
            Expect(c, book, source);
        }
    }
};

QByteArray Page(const QByteArray &body, const QByteArray &head = {})
{
    return "<html><head><meta charset=\"utf-8\">" + head + "</head><body>" + body + "</body></html>";
}

const QByteArray Chameleon = "<p>Через базарную площадь идет полицейский надзиратель Очумелов в новой шинели и с "
                             "узелком в руке.</p>";

} // namespace

// Opened with the default settings, a page's first top-level heading with no
// author line before it is the book's title, its author the one the page's
// META names or none; a line of talk (set with a dash or in quotation marks),
// a sentence or a defined term ends the head and stays in the story; a
// navigation line or a site's name stays in the page; lines that name the
// book are taken whatever their order; a page that names no title in its
// lines takes its own. Word documents read as before: the first short lines
// are the author and the title, and talk or a sentence is neither.
TEST_F(PageHead, OnlyTheLinesThatNameTheBookHeadIt)
{
    ExpectEach({
        {"options.html",
         Page("<h1>Options</h1><p>The first paragraph of the page says what the manual is about.</p>"
              "<p>Each option is given on the command line.</p>"),
         {"Options"},
         {"The first paragraph of the page says what the manual is about."}},
        {"talk.html",
         Page("<p>– Батюшки! – изумился тонкий. – Миша! Друг детства! Откуда ты взялся?</p>"
              "<p>Приятели троекратно облобызались и устремили друг на друга глаза, полные слез.</p>",
              "<title>Толстый и тонкий</title>"),
         {"Толстый и тонкий"},
         {"- Батюшки! - изумился тонкий. - Миша! Друг детства! Откуда ты взялся?",
          "Приятели троекратно облобызались и устремили друг на друга глаза, полные слез."}},
        {"quoted.html",
         Page("<p>\"Home,\" she said, and went in.</p><p>Nobody answered.</p>"
              "<p>«Иди», — сказал он.</p>"),
         {},
         {"\"Home,\" she said, and went in.", "Nobody answered."}},
        {"terms.html",
         Page("<dl><dt>Options</dt><dd>What each of them does.</dd><dt>Files</dt><dd>Where they are kept.</dd>"
              "</dl><p>The rest of the manual.</p>"),
         {},
         {"Options", "Files"}},
        {"node.html",
         Page("<p>Next: Numbers, Previous: Description, Up: Introduction [Contents]</p>"
              "<h3>1.2 Command Line Options</h3><p>bc takes the following options from the command line:</p>"
              "<dl><dt><code>-h, --help</code></dt><dd>Print the usage and exit.</dd></dl>"),
         {"1.2 Command Line Options"},
         {"Next: Numbers, Previous: Description, Up: Introduction [Contents]",
          "bc takes the following options from the command line:"}},
        {"manual.html",
         Page("<p>Next: Introduction, Up: (dir) [Contents]</p><h1>bc Command Manual</h1>"
              "<h2>Introduction</h2><p>bc is a language that supports arbitrary precision numbers.</p>"),
         {"bc Command Manual"},
         {"Next: Introduction, Up: (dir) [Contents]", "bc is a language that supports arbitrary precision numbers."}},
        {"chameleon.html", Page("<p>Антон Чехов</p><h1>Хамелеон</h1>" + Chameleon), {"Антон Чехов", "Хамелеон"}, {}},
        {"garden.html",
         Page("<h1>The Garden</h1><h2>In spring</h2><p>The first flowers came late, in May.</p>",
              "<meta name=\"author\" content=\"Ann Writer\">"),
         {"Ann Writer", "The Garden"},
         {"In spring"}},
        {"headings.html", Page("<h2>Антон Чехов</h2><h2>ХАМЕЛЕОН</h2>" + Chameleon), {"Антон Чехов", "ХАМЕЛЕОН"}, {}},
        {"title-first.html", Page("<h2>Хамелеон</h2><p>Антон Чехов</p>" + Chameleon), {"Антон Чехов", "Хамелеон"}, {}},
        {"dash.html", Page("<h1>Антон Чехов - Хамелеон</h1>" + Chameleon), {"Антон Чехов", "Хамелеон"}, {}},
        {"library.html",
         Page("<p>Электронная библиотека</p><p>Лев Толстой</p><p>Хаджи-Мурат</p>"
              "<p>Я возвращался домой полями, была самая середина лета.</p>"),
         {"Лев Толстой", "Хаджи-Мурат"},
         {"Электронная библиотека", "Я возвращался домой полями, была самая середина лета."}},
        {"story.rtf",
         Page("<p>Иван Петров</p><p>Зимняя дорога</p><p>– Снег шёл всю ночь, – сказал он.</p>"),
         {"Иван Петров", "Зимняя дорога"},
         {"- Снег шёл всю ночь, - сказал он."}},
        {"talk.rtf",
         Page("<p>– Батюшки! – изумился тонкий.</p><p>Приятели троекратно облобызались.</p>"),
         {},
         {"- Батюшки! - изумился тонкий.", "Приятели троекратно облобызались."}},
    });
}

// Short author and title lines head a page as they head a book: the first is
// the author, the next the title, even when the author is one word (a name
// and a title of one word look alike, so only a title right after it makes
// it the author), initials or a name with the years of a life; a one-word
// heading above a byline of names is the title. A one-word line that no title
// follows stays where it was: a heading as the title, a paragraph in the
// story, a site's name before the navigation in the page.
TEST_F(PageHead, ShortAuthorAndTitleLinesHeadThePage)
{
    const QByteArray odyssey = "<p>Tell me, O muse, of that ingenious hero who travelled far and wide.</p>";
    ExpectEach({
        {"short.html", Page("<p>Чехов</p><p>Хамелеон</p>" + Chameleon), {"Чехов", "Хамелеон"}, {}},
        {"short-headings.html", Page("<h2>Чехов</h2><h2>Хамелеон</h2>" + Chameleon), {"Чехов", "Хамелеон"}, {}},
        {"homer.html", Page("<p>Homer</p><p>The Odyssey</p>" + odyssey), {"Homer", "The Odyssey"},
         {"Tell me, O muse, of that ingenious hero who travelled far and wide."}},
        {"homer-headings.html", Page("<h3>Homer</h3><h2>The Odyssey</h2>" + odyssey), {"Homer", "The Odyssey"}, {}},
        {"before-heading.html", Page("<p>Вольтер</p><h1>Кандид</h1><p>В Вестфалии, в замке барона, жил юноша.</p>"),
         {"Вольтер", "Кандид"}, {"В Вестфалии, в замке барона, жил юноша."}},
        {"initials.html", Page("<p>А.П.Чехов</p><p>Хамелеон</p>" + Chameleon), {"А.П.Чехов", "Хамелеон"}, {}},
        {"years.html", Page("<h3>Антон Чехов (1860-1904)</h3><h2>Хамелеон</h2>" + Chameleon),
         {"Антон Чехов (1860-1904)", "Хамелеон"}, {}},
        {"byline.html", Page("<h2>Хамелеон</h2><p>Чехов (1860-1904)</p>" + Chameleon),
         {"Чехов (1860-1904)", "Хамелеон"}, {}},
        {"lone-heading.html", Page("<h2>Хамелеон</h2>" + Chameleon), {"Хамелеон"}, {}},
        {"chapter.html", Page("<h2>Пролог</h2><h3>Утро</h3>" + Chameleon), {"Пролог"}, {"Утро"}},
        {"numbered.html", Page("<h2>IV</h2><h3>Утро</h3>" + Chameleon), {"IV"}, {"Утро"}},
        {"lone-line.html", Page("<p>Хамелеон</p>" + Chameleon), {}, {"Хамелеон"}},
        {"site.html",
         Page("<p>Wikibooks</p><p>Next: Chapter 2, Up: Contents</p><h1>Robinson Crusoe</h1>"
              "<p>I was born in the year 1632, in the city of York.</p>"),
         {"Robinson Crusoe"}, {"Wikibooks", "Next: Chapter 2, Up: Contents"}},
        {"one-line.html", Page("<p>Гомер<br>Илиада</p><p>Гнев, богиня, воспой Ахиллеса, Пелеева сына.</p>"),
         {"Гомер", "Илиада"}, {"Гнев, богиня, воспой Ахиллеса, Пелеева сына."}},
        {"one-line-site.html",
         Page("<p>Wikibooks<br>Next: Chapter 2</p><h1>Robinson Crusoe</h1>"
              "<p>I was born in the year 1632, in the city of York.</p>"),
         {"Robinson Crusoe"}, {"Wikibooks", "Next: Chapter 2"}},
    });
}

namespace {

const QByteArray Station = "<p>На вокзале Николаевской железной дороги встретились два приятеля: один толстый, "
                           "другой тонкий.</p><p>– Порфирий! – воскликнул толстый, увидев тонкого.</p>";

// Short paragraphs, each before a long one: a byline, a date, one word, a
// heading, in Russian and in English.
const QStringList ShortBeforeLong = {
    "Антон Чехов", "На вокзале Николаевской железной дороги встретились два приятеля: один толстый, другой тонкий.",
    "12 марта 1883", "Толстый только что пообедал на вокзале, и губы его, подернутые маслом, лоснились.",
    "Утро", "Тонкий же только что вышел из вагона и был навьючен чемоданами, узлами и картонками.",
    "В вагоне", "Пахло от него ветчиной и кофейной гущей, а из-за спины его выглядывала худенькая женщина."};
const QStringList ShortBeforeLongEnglish = {
    "Anton Chekhov", "Two friends met at the Nikolaevsky railway station: one was fat, the other thin.",
    "March 12, 1883", "The fat one had just dined at the station, and his greasy lips shone like ripe cherries.",
    "Morning", "The thin one had just stepped out of the train and was laden with suitcases and bundles.",
    "At the Station", "He smelt of ham and coffee grounds, and a thin woman peeped from behind his back."};

QByteArray Paragraphs(const QStringList &texts)
{
    QByteArray body;
    for (const QString &text : texts)
        body += "<p>" + text.toUtf8() + "</p>";
    return body;
}

// The short and long paragraphs under a heading, in a page titled "Рассказы" or "Stories".
QByteArray Stories(bool english)
{
    return english
        ? Page("<h1>The Fat and the Thin</h1>" + Paragraphs(ShortBeforeLongEnglish), "<title>Stories</title>")
        : Page("<h1>Толстый и тонкий</h1>" + Paragraphs(ShortBeforeLong), "<title>Рассказы</title>");
}

// A page of a thousand short paragraphs, each before a long one: a byline, a
// date, one word or a heading, in Russian and in English.
HeadCase ShortBeforeLongPairs(const char *name, bool reformat = false)
{
    const char *const shortLines[] = {"Антон Чехов", "12 марта 1883", "Утро", "На вокзале",
                                      "Anton Chekhov", "March 12, 1883", "Morning", "At the Station"};
    QByteArray body;
    QStringList story;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        const QByteArray paragraph = i % 2 == 0
            ? "Абзац " + number + ": на вокзале встретились два приятеля, один толстый, другой тонкий."
            : "Paragraph " + number + ": two friends met at the railway station, one fat and the other thin.";
        body += "<p>" + QByteArray(shortLines[i % 8]) + "</p><p>" + paragraph + "</p>\n";
        story << QString::fromUtf8(shortLines[i % 8]) << QString::fromUtf8(paragraph);
    }
    return {name, Page(body, "<title>Тысяча абзацев</title>"), {"Тысяча абзацев"}, story, reformat};
}

} // namespace

// A page read as text: its title without "Author. Title" stays the title,
// whole ("и" and "and" join no names), and once the title has named the book
// no line of the text is read for its author: a line of names or a chapter
// heading stays in the text, where it stood. Each paragraph of the page is a
// paragraph of the book: a short one (a byline, a date, one word, a heading)
// stays apart from the long one after it, on every route that reads a page as
// text.
TEST_F(PageHead, APageReadAsTextKeepsItsTitleWhole)
{
    ExpectEach({
        {"thin.txt",
         Page("<h1>Толстый и тонкий</h1><p>Антон Чехов</p>" + Station, "<title>Толстый и тонкий</title>"),
         {"Толстый и тонкий"},
         {"Антон Чехов", "На вокзале Николаевской железной дороги встретились два приятеля: один толстый, другой тонкий.",
          "- Порфирий! - воскликнул толстый, увидев тонкого."}},
        {"fat.txt",
         Page("<h1>The Fat and the Thin</h1><p>Anton Chekhov</p><p>Two friends met at the railway station.</p>"
              "<p>The fat one had just dined there.</p>",
              "<title>The Fat and the Thin</title>"),
         {"The Fat and the Thin"},
         {"Anton Chekhov", "Two friends met at the railway station."}},
        {"guide.txt",
         Page("<h2>Getting Started</h2><p>Unpack the archive into a folder of its own.</p>"
              "<p>Then run the setup program from that folder.</p>",
              "<title>Installation Guide</title>"),
         {"Installation Guide"},
         {"Getting Started", "Unpack the archive into a folder of its own."}},
        {"war.txt",
         Page("<h2>Часть Первая</h2><p>– Eh bien, mon prince. Gênes et Lucques ne sont plus que des apanages.</p>"
              "<p>Так говорила в июле 1805 года известная Анна Павловна Шерер.</p>",
              "<title>Война и мир</title>"),
         {"Война и мир"},
         {"Часть Первая", "Так говорила в июле 1805 года известная Анна Павловна Шерер."}},
        {"untold.txt", Page(Station, "<title>Толстый и тонкий</title>"), {"Толстый и тонкий"},
         {"На вокзале Николаевской железной дороги встретились два приятеля: один толстый, другой тонкий."}},
        {"named.txt", Page(Station, "<title>Антон Чехов. Толстый и тонкий</title>"),
         {"Антон Чехов", "Толстый и тонкий"}, {}},
        {"version.txt", Page("<p>What changed in this release, and why.</p>", "<title>Version 11.0</title>"),
         {"Version 11.0"}, {}},
        // A manual whose generator ends each tag on the next line: its title
        // is found, its authors' headings stay in the text, and a paragraph's
        // line in capitals stays in its paragraph.
        {"licence.txt",
         Page("<DIV\nCLASS=\"TITLEPAGE\"\n><H1\nCLASS=\"TITLE\"\n>Users and Groups in the Debian System</H1\n>"
              "<H3\nCLASS=\"AUTHOR\"\n>Joey Hess</H3\n><H3\nCLASS=\"AUTHOR\"\n>Colin Watson</H3\n><P\n>\tThis "
              "document is distributed in the hope that it will be useful, but\n\tWITHOUT ANY WARRANTY; without even "
              "the implied warranty of\n\tMERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n</P\n><P\n>\tYou "
              "should have received a copy of the licence along with this document.\n</P\n></DIV\n>",
              "<TITLE\n>Users and Groups in the Debian System</TITLE\n>"),
         {"Users and Groups in the Debian System"},
         {"Joey Hess", "Colin Watson",
          "This document is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
          "the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.",
          "You should have received a copy of the licence along with this document."}},
        {"short-lines.txt", Stories(false), {"Рассказы"}, ShortBeforeLong},
        {"short-lines-en.txt", Stories(true), {"Stories"}, ShortBeforeLongEnglish},
        ShortBeforeLongPairs("pairs.txt"),
        // A page without a title whose story begins at once: no short line
        // after its first paragraph heads the book, nor does a date, one word
        // or a heading that begins the page; names do.
        {"untitled.txt", Station + Paragraphs(ShortBeforeLong), {}, ShortBeforeLong},
        {"dated.txt", Paragraphs(ShortBeforeLong.mid(2)), {}, ShortBeforeLong.mid(2)},
        {"morning.txt", Paragraphs(ShortBeforeLongEnglish.mid(4)), {}, ShortBeforeLongEnglish.mid(4)},
        {"at-the-station.txt", Paragraphs(ShortBeforeLongEnglish.mid(6)), {}, ShortBeforeLongEnglish.mid(6)},
        {"byline.txt", Paragraphs(ShortBeforeLong), {"Антон Чехов"}, ShortBeforeLong.mid(1)},
        // The routes that write a page's text out before the engine reads it:
        // re-formatted, the page of a Rocket eBook; a page without its frame
        // (the web page, RTF and DOC drivers read it as text), alone and as
        // the one page of a Rocket eBook. Re-formatted, a web page goes to the
        // tagged-text engine, its pictures and links kept.
        {"short-lines.rb", Stories(false), {"Рассказы"}, ShortBeforeLong, true},
        {"short-lines-en.rb", Stories(true), {"Stories"}, ShortBeforeLongEnglish, true},
        {"short-lines.htm", Station + Paragraphs(ShortBeforeLong), {}, ShortBeforeLong},
        {"short-lines-en.rtf",
         "<p>Nobody in the village spoke of leaving.</p>" + Paragraphs(ShortBeforeLongEnglish),
         {},
         ShortBeforeLongEnglish},
        {"short-lines-page.rb", Station + Paragraphs(ShortBeforeLong), {}, ShortBeforeLong},
        {"short-lines.html", Stories(false), {"Рассказы"}, ShortBeforeLong, true},
        {"short-lines-en.html", Stories(true), {"Stories"}, ShortBeforeLongEnglish, true},
        ShortBeforeLongPairs("pairs.html", true),
    });
}

// A LIT book re-formatted: its text, too, goes to the tagged-text engine
// (through the real extractor), and its paragraphs stay apart; its package
// names it.
TEST_F(PageHead, AReformattedLitBookKeepsItsParagraphs)
{
    if (FindOutsideProgram("clit").isEmpty())
        GTEST_SKIP() << "the LIT extractor (clit) is not installed";
    ExpectEach({
        {"short-lines.lit",
         Page(Station + Paragraphs(ShortBeforeLong), "<title>Рассказы</title>"),
         {"Ann Writer", "Рассказы"},
         ShortBeforeLong,
         true},
        {"short-lines-en.lit",
         Page("<p>Nobody in the village spoke of leaving.</p>" + Paragraphs(ShortBeforeLongEnglish),
              "<title>Stories</title>"),
         {"Ann Writer", "Stories"},
         ShortBeforeLongEnglish,
         true},
    });
}

// Real pages through the real word processor: the manual of bc, whose first
// heading is its title and whose navigation lines and options stay in it,
// and the start of Debian's Russian FAQ in a Rocket eBook, whose title is
// its own, with its version, date and abstract left in the book.
TEST_F(PageHead, RealManualAndFaqKeepTheirTitles)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    const QByteArray manual = readBytes(LW_TEST_DATA "/bc-manual-start.html");
    const QByteArray faq = readBytes(LW_TEST_DATA "/debian-faq-ru-start.html");
    ASSERT_FALSE(manual.isEmpty());
    ASSERT_FALSE(faq.isEmpty());
    const VisibleBook bc = Opened("bc.html", manual);
    Expect({"bc.html", manual, {"bc Command Manual"}, {"Next: Introduction, Previous: (dir), Up: (dir) [Contents]"}}, bc,
           {});
    EXPECT_TRUE(bc.body.join(u'\n').contains("-s, -standard")) << Joined(bc);
    const VisibleBook rb = Opened("faq-ru.rb", RbContainerBytes({{"faq.info", "BODY=index.ru.html\n"},
                                                                  {"index.ru.html", faq, true}}));
    Expect({"faq-ru.rb", faq, {"Часто задаваемые вопросы о Debian GNU/Linux"}, {"Version 11.0", "January 2021", "Аннотация"}},
           rb, {});
}
