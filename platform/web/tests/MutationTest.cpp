// Structure changes through HTML strings, and what they do to sourceIndex,
// handles and live collections.

#include "platform/web/DomEdit.h"
#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// 0 HTML, 1 HEAD, 2 BODY, 3 a, 4 target, 5 TABLE, 6 TBODY, 7 TR, 8 cell, 9 sentinel
const char *Body = "<DIV id=a>A</DIV><DIV id=target>T</DIV><TABLE><TR><TD id=cell>c</TD></TR></TABLE>"
                   "<DIV id=sentinel>S</DIV>";
// The table from Body as the body serialises it after parsing: TBODY is added and a CRLF precedes
// each block tag.
const char16_t *TableHtml = u"\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD id=cell>c</TD></TR></TBODY></TABLE>";
// The fragment used by the insertAdjacentHTML cases. It serialises unchanged, with a CRLF before
// the second DIV.
const char16_t *TwoBlocks = u"<DIV>x</DIV>\r\n<DIV>y</DIV>";

// One table row: the id of the element to change, the change (returning the call's result), the
// body innerHTML expected afterwards, and where the sentinel must then sit in document order.
struct MutationCase
{
    const char *label;
    const char *element;
    std::function<bool(HtmlElement)> change;
    QString expectedBody;
    // The sentinel starts at 9. Inserting two DIVs moves it to 11, and deleting target moves it to
    // 8.
    int sentinelIndex;
};

TEST(Mutation, IndexTable)
{
    const QString table = QString::fromUtf16(TableHtml);
    const QString two = QString::fromUtf16(TwoBlocks);
    const QString sentinel = QStringLiteral("\r\n<DIV id=sentinel>S</DIV>");
    const QString a = QStringLiteral("<DIV id=a>A</DIV>");
    const QString target = QStringLiteral("\r\n<DIV id=target>T</DIV>");
    // Position names are matched case-blind (AFTERBEGIN and beforeend are accepted). In the
    // innerText case the CRLF becomes a BR element, so the sentinel moves from 9 to 10.
    const std::vector<MutationCase> cases = {
        {"beforeBegin", "target", [&](HtmlElement e) { return e.insertAdjacentHTML("beforeBegin", two); },
         a + "\r\n" + two + target + table + sentinel, 11},
        {"afterBegin", "target", [&](HtmlElement e) { return e.insertAdjacentHTML("AFTERBEGIN", two); },
         a + "\r\n<DIV id=target>\r\n" + two + "T</DIV>" + table + sentinel, 11},
        {"beforeEnd", "target", [&](HtmlElement e) { return e.insertAdjacentHTML("beforeend", two); },
         a + "\r\n<DIV id=target>T\r\n" + two + "</DIV>" + table + sentinel, 11},
        {"afterEnd", "target", [&](HtmlElement e) { return e.insertAdjacentHTML("afterEnd", two); },
         a + target + "\r\n" + two + table + sentinel, 11},
        {"outerHTML empty deletes", "target", [](HtmlElement e) { return e.setOuterHTML(""); }, a + table + sentinel,
         8},
        {"outerHTML two elements", "target", [](HtmlElement e) { return e.setOuterHTML("<P>x</P>\r\n<P>y</P>"); },
         a + "\r\n<P>x</P>\r\n<P>y</P>" + table + sentinel, 10},
        {"TD innerHTML", "cell", [](HtmlElement e) { return e.setInnerHTML("<B>x</B><I>y</I>"); },
         a + target + "\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD id=cell><B>x</B><I>y</I></TD></TR></TBODY></TABLE>"
             + sentinel,
         11},
        {"TABLE outerHTML", "cell",
         [](HtmlElement e) {
             // TR, then TBODY, then TABLE above the cell. The new table also gains a TBODY, so the
             // element count and the sentinel's 9 stay the same.
             return e.parentElement().parentElement().parentElement().setOuterHTML(
                 "<table><tr><td>n</td></tr></table>");
         },
         a + target + "\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>n</TD></TR></TBODY></TABLE>" + sentinel, 9},
        {"row after a row", "cell",
         [](HtmlElement e) { return e.parentElement().insertAdjacentHTML("afterEnd", "<TR><TD>n</TD></TR>"); },
         a + target
             + "\r\n<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD id=cell>c</TD></TR>\r\n<TR>\r\n<TD>n</TD></TR></TBODY></TABLE>"
             + sentinel,
         11},
        {"innerText with line breaks", "target", [](HtmlElement e) { return e.setInnerText("l1\r\nl2"); },
         a + "\r\n<DIV id=target>l1<BR>l2</DIV>" + table + sentinel, 10},
        {"outerText", "target", [](HtmlElement e) { return e.setOuterText("plain <text>"); },
         a + "plain &lt;text&gt;" + table + sentinel, 8},
    };
    // Each case starts from a fresh document, so changes never add up across cases.
    for (const auto &c : cases) {
        HtmlDocument doc;
        doc.loadHtml(QString::fromLatin1("<html><body>") + Body + "</body></html>");
        HtmlElement sentinelElement = doc.getElementById("sentinel");
        // Every sentinelIndex in the table assumes this starting position.
        ASSERT_EQ(sentinelElement.sourceIndex(), 9);
        EXPECT_TRUE(c.change(doc.getElementById(c.element))) << c.label;
        EXPECT_EQ(doc.body().innerHTML(), c.expectedBody) << c.label;
        // The handle taken before the change must report the element's new position, and all() at
        // that position must give back the same element.
        EXPECT_EQ(sentinelElement.sourceIndex(), c.sentinelIndex) << c.label;
        EXPECT_EQ(doc.all().item(c.sentinelIndex), sentinelElement) << c.label;
    }
}

