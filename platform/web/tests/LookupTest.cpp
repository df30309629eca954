// Look-ups the Parts use with their quirks: ids and names mixed, case-blind
// tag names, anchors by name or id, links with AREA, and sourceIndex order.

#include "platform/web/HtmlDocument.h"
#include "platform/web/RangeEdit.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// 0 HTML, 1 HEAD, 2 TITLE, 3 BODY, 4 SPAN, 5 DIV, 6 FONT, 7 B, 8 H2, 9 DIV, 10 A name=title,
// 11 A id=x, 12 A href=y, 13 A name=lwn__1, 14 MAP, 15 AREA, 16 A id=lwn__1x
const char *LookupPage = "<html><head><title>t</title></head><body>"
                   "<SPAN id=title><DIV align=center><FONT color=#001950><B>T</B></FONT></DIV></SPAN>"
                   "<h2 id=BookAuthor>A</h2>"
                   "<DIV><A name=title></A><A id=x></A><A href=\"y\">l</A><A name=lwn__1 href=\"#z\">n</A></DIV>"
                   "<MAP><AREA href=\"m.htm\"></MAP><A id=Title></A>"
                   "</body></html>";

// Turns a collection into the sourceIndex of each member, so expectations can be written as
// positions in the document-order numbering of the page.
std::vector<int> indexes(const ElementCollection &c)
{
    std::vector<int> out;
    for (int i = 0; i < c.length(); ++i)
        out.push_back(c.item(i).sourceIndex());
    return out;
}

TEST(Lookup, QuirksTable)
{
    HtmlDocument doc;
    doc.loadHtml(LookupPage);
    // Every row's collection is fetched while the table is built, before any check runs, so all
    // rows read the same unchanged page.
    struct Row
    {
        const char *call;
        ElementCollection result;
        std::vector<int> expected;
    };
    // getElementsByName("title") matches both the SPAN id=title (4) and the A name=title (10). It
    // skips the A id=Title (16) by case. anchors needs a name or an id, so the href-only A (12) is
    // left out, while links adds the AREA (15).
    const Row rows[] = {
        {"getElementsByName(title): id and name, case-sensitive", doc.getElementsByName("title"), {4, 10}},
        {"anchors: name or id, not href only", doc.anchors(), {10, 11, 13, 16}},
        {"links: A and AREA with href", doc.links(), {12, 13, 15}},
        {"all.tags(h2) ignores case", doc.all().tags("h2"), {8}},
        {"getElementsByTagName(a)", doc.getElementsByTagName("A"), {10, 11, 12, 13, 16}},
        {"span.all: descendants in order", doc.getElementById("title").all(), {5, 6, 7}},
        {"span.all.tags(b)", doc.getElementById("title").all().tags("B"), {7}},
        {"anchors.tags(a) of a filtered collection", doc.anchors().tags("a"), {10, 11, 13, 16}},
    };
    for (const Row &r : rows)
        EXPECT_EQ(indexes(r.result), r.expected) << r.call;

    // all() counts every element, including HTML, HEAD and TITLE: indexes 0 to 16, 17 in total.
    EXPECT_EQ(doc.all().item(0).tagName(), "HTML");
    EXPECT_EQ(doc.all().length(), 17);
    // An element's all() excludes the element itself, so the SPAN's item(0) is DIV and item(1) is
    // FONT.
    EXPECT_EQ(doc.getElementById("title").all().item(1).tagName(), "FONT");
    EXPECT_EQ(doc.getElementById("lwn__1").sourceIndex(), 13) << "falls back to the name";
    EXPECT_EQ(doc.getElementById("title").sourceIndex(), 4) << "an id wins over an earlier name";
    EXPECT_TRUE(doc.getElementById("nothing").isNull());
    // Indexes out of range on either side give a null element rather than failing.
    EXPECT_TRUE(doc.all().item(99).isNull());
    EXPECT_TRUE(doc.all().item(-1).isNull());
}

