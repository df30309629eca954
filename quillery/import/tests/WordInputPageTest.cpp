// The copy of a page the word processor reads: pictures of the page's folder
// and below go along under names of their own, and nothing else it could
// follow reaches a file outside that folder or the web.
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/import/WordInputPage.h"
#include "quillery/import/WordInputStyles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class WordInputPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &folder : {book + "/pics", outside, sheets})
            ASSERT_TRUE(QDir().mkpath(folder));
        WritePicture(book + "/a.png", 4, 3, "PNG");
        WritePicture(book + "/pics/b.png", 5, 3, "PNG");
        WritePicture(book + "/pics/my c.png", 6, 3, "PNG");
        WritePicture(book + "/pics/x#y.png", 8, 3, "PNG");
        WritePicture(outside + "/out.png", 7, 3, "PNG");
        ASSERT_TRUE(QFile::link(outside + "/out.png", book + "/pics/link.png"));
    }

    // The page confined in a copy folder of its own.
    QString Confined(const QString &page, WordInputPage *result = nullptr)
    {
        const QString copy = root.path() + QString("/copy%1").arg(++copies);
        EXPECT_TRUE(QDir().mkpath(copy));
        QString text = page;
        const WordInputPage confined = ConfineWordInputPage(text, book, {sheets}, copy);
        for (auto it = confined.pictures.cbegin(); it != confined.pictures.cend(); ++it)
            EXPECT_EQ(readBytes(copy + "/" + it.key()), readBytes(it.value())) << it.key().toStdString();
        if (result)
            *result = confined;
        lastCopy = copy;
        return text;
    }

    // What the copy's body holds.
    QString ConfinedBody(const QString &page, WordInputPage *result = nullptr)
    {
        const QString text = Confined(page, result);
        const qsizetype start = text.indexOf(u'>', text.indexOf("<body")) + 1;
        const qsizetype end = text.lastIndexOf("</body>");
        EXPECT_TRUE(start > 0 && end >= start) << text.toStdString();
        return start <= 0 || end < start ? text : text.mid(start, end - start);
    }

    QTemporaryDir root;
    QString book = root.path() + "/book";
    QString outside = root.path() + "/outside";
    QString sheets = root.path() + "/css";
    QString lastCopy;
    int copies = 0;
};

