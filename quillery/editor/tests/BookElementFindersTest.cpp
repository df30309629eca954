#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/ElementAtSelectionEnd.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/SelectionSpan.h"

#include "EditorBookView.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"
#include <QString>
#include "platform/web/CaretUnits.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"

namespace {

struct Probe
{
    const char *name;
    TextRange range;
    QString which;
    bool exact;
    bool preferParagraph;
    int expected;
};

} // namespace

class BookElementFinders : public EditorBookView
{
protected:
    int Find(const QString &which, bool exact, TextRange range, int index = 0, bool preferParagraph = false)
    {
        return GetBookElementAtSelection(Context(), which, exact, false, range, index, preferParagraph);
    }
    // The neighbourhoods that moving an element, dropping a picture and the
    // Enter key meet, each once, in a book of their own.
    void LoadNeighbours()
    {
        Doc().loadHtml(QStringLiteral(
            "<HTML><BODY>\r\n"
            "<DIV align=justify>The first paragraph.</DIV>\r\n"
            "<SPAN id=title><DIV align=center><FONT color=#001950><B>Winter</B></FONT></DIV></SPAN>\r\n"
            "<DIV align=justify>After the title, with <B>bold</B> words.</DIV>\r\n"
            "<DIV align=center>A line of its own</DIV>\r\n"
            "<DIV align=justify>After the line.</DIV>\r\n"
            "<BR>\r\n"
            "<DIV align=center>A line after an empty line</DIV>\r\n"
            "<DIV align=justify>After the second line.</DIV>\r\n"
            "<SPAN id=cite><FONT color=#008000><DIV align=justify>Cite one.</DIV><DIV align=justify>Cite two.</DIV>"
            "<SPAN id=txtaut><DIV align=justify>The author</DIV></SPAN></FONT></SPAN>\r\n"
            "<DIV align=center><IMG src=lamp.gif style=\"WIDTH: 40px; HEIGHT: 30px\"></DIV>\r\n"
            "<DIV align=justify>After the picture.</DIV>\r\n"
            "</BODY></HTML>"));
        Settle();
        Doc().body().setScrollTop(0);
        Settle();
    }
};

