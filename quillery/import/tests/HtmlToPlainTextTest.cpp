#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "quillery/import/HtmlToPlainText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(HtmlToPlainText, MarkupStepsRunOnlyOnHtml)
{
    ImportTestEnvironment env;
    const struct
    {
        const char *input;
        const char *expected;
        bool linesAreParagraphs; // each line of the text one block of the page
    } cases[] = {
        // Plain text keeps what it holds; "<" and a reference-like "&" are escaped for the book.
        {"Plain text line one,\r\nx &lt;b&gt; y &amp; z &zzz; AT&T\r\n",
         "Plain text line one,\r\nx &amp;lt;b&amp;gt; y &amp;amp; z &amp;zzz; AT&amp;T\r\n", false},
        {"Vec<T> and <name@example.org>\r\nindex < 5 -->\r\n",
         "Vec&lt;T> and &lt;name@example.org>\r\nindex &lt; 5 -->\r\n", false},
        // HTML: line ends from the paragraphs, the markup goes as a browser
        // reads it ("<T>" is a tag there), an escaped "<" and one that starts no tag stay text.
        {"<html><body><p>First paragraph</p>\r\n<p>Second &lt;b&gt; Vec<T> 5 < 6 &amp;</p></body></html>",
         "First paragraph\r\n Second &lt;b> Vec 5 &lt; 6 &\r\n", true},
        // A page of one paragraph keeps the line ends it was written with.
        {"<html><body><p>One paragraph\r\nwritten on two lines</p></body></html>",
         "One paragraph\r\nwritten on two lines", false},
        // A preformatted block keeps its lines, on lines of its own, in a page
        // written on one line as the LIT extractor writes it; those lines may
        // be a wrapped paragraph's.
        {"<html><body><p>Where is the mail?</p><pre class=\"code\">  inbox\n  sent</pre><p>In the folder.</p>"
         "<PRE>one\r\ntwo</PRE></body></html>",
         "Where is the mail?\r\n\r\n inbox\r\n sent\r\nIn the folder.\r\n\r\none\r\ntwo\r\n", false},
        // Texts joined into one file lose the "<br>" tags that part them, at a
        // line's end before an empty line; other "<br>" of a plain text stay.
        {"Part one <br> ends.<br><br>\r\n\r\nPart two\r\nhas\r\nfour\r\nlines.\r\n<BR/> <br>\r\n\r\nPart three<br>\r\n"
         "goes\r\non\r\nand\r\non\r\nand\r\nends.<br><br>",
         "Part one &lt;br> ends.\r\n\r\nPart two\r\nhas\r\nfour\r\nlines.\r\n\r\n\r\nPart three&lt;br>\r\ngoes\r\non\r\n"
         "and\r\non\r\nand\r\nends.", false},
        // A page whose generator ends every tag on the next line: its paragraphs
        // are the page's, and a wrapped line of one (in capitals, as a licence
        // writes it) stays inside it.
        {"<HTML\n><BODY\nCLASS=\"BOOK\"\n><P\n>This document is distributed in the hope that it will be useful, but\n"
         "WITHOUT ANY WARRANTY; without even the implied warranty of\nMERCHANTABILITY.\n</P\n><P\n>Next.</P\n>"
         "</BODY\n></HTML\n>",
         "This document is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
         "the implied warranty of MERCHANTABILITY. \r\nNext.\r\n", true},
        // Lone line feeds and carriage returns become CR LF; tabs and no-break spaces blanks.
        {"one\ntwo\rthree\tfour\xC2\xA0" "five", "one\r\ntwo\r\nthree four five", false},
    };
    for (const auto &c : cases) {
        QString text = ByteTextOf(c.input);
        EXPECT_EQ(HtmlToPlainText(text, "txt", false, false, false), c.linesAreParagraphs) << c.input;
        EXPECT_EQ(text.toStdString(), ByteTextOf(c.expected).toStdString()) << c.input;
    }
}

