/*
 * Tests the readers of an HTML page's head. GetMetaCharset picks the charset from a meta tag.
 * GetHtmlTitle moves the title into CurrentBookAuthor, CurrentBookTitle and InputTitleFound while
 * deleting it from the page. StripHeadFormsTables removes head, comments, declarations, forms and,
 * when asked, tables, and TidyFb2InlineTags drops blanks between FB2 block tags. Each function
 * changes its argument in place or sets globals, so each case starts from a fresh copy.
 */
#include "TextTestGlobals.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTitleCharset.h"

#include <QString>

TEST_F(TextGlobalsTest, GetMetaCharset)
{
    // Only content placed before http-equiv is read. The result comes back in lower case, and
    // windows-1251 when nothing is found.
    const std::pair<const char *, const char *> cases[] = {
        {"<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">", "utf-8"},
        {"<META CONTENT=\"text/html; CHARSET=Windows-1252\" http-equiv=\"Content-Type\">", "windows-1252"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", "windows-1251"},
        {"<meta content=\"text/html\" http-equiv=\"Content-Type\">", "windows-1251"},
        {"<p>no meta</p>", "windows-1251"},
    };
    for (const auto &[html, expected] : cases)
        EXPECT_EQ(GetMetaCharset(html), expected) << html;
}

TEST_F(TextGlobalsTest, GetHtmlTitleRemovesTheTitleOnlyAsTitleAndAsWholeRepeatedBlock)
{
    // The title is emptied from TITLE and from the first block holding exactly it, blanks around
    // it allowed; later repeats, longer text and attributes stay. A title of the form X. Y is
    // split at the last point-and-blank into author and title. An empty title still sets
    // InputTitleFound.
    const std::tuple<QString, QString, QString, QString> cases[] = {
        // html, page afterwards, author, title
        {"<HTML><HEAD><TITLE>Body</TITLE></HEAD><BODY><P>Somebody's body</P><H1>Body</H1><P>Body</P></BODY>",
         "<HTML><HEAD><TITLE></TITLE></HEAD><BODY><P>Somebody's body</P><H1></H1><P>Body</P></BODY>", "", "Body"},
        {"<title>Home</title><a href=\"home.htm\" title=\"Home\">Homepage</a><p> Home </p>",
         "<title></title><a href=\"home.htm\" title=\"Home\">Homepage</a><p>  </p>", "", "Home"},
        {"<title>I.I. Petrov. War</title><p>I.I. Petrov. War</p>", "<title></title><p></p>", "I.I. Petrov", "War"},
        {"<title></title><p>a  b</p>", "<title></title><p>a  b</p>", "", ""},
        // UTF-8 byte text: the capital Er ends in the byte A0, which is no blank here.
        {Utf8Text("<title>П. ВЕЧЕР </title><p>П. ВЕЧЕР</p>"), "<title></title><p></p>", Utf8Text("П"), Utf8Text("ВЕЧЕР")},
        {Utf8Text("<title>ШАТЁР</title><h1>ШАТЁР</h1>"), "<title></title><h1></h1>", "", Utf8Text("ШАТЁР")},
        // Without "Author. Title" the title is all title: no word joins names, no point cuts a number.
        {Utf8Text("<title>Толстый и тонкий</title><p>x</p>"), "<title></title><p>x</p>", "", Utf8Text("Толстый и тонкий")},
        {"<title>The Fat and the Thin</title>", "<title></title>", "", "The Fat and the Thin"},
        {"<title>Version 11.0 of lib.ru</title>", "<title></title>", "", "Version 11.0 of lib.ru"},
    };
    for (const auto &[input, page, author, title] : cases) {
        QString html = input;
        GetHtmlTitle(html);
        EXPECT_EQ(html, page) << input.toStdString();
        EXPECT_EQ(CurrentBookAuthor, author) << input.toStdString();
        EXPECT_EQ(CurrentBookTitle, title) << input.toStdString();
        EXPECT_TRUE(InputTitleFound);
    }
}

TEST_F(TextGlobalsTest, GetHtmlTitleIgnoresALateOrUnclosedTitle)
{
    // A title after 1000 blanks, or one never closed, leaves the page as it was but still clears
    // the author and InputTitleFound.
    for (const QString &input : {QString(1000, u' ') + "<title>Late</title>", QStringLiteral("<title>Open")}) {
        CurrentBookAuthor = QStringLiteral("old");
        InputTitleFound = true;
        QString html = input;
        GetHtmlTitle(html);
        EXPECT_EQ(html, input);
        EXPECT_TRUE(CurrentBookAuthor.isEmpty());
        EXPECT_FALSE(InputTitleFound);
    }
}

TEST_F(TextGlobalsTest, StripHeadFormsTables)
{
    const QString input = "<html><HEAD><title>t</title></HEAD><!DOCTYPE x><!-- note -->"
                          "<FORM a><form>in</form>out</FORM>"
                          "<table><tr><td><TABLE><tr><td>n</td></tr></TABLE></td></tr></table>end";
    QString kept = input;
    // Forms are removed along with the forms nested in them. Tables stay until RemoveTablesIn is
    // set; then the outer table goes with the one inside it.
    StripHeadFormsTables(kept, false);
    EXPECT_EQ(kept, "<html><table><tr><td><TABLE><tr><td>n</td></tr></TABLE></td></tr></table>end");
    RemoveTablesIn = 1;
    QString removed = input;
    StripHeadFormsTables(removed, false);
    EXPECT_EQ(removed, "<html>end");
}

// Comments and declarations go where the HTML parser reads them; one that
// never closes goes through the next ">" only, so the text after it stays.
TEST_F(TextGlobalsTest, StripHeadFormsTablesReadsCommentsAsTheParser)
{
    // Comment markers inside attribute values and scripts do not start comments. --!> ends a
    // comment, <!--> is a whole one, and conditional blocks go. An unclosed comment takes text up
    // to the next > only, and with no > after it nothing is removed.
    const std::pair<QString, QString> cases[] = {
        {"<p title=\"<!--\">a</p>b<!-- c -->d<p title='-->'>e", "<p title=\"<!--\">a</p>bd<p title='-->'>e"},
        {"a<!-- x > <p>y</p> -->b<!-- y --!>c<!-->d", "abcd"},
        {"<script>s = \"<!--\";</script>a<!--c-->b", "<script>s = \"<!--\";</script>ab"},
        {"a<!--[if gte mso 9]><xml>Normal</xml><![endif]-->b<![if !IE]>c<![endif]>d", "abcd"},
        {"a<!-- never closed <p>b</p>", "ab</p>"},
        {"a <!-- an opened note\r\nb <!DOCTYPE", "a <!-- an opened note\r\nb <!DOCTYPE"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        StripHeadFormsTables(text, false);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}

TEST_F(TextGlobalsTest, TidyFb2InlineTags)
{
    // The blank goes between block tags and after <empty-line/>, but stays beside inline tags,
    // links and author. A backspace becomes a blank, and a tab stays.
    const std::pair<QString, QString> cases[] = {
        {"</p> <p>", "</p><p>"},
        {"</emphasis> <strong>", "</emphasis> <strong>"},
        {"<empty-line/> <p>", "<empty-line/><p>"},
        {"</p> <author>", "</p> <author>"},
        {"<p>a</p> <a l:href=\"#n\">1</a> <p>", "<p>a</p> <a l:href=\"#n\">1</a> <p>"},
        {"</p>" + QString(QChar(8)) + "<p>", "</p> <p>"},
        {"</p>\t<p>", "</p>\t<p>"},
        {"<empty-line/> <strong>", "<empty-line/><strong>"},
        {"<strong>a</strong> <a l:href=\"#n\"> <sup>1</sup></a> </p> <p>", "<strong>a</strong> <a l:href=\"#n\"> <sup>1</sup></a> </p><p>"},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        TidyFb2InlineTags(text);
        EXPECT_EQ(text, expected) << input.toStdString();
    }
}