// A command that takes the first member of a collection fetched anew after each
// change must see every change: a new id or name, a member put in or taken out.
TEST(Lookup, CollectionsReadFromTheFirstMemberFollowEveryChange)
{
    HtmlDocument doc;
    doc.loadHtml("<body><SPAN id=title>1</SPAN><P id=subtitle>s</P><DIV name=title>2</DIV><SPAN id=Title>x</SPAN>"
                 "<SPAN id=title>3</SPAN></body>");
    // Each call fetches a new collection, so every read below sees the document as it stands at
    // that moment.
    const auto titles = [&] { return doc.getElementsByName("title"); };
    EXPECT_EQ(titles().item(1).innerText(), "2") << "the second member read before the length";
    // Three members: the first SPAN id=title, the DIV name=title and the last SPAN id=title. The
    // SPAN id=Title is skipped by case.
    EXPECT_EQ(titles().length(), 3);

    // Fetched once and kept. The checks after each change show that it follows the document rather
    // than holding a snapshot.
    const ElementCollection live = titles();
    EXPECT_EQ(live.item(0).innerText(), "1");
    doc.body().insertAdjacentHTML("afterBegin", "<B id=title>0</B>");
    EXPECT_EQ(live.item(0).innerText(), "0") << "a member put in front";
    EXPECT_EQ(live.length(), 4);
    ASSERT_TRUE(doc.getElementById("subtitle").setAttribute("name", "title"));
    // The P stands between the first SPAN and the DIV. Once named, it comes after B and that SPAN,
    // at item 2, and the length reaches 5.
    EXPECT_EQ(live.item(2).innerText(), "s") << "a name given later";
    EXPECT_EQ(live.length(), 5);

    std::vector<QString> taken;
    // n is fixed at 5 before the loop. Each pass replaces the current first member with an unnamed
    // I, so the next fetch's item(0) is the next member in document order.
    for (int k = 0, n = titles().length(); k < n; ++k) {
        HtmlElement first = titles().item(0);
        ASSERT_TRUE(first);
        taken.push_back(first.innerText());
        first.setOuterHTML("<I>" + first.innerText() + "</I>");
    }
    // Members are taken in document order: B, the first SPAN, P, DIV, the last SPAN.
    EXPECT_EQ(taken, (std::vector<QString> {"0", "1", "s", "2", "3"}));
    EXPECT_EQ(titles().length(), 0);
    EXPECT_TRUE(titles().item(0).isNull());
    EXPECT_EQ(doc.getElementsByName("Title").length(), 1) << "names are case-sensitive";
    EXPECT_EQ(doc.all().tags("I").length(), 5);

    // Member k rewritten before member k + 1 is read, as a table of contents is built.
    doc.loadHtml("<body><P id=t>a</P><DIV><P id=t>b</P></DIV><P id=t>c</P></body>");
    const ElementCollection ts = doc.getElementsByName("t");
    for (int k = 0; k < 3; ++k) {
        HtmlElement member = ts.item(k);
        ASSERT_TRUE(member) << k;
        // Each replacement keeps id=t at the same position, so it stays member k and item(k + 1)
        // is still the next original P. It also adds an anchor named n0, n1 or n2.
        member.setOuterHTML(QStringLiteral("<P id=t><A name=n%1>%2</A></P>").arg(k).arg(member.innerText()));
    }
    EXPECT_EQ(ts.length(), 3);
    EXPECT_EQ(doc.anchors().length(), 3);
    EXPECT_EQ(doc.getElementsByName("n2").item(0).innerText(), "c");
    // Losing its id takes the first P out of ts, so the next one, holding b, moves up to item(0).
    ASSERT_TRUE(ts.item(0).setAttribute("id", "x"));
    EXPECT_EQ(ts.item(0).innerText(), "b") << "a member that lost its id, in front of the rest";
    doc.body().insertAdjacentHTML("beforeEnd", "<P id=t>d</P>");
    EXPECT_EQ(ts.item(2).innerText(), "d") << "a member put behind the rest";
    // The members are now b, c and d, so the length is back to 3.
    EXPECT_EQ(ts.length(), 3);
}

