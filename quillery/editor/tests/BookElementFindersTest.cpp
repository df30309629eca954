#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/ElementAtSelectionEnd.h"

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
