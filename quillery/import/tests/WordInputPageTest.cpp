// The copy of a page the word processor reads: pictures of the page's folder
// and below go along under names of their own, and nothing else it could
// follow reaches a file outside that folder or the web.
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/import/WordInputPage.h"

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
        WritePicture(outside + "/out.png", 7, 3, "PNG");
        ASSERT_TRUE(QFile::link(outside + "/out.png", book + "/pics/link.png"));
    }

    // The page confined in a copy folder of its own.
    QString Confined(const QString &page, HandedOverPictures *pictures = nullptr)
    {
        const QString copy = root.path() + QString("/copy%1").arg(++copies);
        EXPECT_TRUE(QDir().mkpath(copy));
        QString text = page;
        const HandedOverPictures handed = ConfineWordInputPage(text, book, {sheets}, copy);
        for (auto it = handed.cbegin(); it != handed.cend(); ++it)
            EXPECT_EQ(readBytes(copy + "/" + it.key()), readBytes(it.value())) << it.key().toStdString();
        if (pictures)
            *pictures = handed;
        lastCopy = copy;
        return text;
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
        {"<img src=\"" + book + "/pics/b.png\">", book + "/pics/b.png"},
        {"<img src=\"file://" + book + "/a.png\">", book + "/a.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        HandedOverPictures pictures;
        const QString page = Confined(c.page, &pictures);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(QFileInfo(pictures.value("LwWordPicture_1.png")).canonicalFilePath(),
                  QFileInfo(c.original).canonicalFilePath());
        EXPECT_TRUE(page.contains("LwWordPicture_1.png")) << page.toStdString();
        EXPECT_FALSE(page.contains(book)) << page.toStdString();
    }
    // One picture named twice goes along once.
    HandedOverPictures pictures;
    EXPECT_EQ(Confined("<img src=a.png><img src=\"./a.png\">", &pictures),
              "<img src=\"LwWordPicture_1.png\"><img src=\"LwWordPicture_1.png\">");
    EXPECT_EQ(pictures.size(), 1);
}

TEST_F(WordInputPageTest, NothingOutsideThePageFolderOrOnTheWebIsNamed)
{
    const QString file = QUrl::fromLocalFile(book + "/a.png").toString();
    const struct
    {
        QString page;
        QString confined;
    } cases[] = {
        // Pictures the book cannot take leave no tag and keep the text around them.
        {"a<img src=\"../outside/out.png\">b", "ab"},
        {"a<img src=\"" + outside + "/out.png\" alt=x>b", "ab"},
        {"a<img src=\"file://" + outside + "/out.png\">b", "ab"},
        {"a<img src=\"pics/../../outside/out.png\">b", "ab"},
        {"a<img src=\"pics/link.png\">b", "ab"},
        {"a<img src=\"http://127.0.0.1/p.png\">b", "ab"},
        {"a<img src=\"data:image/png;base64,AAAA\">b", "ab"},
        {"a<img src=\"missing.png\">b", "ab"},
        // Other addresses name their file in the folder, or go.
        {"<base href=\"http://x.org/\"><p>t</p>", "<p>t</p>"},
        {"<body background=\"a.png\">", "<body background=\"" + file + "\">"},
        {"<body background=\"http://x.org/bg.png\" bgcolor=red>", "<body bgcolor=red>"},
        {"<iframe src=\"../outside/page.htm\"></iframe>", "<iframe></iframe>"},
        {"<link rel=stylesheet href=\"http://x.org/s.css\">", "<link rel=stylesheet>"},
        {"<p style=\"background:url('http://x.org/t.png')\">t</p>", "<p style=\"background:none\">t</p>"},
        {"<style>@import \"http://x.org/a.css\"; p { background: url(a.png) }</style>",
         "<style>@import none; p { background: url(" + file + ") }</style>"},
        // Links between pages are not followed: they stay.
        {"<a href=\"http://x.org/\">l</a><map><area href=\"../outside/o.htm\"></map>",
         "<a href=\"http://x.org/\">l</a><map><area href=\"../outside/o.htm\"></map>"},
        // Read as a browser reads the page: comments, scripts and quoted ">" hide no tag.
        {"<!-- <img alt=\" --><img src=\"http://x.org/p.png\">\"", "<!-- <img alt=\" -->\""},
        {"<img alt=\"a>b\" src=\"http://x.org/p.png\">c", "c"},
        {"<script>var s = '<img alt=\"';</script><img src=\"http://x.org/p.png\">\"",
         "<script>var s = '<img alt=\"';</script>\""},
        {"<p>text<img src=\"http://x.org/p.png\"", "<p>text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        HandedOverPictures pictures;
        EXPECT_EQ(Confined(c.page, &pictures).toStdString(), c.confined.toStdString());
        EXPECT_TRUE(pictures.isEmpty());
    }
}

// A linked style sheet goes along as a copy whose addresses are confined too.
TEST_F(WordInputPageTest, LinkedStyleSheetsGoAlongConfined)
{
    WritePicture(sheets + "/dots.png", 2, 2, "PNG");
    writeBytes(sheets + "/site.css",
               "@import url(\"http://x.org/more.css\");\n"
               "body { background: url(http://x.org/t.png) }\n"
               "p.c { background: url(dots.png); font-weight: bold }\n"
               "p.d { background: url(../outside/out.png) }\n");
    EXPECT_EQ(Confined("<link rel=stylesheet type=\"text/css\" href=\"" + sheets + "/site.css\">"),
              "<link rel=stylesheet type=\"text/css\" href=\"LwWordSheet_1.css\">");
    EXPECT_EQ(readBytes(lastCopy + "/LwWordSheet_1.css"),
              "@import none;\n"
              "body { background: none }\n"
              "p.c { background: url("
                  + QUrl::fromLocalFile(sheets + "/dots.png").toEncoded()
                  + "); font-weight: bold }\n"
                    "p.d { background: none }\n");
    // A sheet outside the page's and the program's folders is not read.
    writeBytes(outside + "/other.css", "p { }");
    EXPECT_EQ(Confined("<link rel=stylesheet href=\"../outside/other.css\">"), "<link rel=stylesheet>");
}

// The word processor names the copies from wherever it wrote its page; the
// book gets the originals back, by their place in the page's folder.
TEST_F(WordInputPageTest, TheWordProcessorsPageNamesTheOriginalsAgain)
{
    const HandedOverPictures pictures = {{"LwWordPicture_1.png", book + "/a.png"},
                                         {"LwWordPicture_2.png", book + QString::fromUtf8("/pics/лес.png")}};
    QString html = "<p><img src=\"../../copy1/LwWordPicture_1.png\" name=\"Image1\"/> and "
                   "<IMG SRC=\"file:///tmp/x/LwWordPicture_2.png\"> and <img src=\"page_html_1.png\"></p>";
    RestoreHandedOverPictures(html, pictures, book);
    EXPECT_EQ(html,
              "<p><img src=\"a.png\" name=\"Image1\"/> and <IMG SRC=\""
                  + EncodeToByteText(QString::fromUtf8("pics/лес.png"), CodePageUtf8)
                  + "\"> and <img src=\"page_html_1.png\"></p>");
}

} // namespace