TEST(Lookup, ParentChainEndsAboveHtml)
{
    HtmlDocument doc;
    doc.loadHtml(LookupPage);
    std::vector<QString> chain;
    // item(2) of the SPAN's descendants is B. The loop ends when parentElement returns a null
    // handle, which happens above HTML.
    for (HtmlElement e = doc.getElementById("title").all().item(2); e; e = e.parentElement())
        chain.push_back(e.tagName());
    EXPECT_EQ(chain, (std::vector<QString> {"B", "FONT", "DIV", "SPAN", "BODY", "HTML"}));
}

// An element and a text keep one string between them (a name or a text): a
// text that reads like a tag is no element, an element has no text of its
// own, and copies, whole or cut from a range, keep each kind to its own.
TEST(Lookup, TextsThatReadLikeTagsAreNoElements)
{
    HtmlDocument doc;
    doc.loadHtml("<body><DIV id=d>DIV<B>B</B><!--DIV--></DIV></body>");
    // The DIV's children are the text "DIV", the B element and the comment "DIV".
    Node &div = *doc.getElementById("d").node();
    ASSERT_EQ(div.children.size(), 3u);
    const NodePtr copy = div.clone();
    // The range runs from offset 1 in the text "DIV" to offset 1 in B's text "B". It yields the
    // cut text "IV" and a copy of B holding its text "B".
    const std::vector<NodePtr> cut = RangeEdit::cloneContents({div.children[0], 1}, {div.children[1]->children[0], 1});
    ASSERT_EQ(cut.size(), 2u);
    struct Case
    {
        const char *what;
        const Node *node;
        NodeType type;
        const char *tag;
        const char *data;
    };
    const Case cases[] = {
        {"element", &div, NodeType::Element, "DIV", ""},
        {"text", div.children[0].get(), NodeType::Text, "", "DIV"},
        {"comment", div.children[2].get(), NodeType::Comment, "", "DIV"},
        {"copied element", copy.get(), NodeType::Element, "DIV", ""},
        {"copied text", copy->children[0].get(), NodeType::Text, "", "DIV"},
        {"copied comment", copy->children[2].get(), NodeType::Comment, "", "DIV"},
        {"cut text", cut[0].get(), NodeType::Text, "", "IV"},
        {"cut element", cut[1].get(), NodeType::Element, "B", ""},
        {"cut element's text", cut[1]->children[0].get(), NodeType::Text, "", "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.node->type, c.type);
        EXPECT_EQ(c.node->tag(), QString::fromLatin1(c.tag));
        EXPECT_EQ(c.node->data(), QString::fromLatin1(c.data));
        // is() holds only for an element with that tag, so a text or comment whose data is "DIV"
        // never matches.
        EXPECT_EQ(c.node->is(u"DIV"), c.type == NodeType::Element && QStringView(u"DIV") == QLatin1String(c.tag));
    }
    EXPECT_EQ(doc.getElementsByTagName("DIV").length(), 1);
    // innerText joins the two texts. The comment adds nothing.
    EXPECT_EQ(doc.body().innerText(), "DIVB");
}

TEST(Lookup, AttributesAreCaseBlindAndAbsentOnesAreNull)
{
    HtmlDocument doc;
    // The second argument is the document URL that relative links resolve against.
    doc.loadHtml("<body><A ID=a1 HREF=\"notes.htm#n1\" Name=\"\">x</A><IMG src=\"pic.jpg\"></body>",
                 "file:///home/u/book/book.html0");
    HtmlElement a = doc.getElementById("a1");
    EXPECT_EQ(a.getAttribute("id"), "a1");
    // With a second argument of 2 the attribute comes back as written. The plain call below
    // resolves it against the directory of the document URL.
    EXPECT_EQ(a.getAttribute("HREF", 2), "notes.htm#n1");
    EXPECT_EQ(a.getAttribute("href"), "file:///home/u/book/notes.htm#n1");
    EXPECT_EQ(a.href(), "file:///home/u/book/notes.htm#n1");
    // Name="" gives an empty but non-null string, which tells a present, empty attribute apart
    // from an absent one such as title.
    EXPECT_FALSE(a.getAttribute("name").isNull());
    EXPECT_TRUE(a.getAttribute("name").isEmpty());
    EXPECT_TRUE(a.getAttribute("title").isNull());
    EXPECT_EQ(doc.all().tags("IMG").item(0).getAttribute("src", 2), "pic.jpg");

    doc.loadHtml("<body><A id=l href=\"#lwn__1\">x</A><A id=w href=\"http://h.org/x\">w</A></body>",
                 "file:///home/u/book.html0#top");
    // A fragment-only href keeps the document URL and replaces its fragment. An absolute URL
    // passes through unchanged.
    EXPECT_EQ(doc.getElementById("l").href(), "file:///home/u/book.html0#lwn__1");
    EXPECT_EQ(doc.getElementById("w").href(), "http://h.org/x");
}

TEST(Lookup, TableMembers)
{
    HtmlDocument doc;
    doc.loadHtml("<body><table id=t border=1 width=80% align=center><tr><td>a<td id=b>b<tr id=r2><td>c"
                 "<table><tr><td>nested</table></table></body>");
    HtmlElement table = doc.getElementById("t");
    // rows counts only the outer table's two TR elements. The row of the table nested inside a
    // cell is not included.
    EXPECT_EQ(table.rows().length(), 2);
    EXPECT_EQ(table.border(), 1);
    EXPECT_EQ(table.width(), "80%");
    EXPECT_EQ(table.align(), "center");
    // rowIndex and cellIndex count from 0, so the second row is 1 and the second cell is 1.
    EXPECT_EQ(doc.getElementById("r2").rowIndex(), 1);
    EXPECT_EQ(table.rows().item(0).cells().length(), 2);
    EXPECT_EQ(doc.getElementById("b").cellIndex(), 1);
}

TEST(Lookup, BaseFontAndBodyProperties)
{
    HtmlDocument doc;
    doc.loadHtml("<body text=000000 bgColor=FFFFFF><BASEFONT face=\"Times New Roman\" size=3><div>a</div></BASEFONT>"
                 "</body>");
    HtmlElement baseFont = doc.all().tags("BASEFONT").item(0);
    ASSERT_TRUE(baseFont);
    EXPECT_EQ(baseFont.face(), "Times New Roman");
    EXPECT_EQ(baseFont.size(), 3);
    EXPECT_TRUE(baseFont.setSize(5));
    // 5 is accepted but 9 is refused, and the refused write leaves the size at 5.
    EXPECT_FALSE(baseFont.setSize(9));
    EXPECT_EQ(baseFont.size(), 5);
    // The parser keeps the DIV inside BASEFONT rather than closing BASEFONT before it.
    EXPECT_EQ(baseFont.children().item(0).tagName(), "DIV") << "BASEFONT holds the book's blocks";

    // Body colours written without # are read as lower-case hex with #.
    EXPECT_EQ(doc.bgColor(), "#ffffff");
    EXPECT_EQ(doc.fgColor(), "#000000");
    EXPECT_TRUE(doc.setBgColor("FFB848"));
    EXPECT_EQ(doc.bgColor(), "#ffb848");
    EXPECT_TRUE(doc.setFgColor("navy"));
    // A colour name is read back as hex.
    EXPECT_EQ(doc.fgColor(), "#000080");
}

} // namespace