TEST(Mutation, BodyInnerHtmlEmptiedDetachesEverything)
{
    HtmlDocument doc;
    doc.loadHtml(QString::fromLatin1("<body>") + Body + "</body>");
    HtmlElement sentinel = doc.getElementById("sentinel");
    // Emptying BODY's inner HTML removes every element below it.
    ASSERT_TRUE(doc.body().setInnerHTML(""));
    EXPECT_EQ(doc.body().innerHTML(), "");
    // A removed element is detached: not connected, and its sourceIndex is -1.
    EXPECT_FALSE(sentinel.isConnected());
    EXPECT_EQ(sentinel.sourceIndex(), -1);
    EXPECT_EQ(sentinel.outerHTML(), "<DIV id=sentinel>S</DIV>") << "a detached handle stays usable";
    // Only HTML, HEAD and BODY remain.
    EXPECT_EQ(doc.all().length(), 3);
}

TEST(Mutation, RemovedElementLeavesLiveCollections)
{
    HtmlDocument doc;
    doc.loadHtml("<body><SPAN id=title>1</SPAN><A name=title></A><A href=\"#a\">x</A><A href=\"#b\">y</A></body>");
    ElementCollection titles = doc.getElementsByName("title");
    HtmlElement first = titles.item(0);
    ASSERT_EQ(titles.length(), 2);
    // An empty outerHTML removes the element. It loses its parent and leaves the live collection,
    // whose only member is then the A.
    ASSERT_TRUE(first.setOuterHTML(""));
    EXPECT_FALSE(first.isConnected());
    EXPECT_TRUE(first.parentElement().isNull());
    EXPECT_EQ(titles.length(), 1);
    EXPECT_EQ(titles.item(0).tagName(), "A");

    // Unwrapping links one by one: the live collection loses a member each time.
    ElementCollection links = doc.links();
    int unwrapped = 0;
    // Each pass replaces a link with its content, which removes one A with an href. The cap of 10
    // ends the loop if the collection ever stops shrinking, and exactly two passes are expected.
    while (links.length() > 0 && unwrapped < 10) {
        HtmlElement link = links.item(0);
        ASSERT_TRUE(link.setOuterHTML(link.innerHTML()));
        ++unwrapped;
    }
    EXPECT_EQ(unwrapped, 2);
    // The A name=title has no href, so it is not a link and stays.
    EXPECT_EQ(doc.body().innerHTML(), "<A name=title></A>xy");
}

