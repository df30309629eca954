// The serialised form is what the editor's string code searches for: every
// row is an exact string some routine matches against.

#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Loads the fragment into a new document inside html and body tags and returns only the body's
// innerHTML, so each row is judged on the serialised body content alone. A fresh document per call
// keeps one row's parse from affecting the next.
QString bodyHtml(const QString &input)
{
    HtmlDocument doc;
    doc.loadHtml(QStringLiteral("<html><body>") + input + QStringLiteral("</body></html>"));
    return doc.body().innerHTML();
}

// One golden row. The label names the row in a failure message. Input and expected are UTF-16
// literals, so characters such as U+2039 or U+0416 reach QString unchanged.
struct SerialCase
{
    const char *label;
    const char16_t *input;
    const char16_t *expected;
};

// Read together, the expected strings describe the serialiser's output. Tag names are upper case,
// including unknown tags. An implied TBODY is added. CR LF goes before a block that follows other
// markup, but not before the first child. Enumerated values and CHECKBOX become lower case, while
// CHECKED is upper case. href and src are always quoted. Other values are quoted only when they
// hold a blank, a quote or are empty. U+00A0 becomes &nbsp;. Style, comments and PRE content are
// kept verbatim.
const SerialCase serialCases[] = {
    {"E1 paragraph", u"<div align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Text</div>",
     u"<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Text</DIV>"},
    {"E2 block in span", u"<SPAN id=title><DIV align=center><FONT color=#001950><B>T</B></FONT></DIV></SPAN>",
     u"<SPAN id=title>\r\n<DIV align=center><FONT color=#001950><B>T</B></FONT></DIV></SPAN>"},
    {"E3 heading", u"<H2 id=BookAuthor align=center><FONT color=#ff0000>A</FONT></H2>",
     u"<H2 id=BookAuthor align=center><FONT color=#ff0000>A</FONT></H2>"},
    {"E4 contents entry", u"<div align=\"justify\"><a id=\"lwl__3\" href=\"#lwn__3\">Ch</a></div>",
     u"<DIV align=justify><A id=lwl__3 href=\"#lwn__3\">Ch</A></DIV>"},
    {"E5 empty anchor", u"<A id=()*^^^%^*></A>", u"<A id=()*^^^%^*></A>"},
    {"E5 anchor name first", u"<A name=$890^^@@ id=()*^^^%^*></A>", u"<A name=$890^^@@ id=()*^^^%^*></A>"},
    {"E6 picture line",
     u"<DIV align=center><IMG id=X align=Baseline border=0 hspace=0 vspace=0 src=\"p.jpg\" style=\"HEIGHT: 10px; "
     u"WIDTH: 20px;\"></DIV>",
     u"<DIV align=center><IMG id=X align=baseline border=0 hspace=0 vspace=0 src=\"p.jpg\" style=\"HEIGHT: 10px; "
     u"WIDTH: 20px;\"></DIV>"},
    {"E7 table", u"<table width=80% border=1><tr><td>a<td>b</table>",
     u"<TABLE width=80% border=1>\r\n<TBODY>\r\n<TR>\r\n<TD>a</TD>\r\n<TD>b</TD></TR></TBODY></TABLE>"},
    {"E8 two divs", u"<div>a</div><div>b</div>", u"<DIV>a</DIV>\r\n<DIV>b</DIV>"},
    {"E9 breaks and rule", u"a<BR>b<br id=KeepBr>c<HR>", u"a<BR>b<BR id=KeepBr>c\r\n<HR>"},
    {"E10 text escapes", u"a &lt; b &amp; c\u00A0", u"a &lt; b &amp; c&nbsp;"},
    {"E13 paragraphs", u"<p>x</p><p>y</p>", u"<P>x</P>\r\n<P>y</P>"},
    {"E14 basefont container", u"<BASEFONT face=\"Times New Roman\" size=3><DIV>a</DIV></BASEFONT>",
     u"<BASEFONT face=\"Times New Roman\" size=3>\r\n<DIV>a</DIV></BASEFONT>"},
    {"E15 enumerated value lower case", u"<div ALIGN=CENTER>x</div>", u"<DIV align=center>x</DIV>"},
    {"E16 visible section mark",
     u"<SPAN id=FbSection style=\"FONT-WEIGHT: bold; margin-left: 10px; COLOR: #1E90FF; BACKGROUND-COLOR: "
     u"#FFFF00\"><DIV align=justify>\u2039section\u203A level: 2</DIV></SPAN>",
     u"<SPAN id=FbSection style=\"FONT-WEIGHT: bold; margin-left: 10px; COLOR: #1E90FF; BACKGROUND-COLOR: "
     u"#FFFF00\">\r\n<DIV align=justify>\u2039section\u203A level: 2</DIV></SPAN>"},
    {"E17 verbatim style", u"<DIV style=\"MARGIN-LEFT: 20px\">x</DIV>", u"<DIV style=\"MARGIN-LEFT: 20px\">x</DIV>"},
    {"implied end of P", u"<p>a<p>b", u"<P>a</P>\r\n<P>b</P>"},
    {"implied end of LI", u"<ul><li>a<li>b</ul>", u"<UL>\r\n<LI>a</LI>\r\n<LI>b</LI></UL>"},
    {"implied end of TD", u"<table><tr><td>a</table>",
     u"<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>a</TD></TR></TBODY></TABLE>"},
    {"value with a blank", u"<INPUT value='a b'>", u"<INPUT value=\"a b\">"},
    {"value with a quote", u"<INPUT value='say \"hi\"'>", u"<INPUT value=\"say &quot;hi&quot;\">"},
    {"empty value", u"<INPUT value=''>", u"<INPUT value=\"\">"},
    {"checked flag", u"<INPUT type=CHECKBOX checked>", u"<INPUT type=checkbox CHECKED>"},
    {"textarea content escaped", u"<TEXTAREA>a<b</TEXTAREA>", u"<TEXTAREA>a&lt;b</TEXTAREA>"},
    {"raw special characters", u"<DIV>\u007F\u2039\u203A\u00AD\u0416</DIV>",
     u"<DIV>\u007F\u2039\u203A\u00AD\u0416</DIV>"},
    {"C1 and C0 controls survive", u"<DIV>\u0098\u0001</DIV>", u"<DIV>\u0098\u0001</DIV>"},
    {"numeric nbsp", u"<DIV>&#160;x</DIV>", u"<DIV>&nbsp;x</DIV>"},
    {"picture marker id", u"<IMG id=&$@&%@GH[[ src=\"a.jpg\">", u"<IMG id=&$@&%@GH[[ src=\"a.jpg\">"},
    {"odd id", u"<SPAN id=Duredir_Book_Description||link></SPAN>", u"<SPAN id=Duredir_Book_Description||link></SPAN>"},
    {"ampersand before a letter", u"<A title=\"a&amp;b\"></A>", u"<A title=a&amp;b></A>"},
    {"unknown tags upper case", u"<PageMoor id=x></PageMoor><Fb2NotesSt>",
     u"<PAGEMOOR id=x></PAGEMOOR><FB2NOTESST></FB2NOTESST>"},
    {"comment kept", u"<DIV>a<!-- note -->b</DIV>", u"<DIV>a<!-- note -->b</DIV>"},
    {"empty elements keep end tags", u"<SPAN id=NewElem></SPAN><DIV></DIV>",
     u"<SPAN id=NewElem></SPAN>\r\n<DIV></DIV>"},
    {"url attributes always quoted", u"<A href=x.htm name=n>l</A><IMG src=p.png>",
     u"<A href=\"x.htm\" name=n>l</A><IMG src=\"p.png\">"},
    {"id and name pair", u"<A id=lwb__1 name=lwn__1></A>", u"<A id=lwb__1 name=lwn__1></A>"},
    {"style raw", u"<STYLE>a > b { color: red }</STYLE>", u"<STYLE>a > b { color: red }</STYLE>"},
    {"pre keeps white space", u"<PRE>a\n  b</PRE>", u"<PRE>a\n  b</PRE>"},
};

// EXPECT_EQ rather than ASSERT_EQ lets every row run, so one failure reports all broken rows.
// QStringPrinter writes each CR LF as a visible \r\n followed by a real line break, so multi-line
// rows stay readable.
TEST(Serializer, GoldenTable)
{
    for (const auto &c : serialCases) {
        // With no size given, fromUtf16 reads the char16_t literal up to its terminating zero.
        QString got = bodyHtml(QString::fromUtf16(c.input));
        EXPECT_EQ(got, QString::fromUtf16(c.expected)) << c.label;
    }
}

} // namespace
