// Parsing: white space, text as shown, and what survives gumbo.

#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(Parser, WhiteSpaceIsCollapsedOutsidePreformattedText)
{
    HtmlDocument doc;
    doc.loadHtml("<body>\r\n<div id=a>a\r\n  b</div>\r\n  <div id=b>\u00A0\u00A0 x</div>\n<pre id=p>l1\n   l2</pre>"
                 "<div id=c><b>bold</b> <i>it</i></div></body>");
    EXPECT_EQ(doc.getElementById("a").innerHTML(), "a b");
    EXPECT_EQ(doc.getElementById("b").innerHTML(), "&nbsp;&nbsp; x");
    EXPECT_EQ(doc.getElementById("p").innerHTML(), "l1\n   l2");
    EXPECT_EQ(doc.getElementById("c").innerHTML(), "<B>bold</B> <I>it</I>") << "a blank between words stays";
    for (const auto &child : doc.body().node()->children)
        EXPECT_TRUE(child->isElement()) << "no text node between blocks";
}

TEST(Parser, InnerTextFollowsTheTextBlocks)
{
    HtmlDocument doc;
    doc.loadHtml("<body><DIV id=d1 align=justify>&nbsp;&nbsp;ab</DIV><DIV id=d2>c<BR>d<IMG src=\"x.png\">e</DIV>"
                 "<HR><TABLE><TR><TD>f</TD><TD>g</TD></TR></TABLE>"
                 "<SPAN id=ep><I><DIV>p1</DIV><DIV>p2</DIV></I></SPAN><DIV id=empty>\u00A0\u00A0\u00A0\u00A0</DIV>"
                 "<script>var x;</script></body>");
    EXPECT_EQ(doc.body().innerText(),
              QString::fromUtf16(u"\u00A0\u00A0ab\r\nc\r\nde\r\n\r\nf\r\ng\r\np1\r\np2\r\n"
                                 u"\u00A0\u00A0\u00A0\u00A0"));
    EXPECT_EQ(doc.getElementById("ep").innerText(), "p1\r\np2");
    EXPECT_EQ(doc.getElementById("ep").outerText(), "p1\r\np2");
    EXPECT_EQ(doc.getElementById("empty").innerText(), QString(4, QChar(0x00A0))) << "the empty paragraph is not empty";
}

TEST(Parser, DocumentAlwaysHasHtmlHeadAndBody)
{
    HtmlDocument doc;
    doc.loadHtml("<!DOCTYPE html><p>x");
    EXPECT_EQ(doc.all().item(0).tagName(), "HTML");
    EXPECT_EQ(doc.all().item(1).tagName(), "HEAD");
    EXPECT_EQ(doc.all().item(2).tagName(), "BODY");
    EXPECT_EQ(doc.documentHTML(), "<HTML><HEAD></HEAD><BODY>\r\n<P>x</P></BODY></HTML>");
    HtmlDocument empty;
    EXPECT_TRUE(empty.body());
    EXPECT_EQ(empty.body().innerHTML(), "");
}

TEST(Parser, BaseFontWrapsTheRestOfTheBody)
{
    HtmlDocument doc;
    doc.loadHtml("<body><basefont face=Arial size=4><div>a</div><div>b</div></body>");
    HtmlElement baseFont = doc.all().tags("basefont").item(0);
    ASSERT_TRUE(baseFont);
    EXPECT_EQ(baseFont.children().length(), 2);
    EXPECT_EQ(doc.body().innerHTML(), "<BASEFONT face=Arial size=4>\r\n<DIV>a</DIV>\r\n<DIV>b</DIV></BASEFONT>");
}

// gumbo itself slows down quadratically with the depth, so the depth here is
// modest; the tree code is iterative and has no limit of its own.
TEST(Parser, DeeplyNestedMarkupDoesNotExhaustTheStack)
{
    QString html = "<body>";
    for (int i = 0; i < 3000; ++i)
        html += "<span>";
    html += "x";
    HtmlDocument doc;
    doc.loadHtml(html);
    QString out = doc.body().innerHTML();
    EXPECT_TRUE(out.startsWith("<SPAN><SPAN>"));
    EXPECT_TRUE(out.endsWith("</SPAN></SPAN>"));
    EXPECT_EQ(doc.body().innerText(), "x");
}

} // namespace

namespace {

// Mis-nested markup follows the HTML5 recovery: a FONT left open across a
// block end is cloned into the next block, with the same id.
TEST(Parser, MisnestedFontIsClonedIntoTheNextBlock)
{
    HtmlDocument doc;
    doc.loadHtml("<body><DIV id=a><FONT id=BadTreeStart color=red>a</DIV><DIV id=b>b</FONT>c</DIV></body>");
    EXPECT_EQ(doc.body().innerHTML(),
              "<DIV id=a><FONT id=BadTreeStart color=red>a</FONT></DIV>\r\n"
              "<DIV id=b><FONT id=BadTreeStart color=red>b</FONT>c</DIV>");
    EXPECT_EQ(doc.getElementsByName("BadTreeStart").length(), 2);
}

} // namespace