// Versions count per document: a collection whose root moves into a new
// document, made where a destroyed one stood and at the version the collection
// was read at, must read its members anew (one of them is freed by then).
TEST(Mutation, CollectionRootMovedIntoANewDocumentAtTheSameAddress)
{
    // optional lets the document be destroyed and built again in the same storage, so the new one
    // can sit where the old one stood.
    std::optional<HtmlDocument> doc; // re-made in the same storage
    doc.emplace();
    doc->loadHtml("<body><DIV id=box><B>1</B><B>2</B></DIV></body>");
    HtmlElement box = doc->getElementById("box");
    const ElementCollection bolds = box.all();
    ASSERT_EQ(bolds.length(), 2);
    const quint64 readAt = doc->contentVersion();
    // box is now detached, so removing its second B next changes no document's version, while
    // bolds was last read with two members.
    ASSERT_TRUE(box.setOuterHTML(""));
    ASSERT_TRUE(box.children().item(1).setOuterHTML("")); // detached: no document is told
    doc.reset();
    doc.emplace();
    // Box goes into the fresh body. The new document has the old address and the same version as
    // when bolds was read, so bolds must not take that as a sign its members are current.
    ASSERT_TRUE(DomEdit::replaceChildren(*doc->body().node(), 0, 0, {box.nodePtr()}));
    ASSERT_EQ(doc->contentVersion(), readAt) << "the case needs the version the collection was read at";
    // Only the first B is left after the second was removed.
    EXPECT_EQ(bolds.length(), 1);
    EXPECT_EQ(bolds.item(0).innerText(), "1");
}

TEST(Mutation, RenameOfIdIsSeenByLookups)
{
    HtmlDocument doc;
    doc.loadHtml("<body><div id=one>a</div></body>");
    HtmlElement e = doc.getElementById("one");
    // Attribute names are case-blind, so setting ID renames the id, and look-ups by the old id
    // fail at once.
    ASSERT_TRUE(e.setAttribute("ID", "two"));
    EXPECT_TRUE(doc.getElementById("one").isNull());
    EXPECT_EQ(doc.getElementById("two"), e);
    EXPECT_TRUE(e.removeAttribute("id"));
    // The second removal reports false because the attribute is already gone.
    EXPECT_FALSE(e.removeAttribute("id"));
    EXPECT_EQ(e.outerHTML(), "<DIV>a</DIV>");
}

TEST(Mutation, RefusedChangesReportFalse)
{
    HtmlDocument doc;
    doc.loadHtml("<body><div id=d>a<img id=i src=\"p.png\"></div></body>");
    HtmlElement img = doc.getElementById("i");
    // IMG holds no content, so filling it or inserting inside it is refused. An unknown position
    // name is refused as well.
    EXPECT_FALSE(img.setInnerHTML("<b>x</b>"));
    EXPECT_FALSE(img.insertAdjacentHTML("beforeEnd", "x"));
    EXPECT_FALSE(img.insertAdjacentHTML("sideways", "x"));
    // The root HTML element cannot be replaced.
    EXPECT_FALSE(doc.documentElement().setOuterHTML(""));
    // A default-constructed handle refers to no element: changes fail, and reads give an empty
    // string or -1.
    HtmlElement none;
    EXPECT_FALSE(none.setOuterHTML("x"));
    EXPECT_EQ(none.innerHTML(), "");
    EXPECT_EQ(none.sourceIndex(), -1);
    HtmlElement detached = doc.getElementById("d");
    ASSERT_TRUE(detached.setOuterHTML(""));
    EXPECT_FALSE(detached.setOuterHTML("<p>x</p>")) << "no parent to replace it in";
    EXPECT_TRUE(detached.setInnerHTML("<b>y</b>")) << "a detached element can still be filled";
    EXPECT_EQ(detached.outerHTML(), "<DIV id=d><B>y</B></DIV>");
}

