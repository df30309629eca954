/*
 * Checks RbJoinEntriesToHtml, which joins the pages of a Rocket eBook into one HTML file. Each
 * HTML page gives only its body, and a "<br>" follows each part. Pages without an HTML frame go
 * through the text engine: a run of them is converted as one part, in the code page of the HTML
 * pages around it, and keeps its paragraphs apart. Every test writes its pages with
 * ImportTestEnvironment, joins them into JoinedHtmls.htm in the program folder and then reads the
 * result back.
 */
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/InstanceState.h"
#include "quillery/import/RbEntryJoin.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros can only be used in
// functions that return void. A failed read is recorded, and the text that was read is returned
// anyway.
QString JoinedText(const QString &path)
{
    QString text;
    EXPECT_TRUE(ReadByteTextFile(path, text));
    return text;
}

} // namespace

TEST(RbEntryJoin, PagesGiveTheirBodiesOnceEach)
{
    ImportTestEnvironment env;
    const QStringList entries{
        env.WriteInput("p1.html", "<html><head><title>Head</title><style>p{}</style></head>\r\n"
                                  "<body bgcolor=white><p>One   two</p>^<p>x^</p></body></html>"),
        env.WriteInput("p2.htm", "<HTML><BODY><P>Three <B>four</B></P>\r\n</BODY></HTML>"),
        env.WriteInput("p3.html", "<html><head><TITLE>Again</TITLE></HEAD><p>Five</p></html>"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    // Stale content is written first, so the exact comparison below proves the join replaces the
    // file instead of appending to it.
    writeBytes(output, "an earlier join");
    RbJoinEntriesToHtml(entries, output, "rb");
    // The expected text traces each page: p1 loses its head (title and style), and "One   two"
    // collapses to "One two". The "^" between its paragraphs is dropped, but the one inside
    // "<p>x^</p>" stays. p2's upper-case tags pass as written. p3 has no <body> tag, yet
    // "<p>Five</p>" is still taken. One "<br>" follows every page.
    EXPECT_EQ(JoinedText(output), "<html><body>\r\n<p>One two</p><p>x^</p><br>"
                                  "<P>Three <B>four</B></P>\r\n<br><p>Five</p><br></body></html>");
    // The join deletes its input files once they have been read.
    for (const QString &entry : entries)
        EXPECT_FALSE(QFileInfo::exists(entry)) << "entries are used up";
}

TEST(RbEntryJoin, APageThatIsNotHtmlGoesThroughTheTextEngine)
{
    ImportTestEnvironment env;
    const QStringList entries{
        env.WriteInput("p1.html", "<html><head></head><body><p>First page</p></body></html>"),
        env.WriteInput("notes.txt", "Plain words of the second page.\r\n"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    RbJoinEntriesToHtml(entries, output, "rb");
    const QString joined = JoinedText(output);
    EXPECT_TRUE(joined.startsWith("<html><body><p>First page</p><br>")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("Plain words of the second page.")) << joined.toStdString();
    EXPECT_TRUE(joined.endsWith("<br></body></html>"));
    // Only the joined file's own frame remains, so neither page's "<html>" was copied in.
    EXPECT_EQ(joined.count("<html>", Qt::CaseInsensitive), 1);
    // The text engine's run must leave no file matching this pattern in the instance temp folder.
    EXPECT_EQ(QDir(InstanceTempFolder).entryList({"0000_005.*"}, QDir::Files), QStringList());
}

// A book of HTML pages with a page of loose text between them and one at the
// end joins exactly as it did when every text page had an engine run of its own.
TEST(RbEntryJoin, ABookOfHtmlAndSingleTextPagesJoinsAsBefore)
{
    ImportTestEnvironment env;
    const QStringList entries{
        env.WriteInput("p1.html", "<html><head><title>Book</title></head><body><h1>Chapter One</h1>"
                                  "<p>First words.</p></body></html>"),
        env.WriteInput("p2.html", "<p>A loose page of text.</p>"),
        env.WriteInput("p3.html", "<HTML><BODY><P>Third <I>page</I>.</P>\r\n<P>More.</P></BODY></HTML>"),
        env.WriteInput("p4.html", "Last page, plain words.\r\n"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    RbJoinEntriesToHtml(entries, output, "rb");
    // p2 and p4 have no <html> or <body>, so they count as text even though p2 holds <p> tags. The
    // engine strips the tags, indents the text with four &nbsp; in a justified DIV and ends it
    // with "\r\n".
    EXPECT_EQ(JoinedText(output),
              "<html><body><h1>Chapter One</h1><p>First words.</p><br>"
              "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;A loose page of text.</DIV>\r\n<br>"
              "<P>Third <I>page</I>.</P>\r\n<P>More.</P><br>"
              "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Last page, plain words.</DIV>\r\n<br></body></html>");
}

// Text pages one after another (the many pages of a hostile book) make one
// book part: every word in order, one "<br>" after the part. Their letters
// stay in the code page of the HTML pages around them, not in the engine's UTF-8.
TEST(RbEntryJoin, TextPagesInARowAreConvertedTogetherInTheBooksCodePage)
{
    ImportTestEnvironment env;
    // These high bytes are not valid UTF-8. The test checks that they come through byte for byte
    // rather than being re-encoded.
    QStringList entries{env.WriteInput("first.html", "<html><body><p>Before \xC0\xE1\xE2.</p></body></html>")};
    QByteArray words = "Before \xC0\xE1\xE2.";
    // Builds 300 text pages in a row, collecting their expected words in order into words.
    for (int i = 0; i < 300; ++i) {
        const QByteArray text = " Page " + QByteArray::number(i) + " \xD1\xEB\xEE\xE2\xEE.";
        entries << env.WriteInput(QStringLiteral("p%1.html").arg(i), "<p>" + text + "</p>");
        words += text;
    }
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    RbJoinEntriesToHtml(entries, output, "rb");
    const QByteArray joined = readBytes(output);
    EXPECT_TRUE(joined.startsWith("<html><body><p>Before \xC0\xE1\xE2.</p><br>")) << joined.left(80).toStdString();
    // Exactly two: one after the HTML page and one after the whole run of text pages, so the run
    // was converted as a single part.
    EXPECT_EQ(joined.count("<br>"), 2);
    EXPECT_TRUE(joined.endsWith("<br></body></html>"));
    EXPECT_TRUE(joined.contains("Page 299 \xD1\xEB\xEE\xE2\xEE.")) << "the letters in the pages' code page";
    const VisibleBook visible = VisibleParagraphs(BytesToByteText(joined).toUtf8());
    // An empty result from FirstLostWord means every word of the pages is visible, in order.
    EXPECT_EQ(FirstLostWord(WordsOf(BytesToByteText(words)), visible).toStdString(), "") << Joined(visible);
}

// Pages that are no pages, only the paragraphs of one, one after another
// among HTML pages: their text keeps each paragraph apart, a short one (a
// date, one word, a heading, a byline) from the long one after it.
TEST(RbEntryJoin, TextPagesKeepTheirParagraphs)
{
    ImportTestEnvironment env;
    const QStringList first
        = {"12 марта 1883", "Толстый только что пообедал на вокзале, и губы его, подернутые маслом, лоснились.", "Утро",
           "Тонкий же только что вышел из вагона и был навьючен чемоданами, узлами и картонками."};
    const QStringList second
        = {"At the Station", "He smelt of ham and coffee grounds, and a thin woman peeped from behind his back.",
           "Anton Chekhov", "Two friends met at the Nikolaevsky railway station: one was fat, the other thin."};
    // Each paragraph is wrapped in <p> and written as UTF-8 with no html or body frame, so the
    // page is treated as text.
    const auto page = [](const QStringList &paragraphs) {
        QByteArray text;
        for (const QString &paragraph : paragraphs)
            text += "<p>" + paragraph.toUtf8() + "</p>";
        return text;
    };
    const QStringList entries {
        env.WriteInput("p1.html", "<html><body><p>First words.</p></body></html>"),
        env.WriteInput("p2.html", page(first)),
        env.WriteInput("p3.html", page(second)),
        env.WriteInput("p4.html", "<html><body><p>Last words.</p></body></html>"),
    };
    const QString output = env.ProgramFolderPath() + "/JoinedHtmls.htm";
    RbJoinEntriesToHtml(entries, output, "rb");
    const VisibleBook visible = VisibleParagraphs(BytesToByteText(readBytes(output)).toUtf8());
    // QStringList::contains matches whole entries, so each paragraph must be its own visible
    // paragraph, not merged with the short or long one next to it.
    for (const QString &paragraph : first + second)
        EXPECT_TRUE(visible.body.contains(paragraph)) << paragraph.toStdString() << "\n" << Joined(visible);
}
