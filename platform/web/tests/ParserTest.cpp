// Parsing: white space, text as shown, and what survives gumbo.

#include "QStringPrinter.h"
#include "platform/web/HtmlDocument.h"
#include "platform/testing/TreeDepth.h"
#include "platform/web/HtmlInputBounds.h"
#include "platform/web/HtmlLongRuns.h"
#include "platform/web/HtmlParser.h"
#include "platform/scoped/ScopedChange.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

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

// A blank dropped at a block edge leaves an empty place; the blank on the far
// side of a comment (a processing instruction reads as one) looks past it.
TEST(Parser, BlanksAroundCommentsAtBlockEdges)
{
    const struct
    {
        const char *html;
        const char *body;
    } cases[] = {
        {"<HTML><BODY> <?x?> </BODY></HTML>", "<!--?x?-->"},
        {"<body> <!--a--> <!--b--> <div>x</div> <!--c--> y</body>", "<!--a--><!--b-->\r\n<DIV>x</DIV><!--c-->y"},
        {"<body><div> <!--a--> x <!--b--> </div></body>", "<DIV><!--a-->x <!--b--></DIV>"},
    };
    for (const auto &c : cases) {
        HtmlDocument doc;
        doc.loadHtml(c.html);
        EXPECT_EQ(doc.body().innerHTML().toStdString(), c.body) << c.html;
        doc.body().setInnerHTML(c.html);
        EXPECT_FALSE(doc.body().innerHTML().contains(u"  ")) << c.html;
    }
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

// The text content of a page: all markup goes, whatever it is; text stays as
// written but for its references and line ends, in the order a browser shows it.
TEST(Parser, TextContentKeepsOnlyTheText)
{
    const struct
    {
        const char *html;
        const char16_t *text;
    } cases[] = {
        {"<o:p>a</o:p><?xml:namespace prefix = o /><x-y z=\"<b>\">b</x-y>", u"ab"},
        {"a<!-->b<!--->c<!-- d -->e<!-- never closed <p>f</p>", u"abce"},
        {"<table><tr><td>cell</td>moved</tr></table>", u"moved cell"},
        // Words on the two sides of a block's edge or a line break stay apart; inline
        // tags join what they split, and white space already there gets no blank more.
        {"<dl><dt>group</dt><dd>See \"<code>/etc/group</code>\"</dd><dt>w</dt><dd>W<font>o</font>rd</dd></dl>",
         u"group See \"/etc/group\" w Word"},
        {"<ul><li>a</li></ul><blockquote>b</blockquote>c<br>d<hr>e<p>f</p>\n<p> g</p>", u"a b c d e f\n g"},
        {"\xD0\xA1\xD0\xBB<b>\xD0\xBE</b>\xD0\xB2\xD0\xBE<div>\xC2\xAB\xD0\xB4\xD0\xB0\xC2\xBB</div>.",
         u"\u0421\u043B\u043E\u0432\u043E \u00AB\u0434\u0430\u00BB ."},
        {"1 < 2 &amp; 3 &lt; 4&nbsp;<", u"1 < 2 & 3 < 4\u00A0<"},
        {"line\r\n  kept\x7F\x01<svg><title>t</title></svg>", u"line\n  kept\u007F\u0001t"},
        // What a browser does not show: scripts and style sheets, in the head or in the text.
        {"<head><style>p {color: red}</style><script>var a = 1;</script></head>a<script>if (b < c) d();</script>"
         "b<style type=\"text/css\">.x {}</style>c",
         u"abc"},
        // A reference past Unicode's last character is the replacement character, never
        // another one that its 32 bits wrap round to ("&#4294967356;" would be "<").
        {"a&#4294967356;b <i>c&#2147483648; d&#x10000003C;e&#99999999999999999999;f</i> &#1114111;&#1114112;"
         "<!-- &#4294967356; -->g",
         u"a\uFFFDb c\uFFFD d\uFFFDe\uFFFDf \U0010FFFF\uFFFDg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlParser::textContent(QString::fromUtf8(c.html)), QString::fromUtf16(c.text)) << c.html;
    // Nesting deeper than any tree keeps its text.
    EXPECT_EQ(HtmlParser::textContent(QString("<div>").repeated(10000) + "deep"), "deep");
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

// The tree code is iterative; what reaches it is bounded in depth (below).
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

namespace {

// The text of every text node below `root`, in document order.
QString textBelow(const Node &root)
{
    QString text;
    std::vector<const Node *> pending {&root};
    while (!pending.empty()) {
        const Node *n = pending.back();
        pending.pop_back();
        text += n->data();
        for (auto c = n->children.rbegin(); c != n->children.rend(); ++c)
            pending.push_back(c->get());
    }
    return text;
}

QString repeated(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += QString(piece).replace("#", QString::number(i));
    return out;
}

// Hostile pages reach the parser bounded: nesting stops at a fixed depth
// (deeper elements are left out, their text kept in the deepest one), and
// the end tags of what was left out are left out too, so that what follows
// the deep part lands where the page put it. The depth is counted as the
// parser builds the tree: inside svg and math every tag opens an element
// (style, title, plaintext and the other raw text elements hold markup
// there), cells and rows outside a table and most tags inside a select are
// ignored, and a link or form that closes leaves what it holds open.
TEST(Parser, HostileNestingIsBoundedAndKeepsTheText)
{
    const int n = 2000;
    struct Case
    {
        const char *name;
        QString open;
        QString close;
        QString before = {};
        QString after = {};
    } cases[] = {
        {"divs", "<div>x", "</div>"},
        {"lists", "<ul><li>x", "</li></ul>"},
        {"blockquotes", "<blockquote>x", "</blockquote>"},
        {"block spans", "<span style='display:block'>x", "</span>"},
        {"tables", "<table><tr><td>x", "</td></tr></table>"},
        {"reopened formatting", "<p><b id=#>x", ""},
        {"mis-nested formatting", "<b><i>x</b><div>", "</div>"},
        {"unclosed formatting", "<b id=#><i id=#><u>x", ""},
        {"divs after a style sheet in math", "<div>x", "</div>", "<math><style>", "</style>"},
        {"divs after a title in svg", "<div>x", "</div>", "<svg><title>", "</title>"},
        {"divs after plain text in svg", "<div>x", "</div>", "<svg><plaintext>"},
        {"svg elements named like raw text", "<style>x<title>", "</title></style>", "<svg>"},
        {"svg elements named like empty ones", "<input>x<link>", "</link></input>", "<svg>"},
        {"svg and math inside each other's text", "<svg><desc><math><mi>x", ""},
        {"a select's field that never ends", "<span><textarea><select>x", "</span>"},
        {"cells outside a table", "<td><span>x", "</span>"},
        {"option groups outside a select", "<optgroup>x", "</optgroup>"},
        {"links around blocks", "<div><a>x", "</div>"},
        {"forms that close before their content", "<form><span>x</form>", "</span>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument doc;
        doc.loadHtml("<body>" + c.before + repeated(c.open, n) + repeated(c.close, n) + c.after
                     + "<p id=after>after</p>");
        EXPECT_LE(DepthBelow(*doc.body().node()), HtmlInputBounds::MaxDepth + 2);
        // Formatting elements reopened in every block are bounded too.
        EXPECT_LT(int(doc.elementOrder().size()), n * (HtmlInputBounds::MaxOpenFormatting + 8));
        EXPECT_EQ(textBelow(*doc.body().node()).count(u'x'), n);
        if (!c.close.isEmpty() && c.before.isEmpty()) {
            EXPECT_EQ(doc.getElementById("after").parentElement().node(), doc.body().node());
        }
    }
}

// Every raw text element's name opens an ordinary element inside svg and
// math, which a page can nest without end.
TEST(Parser, RawTextNamesInsideSvgAndMathCountTowardsTheBound)
{
    for (const char *root : {"svg", "math"}) {
        for (const char *name :
             {"style", "script", "textarea", "xmp", "iframe", "noembed", "noframes", "plaintext", "title"}) {
            SCOPED_TRACE(std::string(root) + " " + name);
            HtmlDocument doc;
            doc.loadHtml(QString("<body><%1><%2>").arg(root, name) + repeated("<div>x", 6500) + QString("</%1>").arg(name));
            EXPECT_LE(DepthBelow(*doc.body().node()), HtmlInputBounds::MaxDepth + 2);
            EXPECT_EQ(textBelow(*doc.body().node()).count(u'x'), 6500);
        }
    }
}

// Where the parser builds deeper than the bounds pass counts (math rows
// holding tables make it lose track), no tree still goes past its depth
// bound, nor does a fragment below the element that takes it: the elements
// below the bound are left out and their text kept. (The depth below an
// element counts the text under the deepest one; HTML is one below the document.)
TEST(Parser, NoTreeGoesPastItsDepthBound)
{
    const QString deep = repeated("<math><tr><mn><table>x", 2500);
    HtmlDocument doc;
    doc.loadHtml("<body>" + deep);
    EXPECT_LE(DepthBelow(*doc.documentElement().node()), HtmlInputBounds::MaxTreeDepth);
    EXPECT_EQ(textBelow(*doc.body().node()).count(u'x'), 2500);

    doc.loadHtml("<body><p id=place>y</p>");
    HtmlElement place = doc.getElementById("place");
    ASSERT_TRUE(place.setInnerHTML(deep));
    EXPECT_LE(DepthBelow(*place.node()), HtmlInputBounds::MaxTreeDepth + 1);
    EXPECT_EQ(textBelow(*place.node()).count(u'x'), 2500);
}

TEST(Parser, AnElementKeepsItsFirstAttributes)
{
    HtmlDocument doc;
    doc.loadHtml("<body><div id=d " + repeated("a#=v ", 1000) + "title='>'>x</div><p id=after>y</p>");
    const Node *div = doc.getElementById("d").node();
    ASSERT_TRUE(div);
    ASSERT_EQ(int(div->attributes.size()), HtmlInputBounds::MaxAttributes);
    EXPECT_EQ(div->attributes.back().name, QString("a%1").arg(HtmlInputBounds::MaxAttributes - 2));
    EXPECT_EQ(doc.getElementById("d").innerText(), "x");
    EXPECT_EQ(doc.getElementById("after").parentElement().node(), doc.body().node());
}

// Sloppy but ordinary pages pass untouched: the depth the bound sees follows
// the end tags the parser implies.
TEST(Parser, OrdinaryPagesPassTheBoundsUnchanged)
{
    const int n = 3000;
    const QString pages[] = {
        "<body>" + repeated("<p>x", n),
        "<body><ul>" + repeated("<li>x", n) + "</ul><ol>" + repeated("<li><p>x", n),
        "<body><dl>" + repeated("<dt>x<dd>y", n),
        "<body><table>" + repeated("<tr><td>a<td><p>b<th>c", n) + "</table>",
        "<body>" + repeated("<table><tr><td>a</table>", n),
        "<body>" + repeated("<p><font face=Arial size=2>x", n),
        "<body>" + repeated("<p><b>bold<i>both</b>italic</i>", n),
        "<body>" + repeated("<h1>x<h2>y", n) + repeated("<a href=#>x<a href=#>y", n),
        "<body><select>" + repeated("<optgroup><option>x<option>y", n) + "</select>",
        "<body>" + repeated("<div>", 400) + repeated("</div>", 400),
        "<body><script>" + repeated("<div>", n) + "</script><!--" + repeated("<div>", n) + "-->",
        "<body><svg>" + repeated("<g/><path d='M0 0'/>", n) + "</svg>",
        "<body>" + repeated("<p>a<svg><style>.c{}</style><title>t</title><g><text>x</text></g></svg>b", n),
        "<body>" + repeated("<p><math><mi>x</mi><mo>+</mo><mtext>y</mtext></math>", n),
        "<body>" + repeated("<svg><foreignObject><div><p>x<style>p{}</style></div></foreignObject></svg>", n),
        "<body><form>" + repeated("<p><select><option>a<optgroup><option>b</select><textarea>t</textarea>", n),
        "<body>" + repeated("<table><caption>c<colgroup><col><tr><td>a</table>", n),
        "<body>" + repeated("<ul><li><a href=#>x</a><li><a href=#><div>y</div></a></ul>", n),
    };
    for (const QString &page : pages) {
        SCOPED_TRACE(page.left(60).toStdString());
        EXPECT_TRUE(HtmlInputBounds::bound(page) == page);
    }
}

} // namespace

namespace {

// The tree in one line: elements as TAG[attributes](children), text quoted,
// comments as <!--text-->; control characters shown as \xNN, lone surrogates as \uNNNN.
std::string shapeOf(const std::vector<NodePtr> &nodes)
{
    std::string out;
    for (const NodePtr &n : nodes) {
        if (!out.empty())
            out += ',';
        if (n->isElement()) {
            out += n->tag().toStdString();
            for (const Attribute &a : n->attributes)
                out += '[' + a.name.toStdString() + (a.bare ? "" : '=' + a.value.toStdString()) + ']';
            if (!n->children.empty())
                out += '(' + shapeOf(n->children) + ')';
            continue;
        }
        std::string text;
        for (QChar c : n->data()) {
            if (c.unicode() < 0x20)
                text += "\\x" + QString::number(c.unicode(), 16).rightJustified(2, u'0').toStdString();
            else if (c.isSurrogate())
                text += "\\u" + QString::number(c.unicode(), 16).toStdString();
            else
                text += QString(c).toStdString();
        }
        out += n->type == NodeType::Comment ? "<!--" + text + "-->" : '"' + text + '"';
    }
    return out;
}

// A page larger than the parser's working memory is let go while the tree is
// built, and texts larger than its blocks are held apart: both come through whole.
TEST(Parser, LargePagesAndLongTextsComeThroughWhole)
{
    const QString longText = QString("word ").repeated(60000).trimmed();
    HtmlDocument doc;
    doc.loadHtml("<body><div title='" + longText + "'>" + longText + "</div></body>");
    ASSERT_EQ(doc.body().node()->children.size(), 1u);
    EXPECT_EQ(doc.body().node()->children[0]->attributeValue(u"title"), longText);
    EXPECT_EQ(doc.body().innerText(), longText);

    const int lines = 12000;
    QString page = "<body>";
    for (int i = 0; i < lines; ++i)
        page += QString("<DIV style=\"MARGIN-LEFT: %1px\"><SPAN class=t>&lt;p&gt;</SPAN>Line %2<SPAN class=t>&lt;/p&gt;"
                        "</SPAN></DIV>\r\n")
                    .arg(i % 7 * 5)
                    .arg(i);
    HtmlDocument large;
    large.loadHtml(page);
    const Node *body = large.body().node();
    ASSERT_EQ(int(body->children.size()), lines);
    const Node *last = body->children.back().get();
    EXPECT_EQ(last->attributeValue(u"style"), QString("MARGIN-LEFT: %1px").arg((lines - 1) % 7 * 5));
    ASSERT_EQ(last->children.size(), 3u);
    EXPECT_EQ(last->children[1]->data(), QString("Line %1").arg(lines - 1));
    EXPECT_EQ(last->children[2]->children[0]->data(), "</p>");
}

// White space beside blocks, in the contexts where dropping it or keeping it
// depends on what lies around it: blocks, inline elements holding blocks at
// their edges, comments between, preformatted text, tables and fragments.
TEST(Parser, BlanksBesideBlocksInEveryContext)
{
    const struct
    {
        const char *html;
        const char *shape;
    } pages[] = {
        {"<body>\r<DIV>a</DIV>\r<DIV>b</DIV>\r</body>", "HTML(HEAD,BODY(DIV(\"a\"),DIV(\"b\")))"},
        {"<body><div><span><div>x</div></span> \r\n<span>y</span>\n</div></body>",
         "HTML(HEAD,BODY(DIV(SPAN(DIV(\"x\")),SPAN(\"y\"))))"},
        {"<body><span><div>a</div> </span> x <span> <div>b</div></span></body>",
         "HTML(HEAD,BODY(SPAN(DIV(\"a\")),\" x \",SPAN(DIV(\"b\"))))"},
        {"<body><div><div>a</div> <!--c--> \t <!--d-->\n<b>x</b> </div></body>",
         "HTML(HEAD,BODY(DIV(DIV(\"a\"),<!--c-->,<!--d-->,B(\"x\"))))"},
        {"<body><div><!--c--> <div>a</div><!--d--></div> <!--e--> <p>b</p></body>",
         "HTML(HEAD,BODY(DIV(<!--c-->,DIV(\"a\"),<!--d-->),<!--e-->,P(\"b\")))"},
        {"<body><pre><div>a</div>\n<b> </b>\n</pre>\n<textarea>\n<div> </div> </textarea> <xmp><p>x</p> </xmp></body>",
         "HTML(HEAD,BODY(PRE(DIV(\"a\"),\"\\x0a\",B(\" \"),\"\\x0a\"),TEXTAREA(\"<div> </div> \"),\" \",XMP(\"<p>x</p> "
         "\")))"},
        {"<body><div><pre>x</pre>\n y <p>z</p>\f</div></body>", "HTML(HEAD,BODY(DIV(PRE(\"x\"),\"y\",P(\"z\"))))"},
        {"<body><table> <tr><td>a</td>\n<td> <div>b</div> </td></tr>\n</table>\n</body>",
         "HTML(HEAD,BODY(TABLE(TBODY(TR(TD(\"a\"),TD(DIV(\"b\")))))))"},
        {"<body><p>a<p>b\n<ul><li>x\n<li>y\n</ul> <dl><dt>t\n<dd>d </dl></body>",
         "HTML(HEAD,BODY(P(\"a\"),P(\"b\"),UL(LI(\"x\"),LI(\"y\")),DL(DT(\"t\"),DD(\"d\"))))"},
        {"<body><div><i><div>a</div></i> <i>b</i></div><div><i><div>c</div>\n</i>\n<b>d</b></div></body>",
         "HTML(HEAD,BODY(DIV(I(DIV(\"a\")),I(\"b\")),DIV(I(DIV(\"c\")),\" \",B(\"d\"))))"},
        {"<body><div><div>a</div>\x0b x &#32;<div>b</div>&#32;&#10;</div></body>",
         "HTML(HEAD,BODY(DIV(DIV(\"a\"),\"\\x0b x\",DIV(\"b\"))))"},
        {"<body><basefont size=3><div>a</div>\n<div>b</div>\n</basefont>\n</body>",
         "HTML(HEAD,BODY(BASEFONT[size=3](DIV(\"a\"),DIV(\"b\"))))"},
        {"<head>\n<title>t</title>\n<style>p {}</style>\n</head>\n<body>\n<div>a</div>   <!-- end -->\n</body>\n",
         "HTML(HEAD(TITLE(\"t\"),STYLE(\"p {}\")),BODY(DIV(\"a\"),<!-- end -->))"},
        {"<body><center><h1>t</h1>\n<hr>\n<br>\n<img src=x>\n<hr> </center><font><div>f</div> </font> <b>x</b></body>",
         "HTML(HEAD,BODY(CENTER(H1(\"t\"),HR,BR,\" \",IMG[src=x],HR),FONT(DIV(\"f\")),\" \",B(\"x\")))"},
        {"<body><div><![CDATA[ ]]><div>a</div><![CDATA[ ]]> </div><svg><g/> <text> </text> </svg></body>",
         "HTML(HEAD,BODY(DIV(<!--[CDATA[ ]]-->,DIV(\"a\"),<!--[CDATA[ ]]-->),SVG(G,\" \",TEXT(\" \"),\" \")))"},
    };
    for (const auto &page : pages) {
        std::vector<NodePtr> tree = HtmlParser::parseDocument(QString::fromUtf8(page.html));
        EXPECT_EQ(shapeOf(tree), page.shape) << page.html;
    }
    const struct
    {
        const char *html;
        const char *context;
        HtmlParser::FragmentEdges edges;
        const char *shape;
    } fragments[] = {
        {"<div>a</div>\n<p>b</p>\n", "DIV", {true, true}, "DIV(\"a\"),P(\"b\")"},
        {"\n<div><p>a</p>\n</div> <b>c</b> ", "SPAN", {false, false}, "DIV(P(\"a\")),B(\"c\"),\" \""},
        {"<div>a</div>\n<div>b</div>\n", "PRE", {true, true}, "DIV(\"a\"),\"\\x0a\",DIV(\"b\"),\"\\x0a\""},
        {"<li>a</li>\n<li><div>b</div>\n</li>", "UL", {false, true}, "LI(\"a\"),LI(DIV(\"b\"))"},
    };
    for (const auto &f : fragments) {
        std::vector<NodePtr> nodes = HtmlParser::parseFragment(QString::fromUtf8(f.html), f.context, f.edges);
        EXPECT_EQ(shapeOf(nodes), f.shape) << f.html << " in " << f.context;
    }
}

} // namespace

namespace {

// Runs long enough to pass the parser as marks, in every place a page can hold
// them: text beside references, names and values the parser compares, raw and
// escapable text, foreign content, moved table text, keywords and the end of input.
TEST(Parser, LongRunsOfLettersComeThroughAsTheyStand)
{
    const QString runs[][2] = {
        {"{R}", QString("abc0").repeated(400)},
        {"{S}", QString("xyz9").repeated(400)},
        {"{C}", QString::fromUtf8("\u0436\u044F1\u00E9").repeated(400)},
        // U+FEFF where the run's kept letters end and where its decoding slices begin
        {"{F}", QString(3000, QChar(0xFEFF))},
        // a private-use character in every 256-character block but the first
        {"{P}", [] {
             QString used;
             for (char16_t block = 0xE100; block < 0xF900; block += 0x100)
                 used += QChar(char16_t(block + 5));
             return used;
         }()},
    };
    const auto withRuns = [&](QString text) {
        for (const auto &run : runs)
            text.replace(run[0], run[1]);
        return text;
    };
    const auto withMarks = [&](std::string shape) {
        QString text = QString::fromStdString(shape);
        for (const auto &run : runs) {
            text.replace(run[1], run[0]);
            text.replace(run[1].toUpper(), run[0].toLower());
        }
        return text.toStdString();
    };
    const struct
    {
        const char *html;
        const char *shape;
    } pages[] = {
        {"<body><p>&nbsp;{R}</p><p>{R}{C}</p>{R}<b>{S}</b></body>",
         "HTML(HEAD,BODY(P(\"\u00A0{R}\"),P(\"{R}{C}\"),\"{R}\",B(\"{S}\")))"},
        {"<body><p title=\"{R}\" {R}=1 {R}=2 {S}='{C}'>x</p></body>",
         "HTML(HEAD,BODY(P[title={R}][{R}=1][{S}={C}](\"x\")))"},
        {"<body><x{R}>a</x{R}><x{R}>b</x{S}>c</body>", "HTML(HEAD,BODY(X{r}(\"a\"),X{r}(\"b\"),\"c\"))"},
        {"<body><!--{R}--><textarea>{R}</textarea><title>{S}</t{R}></title>{C}</body>",
         "HTML(HEAD,BODY(<!--{R}-->,TEXTAREA(\"{R}\"),TITLE(\"{S}</t{R}>\"),\"{C}\"))"},
        {"<body><table><tr><td>a</td>{R}</tr></table></body>",
         "HTML(HEAD,BODY(\"{R}\",TABLE(TBODY(TR(TD(\"a\"))))))"},
        {"<body>&amp{R} &#x{R} &AMP{S}<a href=\"?x&amp{R}\">l</a></body>",
         "HTML(HEAD,BODY(\"&{R} \uFFFD &{S}\",A[href=?x&amp{R}](\"l\")))"},
        {"<!DOCTYPE html public{R}><body><p>{R}<table><tr><td>x</td></tr></table></body>",
         "HTML(HEAD,BODY(P(\"{R}\",TABLE(TBODY(TR(TD(\"x\")))))))"},
        {"<body><basefont size=3><p>\x01{R}</p></body>", "HTML(HEAD,BODY(BASEFONT[size=3](P(\"\\x01{R}\"))))"},
        {"<body><p\x7fq a\x01" "b=1>{R}</p\x7fq><p>{P}</p><p>\x7f{S}\x01</p></body>",
         "HTML(HEAD,BODY(P\x7fQ[a\x01" "b=1](\"{R}\"),P(\"{P}\"),P(\"\x7f{S}\\x01\")))"},
        {"<body><p title=\"\uFEFFq\">\uFEFFx{F}</p></body>", "HTML(HEAD,BODY(P[title=\uFEFFq](\"\uFEFFx{F}\")))"},
        {"<body><svg><![CDATA[{R}]]></svg><script>{S}</script><style>{C}</style><div>{R}",
         "HTML(HEAD,BODY(SVG(\"{R}\"),SCRIPT(\"{S}\"),STYLE(\"{C}\"),DIV(\"{R}\")))"},
    };
    for (const auto &page : pages) {
        const QString html = withRuns(QString::fromUtf8(page.html));
        EXPECT_EQ(withMarks(shapeOf(HtmlParser::parseDocument(html))), page.shape) << page.html;
        EXPECT_EQ(withMarks(shapeOf(HtmlParser::parseDocument(QString(), html.toUtf8()))), page.shape) << page.html;
    }
    const QString fragment = withRuns("{R}<b>{S}</b><i {C}>{R}</i>");
    EXPECT_EQ(withMarks(shapeOf(HtmlParser::parseFragment(fragment, "DIV"))), "\"{R}\",B(\"{S}\"),I[{C}](\"{R}\")");

    // At the depth bound, end tags whose names differ only in the case of letters
    // past the kept ones: the bounds see the page cut as they see it whole.
    const QString lower = QString::fromUtf8("\u0436\u044F").repeated(600);
    const QString deep = "<body>" + QString("<div>").repeated(HtmlInputBounds::MaxDepth - 1) + "<x" + lower.left(40)
        + lower.mid(40).toUpper() + ">a</x" + lower + "><p>b</p>";
    EXPECT_EQ(shapeOf(HtmlParser::parseDocument(QString(), deep.toUtf8())), shapeOf(HtmlParser::parseDocument(deep)));
}

} // namespace

namespace {

// Random pages with runs of letters about the shortcut's threshold, in every
// place a page can hold them, next to what ends or breaks a run: each parses to
// the same tree with the shortcut as without it, read as text, as bytes and as
// a fragment.
TEST(Parser, LongRunsShortcutChangesNoTree)
{
    std::mt19937 random(20261216);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto run = [&] {
        static const char16_t firsts[] = {u'a', u'0', 0x0430, 0x00E0, 0x4E00, 0x3041, 0xAC00, 0xFB01, 0x00A0};
        const char16_t first = firsts[pick(std::size(firsts))];
        const int span = first < 0x80 ? (first == u'a' ? 26 : 10) : 32;
        QString text;
        const int size = 990 + pick(2100);
        for (int i = 0; i < size; ++i) {
            const int kind = pick(400);
            if (kind == 0)
                text += QChar(0xFEFF);
            else if (kind == 1)
                text += QChar(0x3002); // CJK full stop, a letter here
            else
                text += QChar(char16_t(first + pick(span)));
        }
        return text;
    };
    // What stands around and inside runs: markup, references, controls,
    // private use, broken text.
    const QString breaks[] = {
        " ", "\n", "&", "&#", "&#x", "&amp", "A", "Z", "#", "<", ">", "=", "\"", "'", "/", "-", "\x01", "\x7f",
        QString(QChar(0xE000)), QString(QChar(0xE123)), QString(QChar(0xF8FF)), QString(QChar(0xD800)),
        QString(QChar(0xDC00)), QString(QChar(0xFFFD)), QString(QChar(0xFFFE)), QString(QChar(0x85)),
        QString::fromUtf8("\xF0\x9F\x98\x80"),
    };
    const auto piece = [&](const QString &a, const QString &b) -> QString {
        switch (pick(16)) {
        case 0: return "<p>" + a + "</p>";
        case 1: return "<p title=\"" + a + "\" " + b + "=x>" + a + "</p>";
        case 2: return "<x" + a + ">" + b + "</x" + a + ">";
        case 3: return "<!--" + a + "-->";
        case 4: return "<table><tr><td>" + a + "</td>" + b + "</tr></table>";
        case 5: return "<textarea>" + a + "</textarea><title>" + b + "</title>";
        case 6: return "<script>" + a + "</script><style>" + b + "</style>";
        case 7: return "<svg><![CDATA[" + a + "]]><" + b + "/></svg>";
        case 8: return "<a href=" + a + ">" + b + "</a>";
        case 9: return "<!DOCTYPE " + a + ">";
        case 10: return "<pre>\n" + a + "\n" + b + "</pre>";
        case 11: return "<p " + a + "=1 " + b + "=2 " + a + "=3>" + b + "</p>";
        default: return a + breaks[pick(std::size(breaks))] + b;
        }
    };
    const auto parseAllWays = [](const QString &page) {
        std::string all = shapeOf(HtmlParser::parseDocument(page)) + "|" +
            shapeOf(HtmlParser::parseDocument(QString(), page.toUtf8()));
        for (const char *context : {"DIV", "PRE", "TABLE", "TITLE"})
            all += "|" + shapeOf(HtmlParser::parseFragment(page, context));
        return all;
    };
    for (int n = 0; n < 150; ++n) {
        QString page = "<body>";
        const QString shared = run();
        for (int i = 1 + pick(6); i > 0; --i) {
            const QString a = pick(3) ? run() : shared;
            const QString b = pick(2) ? shared : breaks[pick(std::size(breaks))] + run();
            page += piece(a, b) + breaks[pick(std::size(breaks))];
        }
        if (pick(10) == 0) // every private-use block but the first taken
            for (char16_t block = 0xE100; block < 0xF900; block += 0x100)
                page += QChar(char16_t(block + pick(256)));
        const std::string shortened = parseAllWays(page);
        const ScopedChange whole(HtmlParser::ShortenLongRuns, false);
        ASSERT_EQ(shortened, parseAllWays(page)) << "page " << n;
    }
}

} // namespace