TEST(Mutation, FragmentKeepsBlocksInsideInlineContext)
{
    HtmlDocument doc;
    doc.loadHtml("<body><SPAN id=epigraph></SPAN></body>");
    HtmlElement span = doc.getElementById("epigraph");
    ASSERT_TRUE(span.setInnerHTML("<I><FONT color=#0000CD><DIV align=justify>p1</DIV><DIV>p2</DIV></FONT></I>"));
    EXPECT_EQ(
        span.outerHTML(),
        "<SPAN id=epigraph><I><FONT color=#0000CD>\r\n<DIV align=justify>p1</DIV>\r\n<DIV>p2</DIV></FONT></I></SPAN>");
}

// Keeps only the kind of each mutation, in the order it is delivered.
class Recorder : public MutationListener
{
public:
    std::vector<MutationRecord::Kind> kinds;
    void mutated(const MutationRecord &r) override { kinds.push_back(r.kind); }
};

TEST(Mutation, EveryChangeReachesTheListenersAndContentChanged)
{
    HtmlDocument doc;
    doc.loadHtml("<body><div id=d>a</div><textarea id=t>x</textarea></body>");
    Recorder recorder;
    doc.addMutationListener(&recorder);
    int changed = 0;
    QObject::connect(&doc, &HtmlDocument::contentChanged, [&] { ++changed; });
    HtmlElement d = doc.getElementById("d");
    d.setAttribute("align", "center");
    d.setInnerHTML("b");
    doc.getElementById("t").setValue("y");
    d.style().setColor("red");
    // One record per change: an attribute set, innerHTML as a child-list change, a textarea value
    // as character data, and a style write as an attribute change.
    EXPECT_EQ(
        recorder.kinds,
        (std::vector<MutationRecord::Kind> {MutationRecord::Kind::Attribute, MutationRecord::Kind::ChildList,
                                            MutationRecord::Kind::CharacterData, MutationRecord::Kind::Attribute}));
    EXPECT_EQ(changed, 0) << "only a design-mode document reports content changes";
    // Once design mode is on, one change emits contentChanged once.
    doc.setDesignMode("on");
    d.setInnerHTML("c");
    EXPECT_EQ(changed, 1);
    doc.removeMutationListener(&recorder);
    d.setInnerHTML("d");
    // Four records from before plus the change to "c" make five. The change after removal adds
    // none.
    EXPECT_EQ(recorder.kinds.size(), 5u);
}

} // namespace