TEST_F(WordInputPageTest, PicturesOfThePageFolderGoAlongAsCopies)
{
    const struct
    {
        QString page;
        QString original; // the picture the copy stands for
    } cases[] = {
        {"<img src=\"a.png\" width=4>", book + "/a.png"},
        {"<IMG SRC=pics/b.png>", book + "/pics/b.png"},
        {"<img src='./pics/../a.png'>", book + "/a.png"},
        {"<img src=\"pics\\b.png\">", book + "/pics/b.png"},
        {"<img src=\"pics/my%20c.png\">", book + "/pics/my c.png"},
        {"<img src=\"pics/my&#32;c.png\">", book + "/pics/my c.png"},
        {"<img src=\"" + book + "/pics/b.png\">", book + "/pics/b.png"},
        {"<img src=\"file://" + book + "/a.png\">", book + "/a.png"},
        // A query or a fragment names no file; "%23" is a "#" of the name.
        {"<img src=\"a.png?v=2\">", book + "/a.png"},
        {"<img src=\"pics/b.png?\">", book + "/pics/b.png"},
        {"<img src=\"a.png#frag\">", book + "/a.png"},
        {"<img src=\"pics/my%20c.png?size=big#top\">", book + "/pics/my c.png"},
        {"<img src=\"file://" + book + "/a.png?v=2\">", book + "/a.png"},
        {"<img src=\"pics/x%23y.png\">", book + "/pics/x#y.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        WordInputPage result;
        const QString page = Confined(c.page, &result);
        ASSERT_EQ(result.pictures.size(), 1);
        EXPECT_EQ(QFileInfo(result.pictures.value("LwWordPicture_1.png")).canonicalFilePath(),
                  QFileInfo(c.original).canonicalFilePath());
        EXPECT_TRUE(page.contains("LwWordPicture_1.png")) << page.toStdString();
        EXPECT_FALSE(page.contains(book)) << page.toStdString();
        EXPECT_EQ(result.leftOutPictures, 0);
    }
    // One picture named twice goes along once; its presentation stays.
    WordInputPage result;
    EXPECT_EQ(ConfinedBody("<img src=a.png align=left border=1 title=t><img src=\"./a.png\" width=4>", &result),
              "<img src=\"LwWordPicture_1.png\" align=\"left\" border=\"1\" title=\"t\">"
              "<img src=\"LwWordPicture_1.png\" width=\"4\">");
    EXPECT_EQ(result.pictures.size(), 1);
}

// The page is read as a browser reads it, and only what passes is written
// back: comments, references and quoting hide nothing from the confinement.
TEST_F(WordInputPageTest, NothingOutsideThePageFolderOrOnTheWebIsNamed)
{
    const QString file = QUrl::fromLocalFile(book + "/a.png").toString();
    const struct
    {
        QString page;
        QString body;
        int leftOut = 0; // elsewhere
        QStringList missing = {};
    } cases[] = {
        // Pictures the book cannot take leave no tag and keep the text around them.
        {"a<img src=\"../outside/out.png\">b", "ab", 1},
        {"a<img src=\"" + outside + "/out.png\" alt=x>b", "ab", 1},
        {"a<img src=\"file://" + outside + "/out.png\">b", "ab", 1},
        {"a<img src=\"pics/../../outside/out.png\">b", "ab", 1},
        {"a<img src=\"pics/link.png\">b", "ab", 1},
        {"a<img src=\"http://127.0.0.1/p.png\">b", "ab", 1},
        {"a<img src=\"data:image/png;base64,AAAA\">b", "ab", 1},
        {"a<img src=\"missing.png\">b", "ab", 0, {"missing.png"}},
        {"a<img src=\"missing.png?v=2\">b", "ab", 0, {"missing.png?v=2"}},
        {"a<img src=\"../outside/out.png?v=2\">b", "ab", 1},
        {"a<img src=\"pics/../gone%20too.png\">b", "ab", 0, {"pics/../gone%20too.png"}},
        {"a<img src=\"../outside/missing.png\">b", "ab", 1},
        {"a<img s&#114;c=\"../outside/out.png\">b", "ab"},
        {"a<img src=\"a.png\" srcset=\"../outside/out.png 2x\" lowsrc=\"http://x.org/l.png\">b",
         "a<img src=\"LwWordPicture_1.png\">b"},
        // Comments end where a browser ends them, and never reach the copy.
        {"<!--><img src=\"http://x.org/p.png\">-->t", "--&gt;t", 1},
        {"<!---><img src=\"http://x.org/p.png\">-->t", "--&gt;t", 1},
        {"t<!-- <img src=\"http://x.org/p.png\">", "t"},
        {"<!-- <img alt=\" --><img src=\"http://x.org/p.png\">\"", "\"", 1},
        {"<?xml:namespace prefix = o /><p>t<o:p></o:p></p>", "<p>t</p>"},
        // Quoting and scripts as a browser reads them.
        {"<img alt=\"a>b\" src=\"http://x.org/p.png\">c", "c", 1},
        {"<script>var s = '<img alt=\"';</script><img src=\"http://x.org/p.png\">\"", "\"", 1},
        {"<p>text<img src=\"http://x.org/p.png\"", "<p>text</p>"},
        // Other addresses name their file in the folder, or go.
        {"<base href=\"http://x.org/\"><p>t</p>", "<p>t</p>"},
        {"<body background=\"a.png\">", ""},
        {"<body background=\"http://x.org/bg.png\" bgcolor=red onload=\"go()\">", ""},
        {"<table background=\"a.png\"><tr><td background=\"../outside/out.png\">c</td></tr></table>",
         "<table background=\"" + file + "\"><tbody><tr><td>c</td></tr></tbody></table>"},
        {"<iframe src=\"../outside/page.htm\"></iframe><object data=\"../outside/o.svg\">o</object>"
         "<embed src=\"http://x.org/e\"><svg><image href=\"../outside/out.png\"/></svg>"
         "<input type=image src=\"http://x.org/i.png\"><video poster=\"http://x.org/v.png\"></video>",
         ""},
        {"<p style=\"background:url('http://x.org/t.png')\">t</p>", "<p style=\"background:none\">t</p>"},
        {"<p style=\"background:u&#114;l(http://x.org/t.png)\">t</p>", "<p style=\"background:none\">t</p>"},
        {"<p style=\"background:u\\72 l(http://x.org/t.png); color: red\">t</p>",
         "<p style=\"background:none; color: red\">t</p>"},
        {"<p style=\"background:url(a.png)\">t</p>", "<p style=\"background:url('" + file + "')\">t</p>"},
        {"<style>@import \"http://x.org/a.css\"; p { background: url(a.png) }</style>", ""},
        // Links between pages are not followed: they stay, unless they run something.
        {"<a href=\"notes.htm#n1\">l</a><a href=\" java&#9;script:go()\">j</a><map><area "
         "href=\"../outside/o.htm\"></map>",
         "<a href=\"LwWordLink_1\">l</a><a>j</a>"},
        // Blocks the word processor may not know by name stay blocks.
        {"<figure class=f onclick=go()><img src=a.png><figcaption>c</figcaption></figure><time>now</time>",
         "<div class=\"f\"><img src=\"LwWordPicture_1.png\"><div>c</div></div>now"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        WordInputPage result;
        const QString body = ConfinedBody(c.page, &result);
        EXPECT_EQ(body.toStdString(), c.body.toStdString());
        EXPECT_EQ(result.leftOutPictures, c.leftOut);
        EXPECT_EQ(result.missingPictures, c.missing);
        const QString page = Confined(c.page);
        for (const char *elsewhere : {"x.org", "127.0.0.1", "outside", "data:", "<!--"})
            EXPECT_FALSE(page.contains(elsewhere)) << elsewhere << " in " << page.toStdString();
    }
    EXPECT_EQ(Confined("<style>@import \"http://x.org/a.css\"; p { background: url(a.png) }</style>"),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><style "
              "type=\"text/css\">@import none; p { background: url('"
                  + file + "') }</style></head><body></body></html>");
    EXPECT_EQ(
        Confined("<body background=\"a.png\">"),
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body background=\""
            + file + "\"></body></html>");
}

// A linked style sheet goes along as a copy whose addresses are confined too,
// and so does each sheet it imports from the page's folder.
TEST_F(WordInputPageTest, LinkedStyleSheetsGoAlongConfined)
{
    WritePicture(sheets + "/dots.png", 2, 2, "PNG");
    writeBytes(sheets + "/site.css",
               "@import url(\"http://x.org/more.css\");\n"
               "body { background: url(http://x.org/t.png) }\n"
               "p.c { background: url(dots.png); font-weight: bold }\n"
               "p.d { background: url(../outside/out.png) }\n");
    WordInputPage result;
    EXPECT_EQ(ConfinedBody("<link rel=stylesheet type=\"text/css\" href=\"" + sheets + "/site.css\">t", &result), "t");
    // A sheet the user placed in a sheet folder is found by its file name, wherever the link points.
    for (const char *link : {"site.css", "http://x.org/styles/site.css?v=2", "../elsewhere/site.css"})
        EXPECT_TRUE(Confined(QString("<link rel=stylesheet href=\"%1\">").arg(link))
                        .contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"LwWordSheet_1.css\">"))
            << link;
    EXPECT_EQ(readBytes(lastCopy + "/LwWordSheet_1.css"),
              "@import none;\n"
              "body { background: none }\n"
              "p.c { background: url('"
                  + QUrl::fromLocalFile(sheets + "/dots.png").toEncoded()
                  + "'); font-weight: bold }\n"
                    "p.d { background: none }\n");
    // Imports go along from the page's folder, each sheet once, however they cycle;
    // a sheet outside is never read.
    QDir().mkpath(book + "/css");
    writeBytes(outside + "/other.css", "p { background: url(http://x.org/o.png) }");
    writeBytes(book + "/main.css", "@import 'css/part.css'; @import url(../outside/other.css); p { color: red }");
    writeBytes(book + "/css/part.css", "@import \"../main.css\"; h1 { background: url(../a.png) }");
    EXPECT_TRUE(Confined("<link rel=stylesheet href=main.css>").contains("href=\"LwWordSheet_1.css\""));
    EXPECT_EQ(readBytes(lastCopy + "/LwWordSheet_1.css"),
              "@import url('LwWordSheet_2.css'); @import none; p { color: red }");
    EXPECT_EQ(readBytes(lastCopy + "/LwWordSheet_2.css"),
              "@import url('LwWordSheet_1.css'); h1 { background: url('"
                  + QUrl::fromLocalFile(book + "/a.png").toEncoded() + "') }");
    EXPECT_EQ(QDir(lastCopy).entryList(QDir::Files).size(), 2);
    // Sheets that cannot go along are named for the report.
    Confined("<link rel=stylesheet href=\"../outside/other.css\"><link rel=stylesheet href=\"http://x.org/w.css?v=2\">"
             "<link rel=icon href=\"../outside/i.png\">",
             &result);
    EXPECT_EQ(result.missingSheets, (QStringList {"other.css", "w.css"}));
    EXPECT_TRUE(QDir(lastCopy).isEmpty());
}

// Style text is read as a browser reads it: every address it could follow is
// found, however it is written, and written back in one plain form.
TEST_F(WordInputPageTest, StyleAddressesAreFoundHoweverWritten)
{
    const struct
    {
        const char *css;
        const char *confined;
    } cases[] = {
        {"a{background:url(x)}", "a{background:url('[x]')}"},
        {"a{background:URL( 'x' )}", "a{background:url('[x]')}"},
        {"a{background:u\\72l(x)}", "a{background:url('[x]')}"},
        {"a{background:\\75\\52\\4c(x)}", "a{background:url('[x]')}"},
        {"a{background:url (x)}", "a{background:url('[x]')}"},
        {"a{background:url(x\\29 y)}", "a{background:url('[x)y]')}"},
        {"a{background:url(x y)}", "a{background:none}"}, // a browser takes no such address
        {"a{b:u/**/rl(x)}", "a{b:u rl(x)}"},
        {"/* url(x) */a{}", " a{}"},
        {"<!-- a{} -->", "  a{}  "},
        {"@import 'x';", "@import url('[x!]');"},
        {"@IMPORT\n\"x\" screen;", "@IMPORT\nurl('[x!]') screen;"},
        {"@import url(x) screen;", "@import url('[x!]') screen;"},
        {"a{content:\"url(x)\"}", "a{content:'url(x)'}"},
        {"a{content:\"</style><img src=x>\"}", "a{content:'\\3c /style\\3e \\3c img src=x\\3e '}"},
        {"a{background:image-set(\"x\" 1x)}", "a{background:image-set('' 1x)}"},
        {"a{font-family:\"x'y\"}", "a{font-family:'x\\27 y'}"},
        {"a\\28 b{}", "a\\28 b{}"},
        {"a{b:c}</style><img src=x>", "a{b:c}/style>img src=x>"},
        {"div > p{}", "div > p{}"},
        {"a{background:url(", "a{background:none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.css);
        const QString confined = ConfinedStyleText(QString::fromUtf8(c.css), [](const QString &address, bool import) {
            return u'[' + address + (import ? "!]" : "]");
        });
        EXPECT_EQ(confined.toStdString(), c.confined);
    }
}

// The word processor reads the copy in UTF-8, whatever charset the page was
// written in; characters written as references stay the characters they stand for.
TEST_F(WordInputPageTest, TheCopyIsInUtf8)
{
    const QString snow = QString::fromUtf8("Снег");
    const QString utf8Snow = EncodeToByteText(snow, CodePageUtf8);
    const QString head = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>";
    const struct
    {
        QString page;
    } cases[] = {
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>"
         + EncodeToByteText(snow, 1251) + "</p>"},
        {"<meta charset=koi8-r><p>" + EncodeToByteText(snow, CodePageKoi8R) + "</p>"},
        {"<p>" + utf8Snow + "</p>"},
        {"<p>&#1057;&#1085;&#1077;&#1075;</p>"},
        {"<p>" + EncodeToByteText(snow, 1251) + "</p>"}, // no charset, no UTF-8: the default
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(Confined(c.page), head + "<body><p>" + utf8Snow + "</p></body></html>");
    }
}

// What the word processor would lose or rewrite goes into the copy in a form
// it keeps: no-break spaces as the character (it drops "&nbsp;" inside
// <pre>), the page's author as the one META left, and links to local pages
// under stand-ins (it rewrites them from the folder it writes into).
TEST_F(WordInputPageTest, TheCopyKeepsWhatTheWordProcessorWouldLose)
{
    const QString nbsp = EncodeToByteText(QString(QChar(0xA0)), CodePageUtf8);
    EXPECT_EQ(ConfinedBody("<pre>a&nbsp;12.1 b&#160;c &amp; d</pre>"), "<pre>a" + nbsp + "12.1 b" + nbsp + "c &amp; d</pre>");
    EXPECT_EQ(Confined("<meta name=\"AUTHOR\" content=\" Ann &quot;W&quot; \"><meta name=description content=d>"
                       "<meta http-equiv=refresh content=\"0;url=http://x.org/\"><meta name=author content=\"\">"),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
              "<meta name=\"Author\" content=\"Ann &quot;W&quot;\"></head><body></body></html>");
    WordInputPage result;
    EXPECT_EQ(ConfinedBody("<a href=\"8bpp.html\">x</a><a href=\"#top\">t</a><a href=\"http://x.org/\">w</a>"
                           "<a href=\"mailto:a@x.org\">m</a><a href=\"../up.htm#s\">u</a>",
                           &result),
              "<a href=\"LwWordLink_1\">x</a><a href=\"#top\">t</a><a href=\"http://x.org/\">w</a>"
              "<a href=\"mailto:a@x.org\">m</a><a href=\"LwWordLink_2\">u</a>");
    EXPECT_EQ(result.links, (QHash<QString, QString> {{"LwWordLink_1", "8bpp.html"}, {"LwWordLink_2", "../up.htm#s"}}));
    // A picture whose extension is not plain ASCII goes along under a plain name.
    WritePicture(book + QString::fromUtf8("/d.пнг"), 4, 4, "PNG");
    EXPECT_EQ(ConfinedBody(QString::fromUtf8("<img src=\"d.пнг\">"), &result), "<img src=\"LwWordPicture_1\">");
}

// Tabs in preformatted text go to the word processor as the blanks a browser
// shows for them, to the next stop of eight columns counted in characters
// from the line's start, across the tags of the line: it takes a long line of
// tabs far slower than one of blanks.
TEST_F(WordInputPageTest, PreformattedTabsGoAsTheirBlanks)
{
    const auto utf8 = [](const char *text) { return EncodeToByteText(QString::fromUtf8(text), CodePageUtf8); };
    const auto blanks = [](int n) { return QString(n, u' '); };
    const struct
    {
        QString page, body;
    } cases[] = {
        {"<pre>\tx\ty\n12345678\tz</pre>",
         "<pre>" + blanks(8) + "x" + blanks(7) + "y\n12345678" + blanks(8) + "z</pre>"},
        {"<pre>ab<b>c\t</b>d\t|</pre>", "<pre>ab<b>c" + blanks(5) + "</b>d" + blanks(7) + "|</pre>"},
        {"<pre>abc<br>\tx</pre><pre>\ty</pre>", "<pre>abc<br>" + blanks(8) + "x</pre><pre>" + blanks(8) + "y</pre>"},
        {utf8("<pre>\u0416\u0443\u043a\t\U0001F600\tx</pre>"),
         utf8("<pre>\u0416\u0443\u043a") + blanks(5) + utf8("\U0001F600") + blanks(7) + "x</pre>"},
        {"<pre>" + QString(10000, u'\t') + "x</pre>", "<pre>" + blanks(80000) + "x</pre>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConfinedBody(c.page).toStdString(), c.body.toStdString()) << c.page.left(60).toStdString();
}

// The word processor names the copies and stand-ins from wherever it wrote its
// page; the book gets the originals back, pictures by their place in the page's
// folder, links as the page wrote them, in a form that keeps the tag whole.
TEST_F(WordInputPageTest, TheWordProcessorsPageNamesTheOriginalsAgain)
{
    WordInputPage page;
    page.pictures = {{"LwWordPicture_1.png", book + "/a.png"},
                     {"LwWordPicture_2.png", book + QString::fromUtf8("/pics/лес.png")},
                     {"LwWordPicture_3.png", book + "/q\"a>b%.png"}};
    page.links = {{"LwWordLink_1", "notes.htm#n1"}, {"LwWordLink_2", "x\">y.htm"}};
    QString html = "<p><img src=\"../../copy1/LwWordPicture_1.png\" name=\"Image1\"/> and "
                   "<IMG SRC=\"file:///tmp/x/LwWordPicture_2.png\"> and <img src=\"page_html_1.png\">"
                   "<img src=\"../Temp/WordInput/LwWordPicture_3.png\"></p>"
                   "<p><a href=\"../../Temp/tmp1/WordInput/LwWordLink_1\">n</a> <a href=\"#top\">t</a> "
                   "<A HREF=\"LwWordLink_2\">y</A></p>";
    RestoreHandedOverAddresses(html, page, book);
    EXPECT_EQ(html,
              "<p><img src=\"a.png\" name=\"Image1\"/> and <IMG SRC=\""
                  + EncodeToByteText(QString::fromUtf8("pics/лес.png"), CodePageUtf8)
                  + "\"> and <img src=\"page_html_1.png\"><img src=\"q&#34;a&#62;b&#37;.png\"></p>"
                    "<p><a href=\"notes.htm#n1\">n</a> <a href=\"#top\">t</a> <A HREF=\"x%22%3Ey.htm\">y</A></p>");
}

} // namespace