TEST_F(BookElementFinders, ProbeTable)
{
    const int snow = IndexOf("<DIV align=justify>", "The snow");
    const int look = IndexOf("<DIV align=justify>", "Look, the river");
    const int longEpigraph = IndexOf("<SPAN id=epigraph>", "First line");
    const int firstLine = IndexOf("<DIV align=justify>", "First line");
    const int second = IndexOf("<DIV align=justify>", "Second");
    const int third = IndexOf("<DIV align=justify>", "Third paragraph");
    const int textAuthor = IndexOf("<SPAN id=txtaut>", "Proverb");
    const int noteTwo = IndexOf("<DIV align=justify>", "2. The");
    const int centred = IndexOf("<DIV align=center>", "A centred line");
    const Probe probes[] = {
        // a caret at a paragraph's start counts that paragraph; a selection ending there the one before
        {"caret at start, last", CaretIn("Look, the river"), "last", false, false, look},
        {"selection ending at a start", Between("The snow", 0, "Look, the river", -6), "last", false, false, snow},
        {"inline parents climbed", CaretIn("melted", 2), "first", false, false, snow},
        {"centred line", CaretIn("A centred line", 3), "first", true, false, centred},
        // exact mode in special spans
        {"epigraph first line", CaretIn("First line", 2), "first", true, false, longEpigraph},
        {"epigraph first line, paragraph preferred", CaretIn("First line", 2), "first", true, true, firstLine},
        {"epigraph third paragraph", CaretIn("Third paragraph", 2), "first", true, false, third},
        {"epigraph second paragraph", CaretIn("Second", 2), "first", true, false, second},
        {"bold in a later epigraph paragraph", CaretIn("bold", 1), "first", true, false, longEpigraph},
        {"bold in a later note paragraph", CaretIn("bold note", 1), "first", true, false, noteTwo},
        {"text author in the epigraph", CaretIn("Proverb", 2), "first", true, false, textAuthor},
        {"not exact: the top-level span", CaretIn("Third paragraph", 2), "first", false, false, longEpigraph},
        {"not exact: text author's span", CaretIn("Proverb", 2), "first", false, false,
         IndexOf("<SPAN id=epigraph>", "Water finds")},
    };
    for (const Probe &p : probes) {
        p.range.duplicate().scrollIntoView(); // the hit test sees only the view
        EXPECT_EQ(Find(p.which, p.exact, p.range, 0, p.preferParagraph), p.expected) << p.name;
    }
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

TEST_F(BookElementFinders, IndexesAndTheRangeHandedBack)
{
    const int bold = IndexOf("<B>", "bold");
    const int second = IndexOf("<DIV align=justify>", "Second");
    const int epigraph = IndexOf("<SPAN id=epigraph>", "First line");
    EXPECT_EQ(Find("first", true, TextRange(), bold), bold);
    EXPECT_EQ(Find("first", true, TextRange(), second), second);
    EXPECT_EQ(Find("first", false, TextRange(), bold), epigraph);
    EXPECT_EQ(Find("first", true, TextRange(), Doc().all().length() + 5), -1);

    // A null range is made from the selection and handed back; a given one is left alone.
    Select(Over("Third paragraph"));
    TextRange none;
    EXPECT_EQ(GetBookElementAtSelection(Context(), "first", true, false, none), IndexOf("<DIV align=justify>", "Third"));
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(none.text(), "Third paragraph");
    TextRange given = CaretIn("Look, the river", 3);
    const TextRange kept = given.duplicate();
    EXPECT_EQ(GetBookElementAtSelection(Context(), "first", false, true, given), IndexOf("<DIV align=justify>", "Look"));
    EXPECT_TRUE(given.isEqual(kept));
    // with selectElement the element's text is selected
    EXPECT_EQ(Sel().createRange().text(), Element("<DIV align=justify>", "Look").innerText());
}

TEST_F(BookElementFinders, BodyLineBreaksByProbeAndByNeighbours)
{
    const HtmlElement br = BodyBr(1);
    ASSERT_TRUE(br);
    const QPoint onBr = ClientPointOf(br, br.offsetHeight() / 2);
    const HtmlElement at = ElementFromPoint(Context(), onBr.x(), onBr.y());
    ASSERT_EQ(at.tagName(), "BODY"); // the hit test sees no line break
    // "first" probes down to the next element and searches back; "last" probes up and searches forward
    EXPECT_EQ(GetBodyElementAtPosition(Context(), onBr.x(), onBr.y(), "first", false, true, false), br.sourceIndex());
    EXPECT_EQ(GetBodyElementAtPosition(Context(), onBr.x(), onBr.y(), "last", false, false, false), br.sourceIndex());
    // the finder falls back on it when its probe lands on the body
    TextRange caret = TextRange::create(Doc());
    ASSERT_TRUE(caret.moveToElementText(br));
    EXPECT_EQ(GetBookElementAtSelection(Context(), "first", true, false, caret), br.sourceIndex());
    // a point on a paragraph is no body point
    const QPoint onText = PointOn("A short book");
    EXPECT_EQ(GetBodyElementAtPosition(Context(), onText.x(), onText.y(), "first", false, true, true), -1);
    // with selectElement the line break is selected
    EXPECT_EQ(GetBodyElementAtPosition(Context(), onBr.x(), onBr.y(), "first", true, false, false), br.sourceIndex());
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

TEST_F(BookElementFinders, TableTwinAndLimits)
{
    const HtmlElement table = Element("<TABLE>");
    const int cell = IndexOf("<TD>", "c");
    TextRange inCell = TextRange::create(Doc());
    ASSERT_TRUE(inCell.moveToElementText(Element("<TD>", "c")));
    inCell.duplicate().scrollIntoView();
    TextRange none;
    EXPECT_EQ(GetTableElementAtSelection(Context(), "first", "TABLE", false, inCell), table.sourceIndex());
    EXPECT_EQ(GetTableElementAtSelection(Context(), "last", "TABLE", false, inCell), table.sourceIndex());
    EXPECT_EQ(GetTableElementAtSelection(Context(), "first", "TABLE", false, none, cell), table.sourceIndex());
    // a point on the table's border or cell spacing hits the table itself, and the twin climbs from it
    const QPoint border = ClientPointOf(table, 0) - QPoint(19, 0);
    const HtmlElement onBorder = ElementFromPoint(Context(), border.x(), border.y());
    ASSERT_TRUE(onBorder);
    EXPECT_EQ(onBorder.tagName(), "TABLE");
    EXPECT_EQ(GetTableElementAtSelection(Context(), "first", "TABLE", false, none, onBorder.sourceIndex()),
              table.sourceIndex());

    // The parser caps nesting at 512 levels, below the 1000 climbing steps: a deep climb still ends.
    Doc().loadHtml("<HTML><BODY><DIV>" + QString("<U>").repeated(600) + "deep</DIV></BODY></HTML>");
    const int deepest = Doc().all().length() - 1;
    EXPECT_EQ(GetBookElementAtSelection(Context(), "first", false, false, none, deepest), IndexOf("<DIV>"));
    EXPECT_EQ(GetTableElementAtSelection(Context(), "first", "TABLE", false, none, deepest), IndexOf("<DIV>"));
    EXPECT_EQ(GetBookElementAtSelection(Context(), "first", false, false, none, deepest + 1), -1);
}

TEST_F(BookElementFinders, EndsAtAnElementsEdges)
{
    const HtmlElement look = Element("<DIV align=justify>", "Look, the river");
    TextRange firstCharacter = CaretIn("Look, the river", -6);
    firstCharacter.moveEnd("character", 1);
    ASSERT_EQ(firstCharacter.text(), QString(QChar(0xA0)));
    TextRange afterIt = firstCharacter.duplicate();
    afterIt.collapse(false);
    const struct
    {
        const char *name;
        TextRange range;
    } cases[] = {
        {"one character at the element's start", firstCharacter},
        {"the whole element, ending at its end", ElementsRange(look, look)},
        {"a caret after its first character", afterIt},
    };
    for (const auto &c : cases) {
        Select(c.range);
        for (const QString which : {"first", "last"}) {
            QString kind;
            EXPECT_EQ(GetBookElementAtSelectionEnd(Context(), which, kind), look.sourceIndex())
                << c.name << " " << which.toStdString();
            EXPECT_EQ(Find(which, false, c.range), look.sourceIndex()) << c.name << " " << which.toStdString();
        }
    }
}

TEST_F(BookElementFinders, ALastPointInTheBodyIsTheSelectedPageBreakWhereverTheMouseIs)
{
    // Loose words after a page break: a range ending there ends in the body itself.
    Doc().body().insertAdjacentHTML("beforeEnd", "<HR>words");
    const ElementCollection rules = Doc().getElementsByTagName("HR");
    const HtmlElement rule = rules.item(rules.length() - 1);
    const NodePtr body = Doc().body().nodePtr();
    const int at = rule.node()->indexInParent();
    const struct
    {
        const char *name;
        int from, to;
        int expected;
    } cases[] = {
        {"the page break", at, at + 1, rule.sourceIndex()},
        {"the page break and the words", at, at + 2, rule.sourceIndex()},
        {"the words only", at + 1, at + 2, -1},
    };
    for (const auto &c : cases) {
        const TextRange range = TextRange::fromPoints(Doc(), {body, c.from}, {body, c.to});
        ASSERT_EQ(ElementAtRangeEnd(range, "last").tagName(), "BODY") << c.name;
        EXPECT_EQ(Find("last", false, range), c.expected) << c.name;
        Select(range);
        EXPECT_EQ(Find("last", false, TextRange()), c.expected) << c.name << ", the selection";
    }
}

TEST_F(BookElementFinders, ElementAtEitherEndOfTheSelection)
{
    const HtmlElement pictureLine = Element("<DIV align=center><IMG");
    auto atLineEnd = [&](const HtmlElement &line) {
        TextRange range = TextRange::create(Doc());
        range.moveToElementText(line);
        range.collapse(false);
        return range;
    };
    const struct
    {
        const char *name;
        TextRange range;
        int expected;
        QString kind;
    } cases[] = {
        {"bold text of a paragraph", CaretIn("melted", 2), IndexOf("<DIV align=justify>", "The snow"), ""},
        {"the one centred line of a title", CaretIn("The thaw", 2), IndexOf("<SPAN id=subtitle>"), ""},
        {"a centred line of its own", CaretIn("A centred line", 2), IndexOf("<DIV align=center>", "A centred line"),
         "centred"},
        // Enter there opens a paragraph after the picture's line, not inside it.
        {"after a picture in its line", atLineEnd(pictureLine), pictureLine.sourceIndex(), ""},
        {"over a picture in its line", ElementsRange(pictureLine, pictureLine), pictureLine.sourceIndex(), ""},
        // The book's author and title lines are headings in the body.
        {"the book author's line", CaretIn("Ivan Petrov", 2), IndexOf("<H2 id=BookAuthor"), ""},
        {"the book title's line", CaretIn("Spring Waters", 2), IndexOf("<H2 id=BookTitle"), ""},
    };
    for (const auto &c : cases) {
        Select(c.range);
        for (const QString which : {"first", "last"}) {
            QString kind;
            EXPECT_EQ(GetBookElementAtSelectionEnd(Context(), which, kind), c.expected) << c.name << " " << which.toStdString();
            EXPECT_EQ(kind, c.kind) << c.name << " " << which.toStdString();
        }
    }
}

// An empty line between blocks and a page break are elements of their own: a
// page break or section mark put there stays beside them and leaves the
// paragraph above where it was. A stanza break belongs to its verse, a line
// break in a line of text to its paragraph.
TEST_F(BookElementFinders, EmptyLinesAndPageBreaksAtTheSelection)
{
    Doc().loadHtml(QStringLiteral(
        "<HTML><BODY><DIV align=justify>One para.</DIV>\r\n<BR>\r\n<DIV align=justify>Two para.</DIV>\r\n<HR>\r\n"
        "<DIV align=justify>Three para.</DIV>\r\n"
        "<DIV class=page><P>Page one.</P><BR><P>Page two.</P></DIV>\r\n"
        "<SPAN id=verse><I><FONT color=#3D00B9><DIV align=justify>The river runs,</DIV><BR>"
        "<DIV align=justify>Spring.</DIV></FONT></I></SPAN>\r\n"
        "<DIV align=justify>Broken<BR>lines.</DIV></BODY></HTML>"));
    Settle();
    const ElementCollection breaks = Doc().getElementsByTagName("BR");
    const HtmlElement emptyLine = breaks.item(0), pageEmptyLine = breaks.item(1), stanzaBreak = breaks.item(2),
                      lineBreak = breaks.item(3);
    const HtmlElement rule = Doc().getElementsByTagName("HR").item(0);
    const int one = IndexOf("<DIV align=justify>", "One"), two = IndexOf("<DIV align=justify>", "Two");
    // Carets before and just past a line break; from there the rest of a selection.
    const auto before = [&](const HtmlElement &e) {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.moveToElementText(e));
        range.collapse(true);
        return range;
    };
    const auto past = [&](const HtmlElement &e) {
        TextRange range = before(e);
        range.move("character", 1);
        return range;
    };
    const auto reaching = [](TextRange range, const TextRange &end) {
        range.setEndPoint("EndToEnd", end);
        return range;
    };
    const struct
    {
        const char *name;
        TextRange range;
        int first, last;
    } cases[] = {
        {"a caret on the body's empty line", before(emptyLine), emptyLine.sourceIndex(), emptyLine.sourceIndex()},
        // That caret stands at the start of the next line.
        {"a caret just past it", past(emptyLine), two, two},
        {"a selection from the empty line into the next paragraph", reaching(before(emptyLine), CaretIn("Two", 2)),
         emptyLine.sourceIndex(), two},
        {"a selection from the paragraph above over the empty line", reaching(CaretIn("One"), past(emptyLine)), one,
         emptyLine.sourceIndex()},
        {"a selection from just past the empty line", reaching(past(emptyLine), CaretIn("Two", 2)), two, two},
        {"a caret on the page break", CaretIn("Three", -1), rule.sourceIndex(), rule.sourceIndex()},
        {"a caret on an empty line between a page's paragraphs", before(pageEmptyLine), pageEmptyLine.sourceIndex(),
         pageEmptyLine.sourceIndex()},
        {"a caret on a verse's stanza break", before(stanzaBreak), IndexOf("<SPAN id=verse>"),
         IndexOf("<SPAN id=verse>")},
        {"a selection ending past a line break in a paragraph", reaching(CaretIn("Broken"), past(lineBreak)),
         IndexOf("<DIV align=justify>", "Broken"), IndexOf("<DIV align=justify>", "Broken")},
    };
    for (const auto &c : cases) {
        Select(c.range);
        QString firstKind, lastKind;
        EXPECT_EQ(GetBookElementAtSelectionEnd(Context(), "first", firstKind), c.first) << c.name;
        EXPECT_EQ(GetBookElementAtSelectionEnd(Context(), "last", lastKind), c.last) << c.name;
    }
}

// A web page opened as it is: paragraphs in P, inside a layout DIV, in a cite.
TEST_F(BookElementFinders, ParagraphsOfAPageOpenedAsItIs)
{
    Doc().loadHtml(QStringLiteral("<HTML><BODY><DIV class=page><P>A plain <B>bold</B> paragraph.</P>"
                                  "<P><IMG src=lamp.gif style=\"WIDTH: 40px; HEIGHT: 30px\"></P>"
                                  "<SPAN id=cite><P>Cite one.</P><P>Cite two.</P></SPAN></DIV></BODY></HTML>"));
    Settle();
    const int plain = IndexOf("<P>", "A plain");
    const HtmlElement pictureLine = Element("<P><IMG");
    const struct
    {
        const char *name;
        TextRange range;
        int expected;
    } cases[] = {
        {"bold text of a paragraph", CaretIn("bold", 2), plain},
        {"a paragraph from end to end", Over("A plain bold paragraph."), plain},
        {"over a picture in its paragraph", ElementsRange(pictureLine, pictureLine), pictureLine.sourceIndex()},
    };
    for (const auto &c : cases) {
        Select(c.range);
        for (const QString which : {"first", "last"}) {
            QString kind;
            EXPECT_EQ(GetBookElementAtSelectionEnd(Context(), which, kind), c.expected) << c.name << " " << which.toStdString();
            EXPECT_EQ(kind, "") << c.name;
        }
    }
    // A cite made of P paragraphs is found from its second one.
    EXPECT_EQ(GetBookElementKind(Context(), IndexOf("<P>", "Cite two"), 40), IndexOf("<SPAN id=cite>"));
}

// The element before and after a whole element, as moving it up and down and
// taking the last element out of a selection find them.
TEST_F(BookElementFinders, ElementsBeforeAndAfterAnElement)
{
    LoadNeighbours();
    const int first = IndexOf("<DIV align=justify>", "The first");
    const int title = IndexOf("<SPAN id=title>");
    const int afterTitle = IndexOf("<DIV align=justify>", "After the title");
    const int line = IndexOf("<DIV align=center>", "A line of its own");
    const int afterLine = IndexOf("<DIV align=justify>", "After the line");
    const int secondLine = IndexOf("<DIV align=center>", "A line after");
    const int afterSecondLine = IndexOf("<DIV align=justify>", "After the second line");
    const int cite = IndexOf("<SPAN id=cite>");
    const HtmlElement pictureLine = Element("<DIV align=center><IMG");
    const int afterPicture = IndexOf("<DIV align=justify>", "After the picture");
    const struct
    {
        const char *name;
        int found;
        int expected;
    } cases[] = {
        {"before the paragraph after a one-line title: the title", GetPreviousElementIndex(Context(), afterTitle),
         title},
        {"before the body's first element: none", GetPreviousElementIndex(Context(), first), -1},
        {"before a paragraph after a centred line: the line", GetPreviousElementIndex(Context(), afterLine), line},
        // One step up passes the centred line alone, not the empty line before it too.
        {"before a centred line after an empty line", GetPreviousElementIndex(Context(), afterSecondLine), secondLine},
        {"before the picture's line after a cite: the whole cite",
         GetPreviousElementIndex(Context(), pictureLine.sourceIndex()), cite},
        {"before the paragraph after a picture: the picture's line", GetPreviousElementIndex(Context(), afterPicture),
         pictureLine.sourceIndex()},
        {"after a title: the paragraph", GetNextElementIndex(Context(), title, false), afterTitle},
        {"after a picture's line: the next element", GetNextElementIndex(Context(), pictureLine.sourceIndex(), false),
         afterPicture},
        // No caller tells "none" from "past the end": both beep.
        {"after the last element: none", GetNextElementIndex(Context(), afterPicture, false), -1},
        {"the last element of a selection that ends on a picture's line",
         Find("last", false, ElementsRange(Element("<DIV align=justify>", "After the second line"), pictureLine)),
         pictureLine.sourceIndex()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.found, c.expected) << c.name;
}

// The top-level element under a point, where a dropped picture goes beside.
TEST_F(BookElementFinders, ElementAtADropPoint)
{
    LoadNeighbours();
    const HtmlElement br = BodyBr(0);
    const HtmlElement picture = Element("<IMG");
    const HtmlElement last = Element("<DIV align=justify>", "After the picture");
    const struct
    {
        const char *name;
        QPoint point;
        int expected;
    } cases[] = {
        {"bold words of a paragraph", PointOn("bold"), IndexOf("<DIV align=justify>", "After the title")},
        {"a title's centred line: the title", PointOn("Winter"), IndexOf("<SPAN id=title>")},
        {"a centred line of its own", PointOn("A line of its own"), IndexOf("<DIV align=center>", "A line of its own")},
        {"an empty line: its line break", ClientPointOf(br, br.offsetHeight() / 2), br.sourceIndex()},
        // A picture dropped there goes beside that picture's line, never into it.
        {"a picture: its line", ClientPointOf(picture, picture.offsetHeight() / 2), IndexOf("<DIV align=center><IMG")},
        // Nor into a cite, which holds no picture in the book's markup.
        {"a cite's paragraph: the cite", PointOn("Cite two"), IndexOf("<SPAN id=cite>")},
        {"the body below the last line: none", ClientPointOf(last, last.offsetHeight() + 20), 0},
    };
    for (const auto &c : cases) {
        QString alignment;
        EXPECT_EQ(GetAlignmentAtSelection(Context(), c.point.x(), c.point.y(), alignment), c.expected) << c.name;
    }
}

// Whether a paragraph belongs to a special span, as the Enter key asks it.
TEST_F(BookElementFinders, SpecialSpanOfAParagraph)
{
    LoadNeighbours();
    const int cite = IndexOf("<SPAN id=cite>");
    const struct
    {
        const char *name;
        int paragraph;
        int expected;
    } cases[] = {
        {"a paragraph just after a title", IndexOf("<DIV align=justify>", "After the title"), -1},
        {"the second paragraph of a cite", IndexOf("<DIV align=justify>", "Cite two"), cite},
        {"past a text author", IndexOf("<DIV align=justify>", "The author"), cite},
        {"a paragraph outside any span", IndexOf("<DIV align=justify>", "After the line"), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetBookElementKind(Context(), c.paragraph, 40), c.expected) << c.name;
}

// The selection widened to whole elements (the HTML fragment editor, marking
// a note block), and the special span that stands for its first line.
TEST_F(BookElementFinders, SelectionWidenedToWholeElements)
{
    const HtmlElement snow = Element("<DIV align=justify>", "The snow");
    const HtmlElement look = Element("<DIV align=justify>", "Look, the river");
    const HtmlElement epigraph = Element("<SPAN id=epigraph>", "First line");
    const HtmlElement second = Element("<DIV align=justify>", "Second");
    Reveal(epigraph);
    // A selection from a span's first line: that end is the span, the other the paragraph it ends in.
    const TextRange fromFirstLine = Between("First line", 2, "Second", 3);
    EXPECT_EQ(Find("first", true, fromFirstLine), epigraph.sourceIndex());
    EXPECT_EQ(Find("last", true, fromFirstLine), second.sourceIndex());
    // A title's one centred line is the title.
    const HtmlElement title = Element("<SPAN id=title>", "Chapter One");
    TextRange inTitle = TextRange::create(Doc());
    ASSERT_TRUE(inTitle.moveToElementText(title));
    inTitle.collapse(true);
    inTitle.move("character", 2);
    EXPECT_EQ(Find("first", true, inTitle), title.sourceIndex());

    const struct
    {
        const char *name;
        TextRange range;
        HtmlElement first, last;
        QString html;
    } cases[] = {
        {"a caret in one paragraph", CaretIn("melted", 2), snow, snow, snow.outerHTML()},
        {"from the middle of a paragraph to the middle of the next", Between("snow", 0, "the river", 0), snow, look,
         snow.outerHTML() + look.outerHTML()},
        // The elements are replaced whole afterwards: a span is never cut.
        {"from a span's first line into its second paragraph", fromFirstLine, epigraph, epigraph, epigraph.outerHTML()},
    };
    for (const auto &c : cases) {
        Select(c.range);
        Reveal(c.first);
        int first = -7, last = -7;
        const QString html = GetSelectedHtml(Context(), first, last);
        EXPECT_EQ(first, c.first.sourceIndex()) << c.name;
        EXPECT_EQ(last, c.last.sourceIndex()) << c.name;
        EXPECT_EQ(QString(html).remove("\r\n"), QString(c.html).remove("\r\n")) << c.name;
        EXPECT_TRUE(Sel().createRange().isEqual(ElementsRange(c.first, c.last))) << c.name;
    }
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}