namespace {

// Walks the tree depth-first in pre-order, keeping only elements. Children are pushed in reverse
// so the first child is popped first, which gives document order. Text nodes are skipped, and the
// root counts if it is an element.
std::vector<Node *> walkElements(Node &root)
{
    std::vector<Node *> out;
    std::vector<Node *> stack {&root};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        if (n->isElement())
            out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

// The order follows changes by splicing and renumbers lazily; a seeded run of
// mixed changes and queries must always agree with a fresh walk of the tree.
TEST(Mutation, SourceIndexStaysExactThroughRandomChanges)
{
    HtmlDocument doc;
    QString html = "<body>";
    // Each block holds five elements (DIV, B, I, SPAN, DIV), so the body starts with 300 of them.
    for (int i = 0; i < 60; ++i)
        html += QString("<DIV id=d%1>p<B>b<I>i</I></B><SPAN><DIV>n</DIV></SPAN></DIV>").arg(i);
    doc.loadHtml(html);
    // The fragments cover deletion (the empty string), a single element, a void HR, plain text,
    // deep nesting, and two more elements carrying id d7.
    const QStringList fragments = {"",
                                   "<P>x</P>",
                                   "<B>y</B><HR>",
                                   "text",
                                   "<SPAN><DIV><I>z</I></DIV></SPAN><BR>",
                                   "<A id=d7 href=\"#x\">a</A><DIV id=d7></DIV>"};
    const QStringList places = {"beforeBegin", "afterBegin", "beforeEnd", "afterEnd"};
    // The fixed seed makes every run take the same steps, so a failing step number can be
    // reproduced.
    quint32 seed = 12345;
    // Returns a value in [0, bound), taken from the state's higher bits after a shift by 8. bound
    // must be positive.
    auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(bound));
    };
    for (int step = 0; step < 400; ++step) {
        std::vector<Node *> before = walkElements(doc.documentNode());
        // Indexes 0 to 2 are HTML, HEAD and BODY, so targets are drawn from index 3 onward.
        HtmlElement target(before[size_t(3 + next(int(before.size()) - 3))]); // below BODY
        switch (next(4)) {
        case 0:
            target.insertAdjacentHTML(places[next(4)], fragments[next(fragments.size())]);
            break;
        case 1:
            target.setOuterHTML(fragments[next(fragments.size())]);
            break;
        case 2:
            target.setInnerHTML(fragments[next(fragments.size())]);
            break;
        default:
            // Ids are drawn from d0 to d9, so duplicates and renames of existing ids are frequent.
            if (next(2))
                target.setAttribute("id", QString("d%1").arg(next(10)));
            else
                target.removeAttribute("id");
            break;
        }
        // A fresh walk after each change is the truth that everything below is checked against.
        std::vector<Node *> expected = walkElements(doc.documentNode());
        // Ask for a few indexes first, so that the renumbering is partial at times.
        for (int probe = 0; probe < 3; ++probe) {
            size_t i = size_t(next(int(expected.size())));
            ASSERT_EQ(HtmlElement(expected[i]).sourceIndex(), int(i)) << "step " << step;
        }
        ASSERT_EQ(doc.elementOrder(), expected) << "step " << step;
        size_t i = size_t(next(int(expected.size())));
        HtmlElement e(expected[i]);
        // all() counts the element's descendants, which is its subtree walk less the element
        // itself.
        ASSERT_EQ(e.all().length(), int(walkElements(*expected[i]).size()) - 1) << "step " << step;
        ASSERT_EQ(e.sourceIndex(), int(i)) << "step " << step;

        // Collections filter on a summary kept beside the order; compare with plain filtering.
        auto plain = [&](auto keep) {
            std::vector<Node *> out;
            for (Node *n : expected) {
                if (keep(*n))
                    out.push_back(n);
            }
            return out;
        };
        auto members = [](const ElementCollection &c) {
            std::vector<Node *> out;
            for (int k = 0; k < c.length(); ++k)
                out.push_back(c.item(k).node());
            return out;
        };
        // The tag name is asked for in lower case but must match the upper-case DIV tags.
        ASSERT_EQ(members(doc.getElementsByTagName("div")), plain([](const Node &n) { return n.tag() == u"DIV"; }));
        // The plain filter checks only id, because nothing in this document carries a name
        // attribute.
        ASSERT_EQ(members(doc.getElementsByName("d7")),
                  plain([](const Node &n) { return n.attributeValue(u"id") == u"d7"; }));
        ASSERT_EQ(members(doc.anchors()), plain([](const Node &n) { return n.tag() == u"A" && n.attribute(u"id"); }));
        // Look-ups right after a change scan, later ones use the maps: both must agree.
        for (int repeat = 0; repeat < 6; ++repeat) {
            auto withId = plain([](const Node &n) { return n.attributeValue(u"id") == u"d3"; });
            // Expects the first element with that id in document order, or null when none has it.
            ASSERT_EQ(doc.getElementById("d3").node(), withId.empty() ? nullptr : withId.front()) << "step " << step;
        }
    }
}

} // namespace
