/*
 * Tests selection analysis on the sample book. GetSelectedElementSpan sorts a range into a span
 * kind with its first and last element indices, also when the ends lie outside the visible part of
 * a long book. GetSelectionElements and GetSelectedHtml extend a selection to whole elements. The
 * remaining tests cover stepping to the next and previous elements, finding the epigraph a
 * selection belongs to, and passing the selection to an installed fragment editor. Element
 * positions are compared as source indices. Where a test ends by comparing the body with
 * `bodyBefore`, the queries must leave the document unchanged.
 */
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/SelectionSpan.h"

#include "EditorBookView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"

#include <QString>

namespace {

// One row gives the range to classify, the expected span kind, and the source indices of the
// expected first and last elements.
struct SpanCase
{
    const char *name;
    TextRange range;
    int kind;
    int first, last;
};

} // namespace

class SelectionSpan : public EditorBookView
{
protected:
    // `whole` with its start moved to the start of `text`.
    TextRange From(const QString &text, TextRange whole)
    {
        // Only the start moves, to the start of the caret in `text`. The end stays at the end of
        // `whole`, which gives the "inside to end" shapes.
        whole.setEndPoint("StartToStart", CaretIn(text));
        return whole;
    }
};

TEST_F(SelectionSpan, SpanKindTable)
{
    const int snow = IndexOf("<DIV align=justify>", "The snow");
    const int look = IndexOf("<DIV align=justify>", "Look, the river");
    const int epigraph = IndexOf("<SPAN id=epigraph>", "First line");
    // Covers element `first` from its start to the end of element `last`, for the whole-element
    // rows.
    auto whole = [&](int first, int last) {
        return ElementsRange(ElementAtIndex(Context(), first), ElementAtIndex(Context(), last));
    };
    const SpanCase cases[] = {
        {"caret inside", CaretIn("snow", 2), SpanInsideElement, snow, snow},
        {"caret at the start", CaretIn("The snow", -4), SpanElementStartToInside, snow, snow},
        {"one whole paragraph", whole(snow, snow), SpanWholeElement, snow, snow},
        {"two whole paragraphs", whole(snow, look), SpanWholeElements, snow, look},
        {"start to inside", Between("The snow", -4, "snow", 2), SpanElementStartToInside, snow, snow},
        {"inside to end", From("snow", whole(snow, snow)), SpanInsideToElementEnd, snow, snow},
        {"inside first to last end", From("snow", whole(snow, look)), SpanInsideFirstToLastEnd, snow, look},
        {"middle to middle", Between("snow", 0, "the river", 0), SpanInsideFirstToInsideLast, snow, look},
        {"first start to inside last", Between("The snow", -4, "the river", 0), SpanFirstStartToInsideLast, snow, look},
        // exact mode: from the epigraph's first line into its third paragraph is the one span
        {"epigraph first line to third paragraph", Between("First line", 2, "Third", 2), SpanInsideElement, epigraph,
         epigraph},
    };
    for (const SpanCase &c : cases) {
        // The -7 start value makes an output that is never written fail the comparisons.
        int first = -7, last = -7;
        bool sameTop = false;
        TextRange range = c.range;
        // The range's element is scrolled into view before each call. EndsOutsideTheView then
        // checks the cases where it is not visible.
        Reveal(range.parentElement());
        const int kind = GetSelectedElementSpan(Context(), first, last, range, true, sameTop);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
        // Among these rows, only the epigraph one, whose ends lie in different paragraphs inside
        // one SPAN, sets sameTop.
        EXPECT_EQ(sameTop, QString(c.name).startsWith("epigraph")) << c.name;
    }
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

// The ends are found wherever the view stands: above it, below it, or both.
TEST_F(SelectionSpan, EndsOutsideTheView)
{
    // The book has 300 paragraphs. Its scrollHeight is used as a scroll position that the view
    // clamps to its last page, so early paragraphs lie above the view.
    LoadLongBook(300);
    const int bottom = Doc().body().scrollHeight();
    auto index = [&](int n) { return LongBookParagraph(n).sourceIndex(); };
    const struct
    {
        const char *name;
        TextRange range;
        int scrollTop;
        int kind, first, last;
    } cases[] = {
        {"a word below the view", Over("250 of"), 0, SpanInsideElement, index(250), index(250)},
        {"a word above the view", Over("5 of the"), bottom, SpanInsideElement, index(5), index(5)},
        {"paragraphs down to below the view", ElementsRange(LongBookParagraph(1), LongBookParagraph(280)), 0,
         SpanWholeElements, index(1), index(280)},
        {"paragraphs from above to below the view", ElementsRange(LongBookParagraph(10), LongBookParagraph(290)),
         LongBookParagraph(150).offsetTop(), SpanWholeElements, index(10), index(290)},
    };
    for (const auto &c : cases) {
        // The last row scrolls to paragraph 150, so its first end, paragraph 10, is above the view
        // and its last end, paragraph 290, is below it.
        Doc().body().setScrollTop(c.scrollTop);
        Settle();
        int first = -7, last = -7;
        bool sameTop = false;
        TextRange range = c.range;
        EXPECT_EQ(GetSelectedElementSpan(Context(), first, last, range, true, sameTop), c.kind) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST_F(SelectionSpan, SelectionElementsStartWithTheFirstElementsStartTag)
{
    const HtmlElement snow = Element("<DIV align=justify>", "The snow");
    const HtmlElement look = Element("<DIV align=justify>", "Look, the river");
    Select(Between("snow", 0, "the river", 0));
    Reveal(snow);
    // Without extension the result is kind 0, and its HTML is exactly the selection's own
    // htmlText.
    SelectionElements partial = GetSelectionElements(Context(), false, false, false);
    EXPECT_EQ(partial.kind, 0);
    EXPECT_EQ(partial.html, Sel().createRange().htmlText());

    // Extended to both ends, the result is kind 2 with both indices. Its HTML starts with the
    // first paragraph's complete start tag, and the selection itself is widened to the two
    // elements.
    SelectionElements extended = GetSelectionElements(Context(), true, true, false);
    EXPECT_EQ(extended.kind, 2);
    EXPECT_EQ(extended.firstIndex, snow.sourceIndex());
    EXPECT_EQ(extended.lastIndex, look.sourceIndex());
    EXPECT_TRUE(extended.html.startsWith(snow.outerHTML().remove("\r\n"))) << extended.html.toStdString();
    EXPECT_TRUE(extended.html.contains("Look, the river"));
    EXPECT_TRUE(Sel().createRange().isEqual(ElementsRange(snow, look)));

    // inside one paragraph, extended: its outerHTML, kind 1
    Select(Between("snow", 0, "melted", 2));
    SelectionElements one = GetSelectionElements(Context(), false, true, false);
    EXPECT_EQ(one.kind, 1);
    // A selection within one paragraph gives kind 1, with HTML equal to that paragraph's
    // outerHTML, line ends included.
    EXPECT_EQ(one.html, snow.outerHTML());

    int first = 0, last = 0;
    Select(Between("snow", 0, "the river", 0));
    // GetSelectedHtml also reports the indices of the first and last elements. Its HTML must hold
    // no BASEFONT.
    const QString html = GetSelectedHtml(Context(), first, last);
    EXPECT_EQ(first, snow.sourceIndex());
    EXPECT_EQ(last, look.sourceIndex());
    EXPECT_FALSE(html.contains("BASEFONT"));
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

TEST_F(SelectionSpan, NextAndPreviousElements)
{
    const int epigraph = IndexOf("<SPAN id=epigraph>", "First line");
    const int firstLine = IndexOf("<DIV align=justify>", "First line");
    const int centred = IndexOf("<DIV align=center>", "A centred line");
    const int snow = IndexOf("<DIV align=justify>", "The snow");
    Reveal(ElementAtIndex(Context(), epigraph));
    // With true, the step goes into the epigraph to its first line. With false it passes over the
    // whole epigraph to the centred line.
    EXPECT_EQ(GetNextElementIndex(Context(), epigraph, true), firstLine);
    EXPECT_EQ(GetNextElementIndex(Context(), epigraph, false), centred);
    EXPECT_EQ(GetPreviousElementIndex(Context(), snow), centred);
    // Stepping back from the centred line lands on the epigraph SPAN itself, not on a line inside
    // it.
    EXPECT_EQ(GetPreviousElementIndex(Context(), centred), epigraph);
    // The body has no next element, so the result is -1.
    EXPECT_EQ(GetNextElementIndex(Context(), Doc().body().sourceIndex(), false), -1);
}

TEST_F(SelectionSpan, SpecialElementAtSelection)
{
    struct Case
    {
        const char *name;
        TextRange range;
        bool special;
        QString id;
        bool onSpan;
    } cases[] = {
        {"epigraph first line", CaretIn("First line", 2), true, "epigraph", true},
        {"epigraph second paragraph", CaretIn("Second", 2), true, "epigraph", false},
        {"text author counts as its epigraph", CaretIn("Proverb", 2), true, "epigraph", false},
        {"title is not special", CaretIn("The thaw", 2), false, "subtitle", false},
        {"paragraph", CaretIn("The snow", 2), false, "", false},
    };
    for (Case &c : cases) {
        Reveal(c.range.parentElement());
        int index = -7;
        QString id;
        bool onSpan = false;
        // The title row returns false yet still reports the id "subtitle". So `id` can be written
        // when nothing special is found, while `index` stays -7.
        EXPECT_EQ(GetSpecialElementAtSelection(Context(), c.range, index, id, onSpan), c.special) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(onSpan, c.onSpan) << c.name;
        if (c.special)
            EXPECT_EQ(ElementAtIndex(Context(), index).id(), c.id) << c.name;
        else
            EXPECT_EQ(index, -7) << c.name;
    }
}

namespace {

// Installs itself as the fragment editor while it lives, and logs each call in order so the test
// can check the sequence.
struct RecordingFragmentEditor : EditHtmlWbF
{
    RecordingFragmentEditor() { InstallFragmentEditor(this); }
    ~RecordingFragmentEditor() override { InstallFragmentEditor(nullptr); }
    void SetBookSelectionRange(const TextRange &r) override
    {
        range = r;
        log += "range ";
    }
    void ResetSecondValue() override { log += "reset "; }
    TextRange range;
    QString log;
};

} // namespace

TEST_F(SelectionSpan, FragmentEditorGetsTheSelection)
{
    Select(CaretIn("snow", 1));
    SyncSelectionToFragmentEditor(Context()); // closed: nothing happens
    RecordingFragmentEditor editor;
    SyncSelectionToFragmentEditor(Context());
    // A sync first resets the editor, then gives it the range. A collapsed caret arrives as a null
    // range.
    EXPECT_EQ(editor.log, "reset range ");
    EXPECT_TRUE(editor.range.isNull());
    Select(Over("melted"));
    SyncSelectionToFragmentEditor(Context());
    // A non-empty selection arrives with its own text.
    EXPECT_EQ(editor.range.text(), "melted");
}