// Every piece of markup goes, whatever its name or form, as a browser reads the page.
TEST(HtmlToPlainText, NoMarkupReachesTheBook)
{
    ImportTestEnvironment env;
    const struct
    {
        const char *paragraph;
        const char *text;
    } cases[] = {
        {"Word<o:p></o:p> text<o:p></o:p>", "Word text\r\n"},
        {"<?xml:namespace prefix = o ns=\"urn:schemas-microsoft-com:office:office\" />Office", "Office\r\n"},
        {"<figure><figcaption>Map</figcaption></figure> at <time datetime=\"2020\">noon</time>", "Map at noon\r\n"},
        {"Drawn<svg width=\"9\"><circle r=\"4\"/></svg> here", "Drawn here\r\n"},
        {"a<!-->b<!--->c<!-- d -->e", "abce\r\n"},
        {"<x-note data-a=\"<b>\">kept</x-note> words", "kept words\r\n"},
        {"if a < b and c<5 then <", "if a &lt; b and c&lt;5 then &lt;\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paragraph);
        QString text = ByteTextOf((std::string("<html><body><p>One.</p><p>") + c.paragraph + "</p></body></html>").c_str());
        HtmlToPlainText(text, "txt", false, false, false);
        EXPECT_EQ(text.toStdString(), ByteTextOf((std::string("One.\r\n") + c.text).c_str()).toStdString());
    }
}

// HTML is a text that begins with its markup, or whose lines hold tags in a
// third of them; a book that quotes tags in a few lines is no page.
TEST(HtmlToPlainText, WhatReadsAsHtml)
{
    const struct
    {
        const char *text;
        bool html;
    } cases[] = {
        {"<p>One</p>\n<p>Two</p>\n", true},
        {"<HTML><BODY>\nlong paragraph\nwrapped by hand\n</BODY></HTML>", true},
        {"One.\n\nSample <p>Hi</p> and <p>Bye</p>.\n\nUses Vec<T>.\n\nFour.\n", false},
        {"a < b and c > d\nList<String> x;\n", false},
        {"<b>bold</b> only once in a long\nbook\nof\nmany\nlines\n", false},
        // A story in one <pre> of a saved page, after the comment a browser writes; a definition list.
        {"<html><head><title>Ann. Road</title></head><body>\n<pre>\none\ntwo\nthree\nfour\nfive\nsix\nseven\n"
         "</pre></body></html>\n",
         true},
        {"\r\n  <!-- saved from url=(0022)http://example.org/ -->\r\n<pre>\none\ntwo\nthree\nfour\n</pre>\n", true},
        {"<dd>Term one\none\ntwo\nthree\nfour\n", true},
        // Parts joined with "<br>" lines are texts; so is a book that quotes a
        // page on a line of its own, and one whose comments never close.
        {"First part.\none\ntwo\nthree\n<br><br>\r\n\r\nSecond part.\none\ntwo\nthree\n<br><br>\r\n", false},
        {"The page:\n<html><body><p>Hi</p></body></html>\none\ntwo\nthree\nfour\nfive\n", false},
        {"First line.</p>\nLine 1 <!-- a note\nLine 2 <!-- a note\nLine 3 <!-- a note\n", false},
        {"<!-- never closed\none\ntwo\n", false},
        // A closing tag that begins a line goes on the sentence before.
        {"Close the block with\n</div> and go on.\none\ntwo\nthree\n", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsHtmlText(QString::fromLatin1(c.text)), c.html) << c.text;
}

TEST(HtmlToPlainText, PrepareOnlyLeavesTagsAndReferences)
{
    ImportTestEnvironment env;
    QString text = QStringLiteral("<p>one &amp; two</p><p>three</p>");
    HtmlToPlainText(text, "txt", false, true, false);
    EXPECT_EQ(text, QStringLiteral("<p>one &amp; two</p><p>three</p>"));
}

TEST(HtmlToPlainText, Utf8TextBecomesTheInputCodePage)
{
    ImportTestEnvironment env;
    QString text
        = BytesToByteText(QByteArray("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                                     "\xD0\xBC\xD0\xB8\xD1\x80 \xD0\xB8 \xD0\xB2\xD1\x81\xD0\xB5\xD0\xBC\r\n"));
    HtmlToPlainText(text, "txt", false, false, false);
    EXPECT_EQ(text, ByteTextOf("Привет мир и всем\r\n"));
}

} // namespace
