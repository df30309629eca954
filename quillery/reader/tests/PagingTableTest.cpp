// The paging rules on a page of line boxes: geometry, line and page steps,
// typed pages, covers and going to an element.
#include "FakePage.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageCovers.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageStepping.h"
#include "quillery/reader/ReaderGlobals.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class Paging : public ::testing::Test
{
protected:
    FakePage view;

    void SetUp() override
    {
        ReaderMode = true;
        ScrollMode = QStringLiteral("PM");
        AutoScrollOn = 0;
        PageTopMargin = 0;
        HideReadingProgress = -1; // the fake has no progress bar
        HScrollBarHeight = 0;
        VScrollScale = 1;
        PageCount = 1;
        CurrentPage = 1;
        DocScrollTop = 0;
        ReadingPosition = 0;
    }
    // Measures the fake like the window does before a step.
    void measure(int margin)
    {
        PageTopMargin = margin;
        MeasureViewHeight(view);
        HalfPageHeight = view.page / 2;
        SetScrollBarRange(view);
    }
};

TEST_F(Paging, GeometryCountsWholePagesAndCapsTheBar)
{
    struct Row
    {
        int top, height, page;
        int pages, current;
    };
    ReaderMode = false;
    for (const Row &row : {Row {0, 250, 300, 1, 1}, Row {700, 1000, 300, 3, 3}, Row {300, 1000, 300, 3, 2}}) {
        ASSERT_TRUE(CountEditorPages(row.top, row.height, row.page));
        ClampPageNumbers();
        EXPECT_EQ(PageCount, row.pages) << row.top;
        EXPECT_EQ(CurrentPage, row.current) << row.top;
    }
    view.height = 32767;
    EXPECT_EQ(SetScrollBarRange(view).maximum, 32767);
    EXPECT_EQ(VScrollScale, 1.0);
    view.height = 65534;
    EXPECT_EQ(SetScrollBarRange(view).maximum, 32767);
    EXPECT_EQ(VScrollScale, 0.5);
    EXPECT_EQ(BarValueFor(1001), 500); // halves to even

    view.control = 616;
    MeasureViewHeight(view);
    EXPECT_TRUE(HScrollBarShown);
    EXPECT_EQ(HScrollBarHeight, 14);
    view.control = 615;
    MeasureViewHeight(view);
    EXPECT_FALSE(HScrollBarShown);
    EXPECT_EQ(HScrollBarHeight, 0);
    EXPECT_EQ(ReaderPageNumberText(1), QStringLiteral("- 1 -"));
}

// The reader's page number is small for the small base-font sizes and for a book without one.
TEST_F(Paging, PageNumberFontFollowsTheBaseFont)
{
    const struct
    {
        const char *size;
        int points;
    } rows[] = {{"1", 8}, {"3", 8}, {"4", 10}, {"7", 10}, {" 5", 10}, {"", 8}, {"big", 8}};
    for (const auto &row : rows)
        EXPECT_EQ(ReaderPageNumberFontSize(QString::fromLatin1(row.size)), row.points) << row.size;
}

TEST_F(Paging, ZeroHeightsKeepTheOldValues)
{
    ReadingPosition = 0.25;
    DocScrollHeight = 0;
    DocScrollTop = 100;
    UpdateReadingPosition();
    EXPECT_EQ(ReadingPosition, 0.25);

    PageCount = 7;
    CurrentPage = 4;
    EXPECT_FALSE(CountEditorPages(100, 1000, 0));
    VScrollPageSize = 600;
    HalfPageHeight = 300;
    EXPECT_FALSE(CountReaderPages(100, 0));
    EXPECT_EQ(CurrentPage, 4);
    VScrollPageSize = 0;
    EXPECT_FALSE(CountReaderPages(100, 1000));
    EXPECT_EQ(PageCount, 7);
}

TEST_F(Paging, LineStepsAlignWholeLinesAndStepPastTallPictures)
{
    view.text(200, 20, 0, 0);
    measure(5);
    // Near the top a line up goes to the top.
    view.top = 35;
    ScrollLineUp(view);
    EXPECT_EQ(view.top, 0);
    // A line down brings the next line to the margin.
    view.top = 395; // the line at 400 stands at the margin 5
    ScrollLineDown(view);
    EXPECT_EQ(view.top, 415);
    EXPECT_EQ(view.bar, 415);
    ScrollLineUp(view);
    EXPECT_EQ(view.top, 395);
    // The line at the margin begins 7 pixels above the view: it comes down to 5.
    view.top = 407;
    ScrollToVisibleTextTop(view, false);
    EXPECT_EQ(view.top, 395);
    // Never beyond the end.
    view.top = view.height - view.page;
    ScrollLineDown(view);
    EXPECT_LE(DocScrollTop, DocScrollHeight);
    EXPECT_EQ(view.top, view.height - view.page);

    FakePage pictures;
    pictures.text(10).picture(200, 120).text(40, 20, 320);
    view = pictures;
    measure(5);
    view.top = 195; // the picture starts at the margin
    ScrollLineDown(view);
    EXPECT_EQ(view.top, 205);
    ScrollToVisibleTextTop(view, false);
    EXPECT_EQ(view.top, 205);
}

TEST_F(Paging, PageStepsKeepEveryLineAndReturn)
{
    view.text(300, 18, 20, 4); // lines of 18 with gaps of 4, below a body margin of 20
    measure(10);
    // Going down: every line is wholly inside some page area; up again: the same first lines.
    std::vector<int> starts;
    std::vector<bool> shown(view.lines.size(), false);
    for (int guard = 0; guard < 100; ++guard) {
        const int s = view.top;
        const int bottomEdge = AtDocumentEnd(view) ? view.page : view.page - PageTopMargin;
        for (size_t i = 0; i < view.lines.size(); ++i)
            if (view.lines[i].top >= s + PageTopMargin && view.lines[i].bottom <= s + bottomEdge)
                shown[i] = true;
        if (AtDocumentEnd(view))
            break;
        starts.push_back(s);
        ScrollPageDown(view);
        if (!AtDocumentEnd(view)) {
            const LineBand first = view.lineAt(PageTopMargin);
            EXPECT_EQ(first.top, PageTopMargin) << view.top;
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i]) << "line at " << view.lines[i].top;
    EXPECT_EQ(ReadingPosition, 1.0);
    // From the middle: down and up gives the same line.
    view.top = starts[5];
    ScrollPageDown(view);
    ScrollPageUp(view);
    EXPECT_EQ(view.top, starts[5]);
    // Near the top a page up goes to the very top.
    view.top = view.page + 30 + PageTopMargin;
    ScrollPageUp(view);
    EXPECT_EQ(view.top, 0);

    FakePage tall;
    tall.text(10).picture(200, 900).text(40, 20, 1100);
    view = tall;
    measure(10);
    view.top = 0;
    ScrollPageDown(view); // the picture cut by the bottom edge is taller than the page area
    EXPECT_EQ(view.top, view.page - PageTopMargin);
}

TEST_F(Paging, TypedPages)
{
    view.text(500, 20); // 10000 pixels, pages of 600
    measure(0);
    PageCount = 16;
    CurrentPage = 3;
    struct Row
    {
        const char *typed;
        bool editor;
        const char *box;
    };
    for (const Row &row : {Row {"0", false, "- 3 -"}, Row {"abc", false, "- 3 -"}, Row {"40000", false, "- 3 -"},
                           Row {"0", true, "3"}}) {
        view.top = 1234;
        EXPECT_EQ(GoToTypedPage(view, QLatin1String(row.typed), row.editor), QLatin1String(row.box)) << row.typed;
        EXPECT_EQ(view.top, 1234);
    }
    EXPECT_EQ(GoToTypedPage(view, QStringLiteral("99"), false), QStringLiteral("16"));
    EXPECT_EQ(view.top, view.height - view.page);
    EXPECT_EQ(TypedPageNumber(QStringLiteral("- 7 -"), false), 7);
    EXPECT_EQ(TypedPageNumber(QStringLiteral(" 1\t2"), true), 12);
    // A middle page: the count after the jump shows that page, which starts with a whole line,
    // also where the page's top edge cuts a line.
    for (const int lineHeight : {20, 23}) {
        FakePage lines;
        lines.text(435, lineHeight); // 8700 or 10005 pixels
        view = lines;
        measure(0);
        for (bool editor : {false, true}) {
            ReaderMode = !editor;
            for (int typed : {2, 5, 12}) {
                SCOPED_TRACE(testing::Message() << lineHeight << " px, editor " << editor << ", page " << typed);
                PageCount = view.height / view.page;
                GoToTypedPage(view, QString::number(typed), editor);
                EXPECT_EQ(view.top % lineHeight, 0);
                if (editor)
                    CountEditorPages(view.top, view.height, view.page);
                else
                    CountReaderPages(view.top, view.height);
                EXPECT_EQ(CurrentPage, typed);
            }
        }
    }
}

TEST_F(Paging, Covers)
{
    CoverFrame frame {0, 700, 800, 2};
    view.text(100, 20, 0, 0).height = 2000;
    measure(10);
    const auto plan = [&] { return UpdatePageMasks(view, frame, false); };

    ScrollMode = QStringLiteral("MS");
    EXPECT_EQ(plan().top.action, CoverPlace::Action::Hide);
    ScrollMode = QStringLiteral("PM");
    EXPECT_EQ(UpdatePageMasks(view, frame, true).bottom.action, CoverPlace::Action::Hide);

    view.top = 3; // the top of the book: the margin and the border
    EXPECT_EQ(plan().top.rect.height(), 12);
    view.top = 210; // a line starts exactly at the margin
    EXPECT_EQ(plan().top.rect.height(), 12);
    view.top = 203; // a line cut by the margin ends at client 17
    EXPECT_EQ(plan().top.rect.height(), 19);
    EXPECT_EQ(TopCoverHeight, 17);

    view.top = 205; // the bottom edge 590 cuts the line at client 575..595: hidden from its top
    CoverPlan p = plan();
    EXPECT_EQ(p.bottom.rect.top(), 575 + 2);
    view.top = 210; // a line starts exactly at the bottom edge: the cover starts below the line before it
    p = plan();
    EXPECT_EQ(p.bottom.rect.top(), 590 + 2);
    HScrollBarHeight = 15;
    p = plan();
    EXPECT_EQ(p.bottom.rect.top() + p.bottom.rect.height(), 700 - 15);

    HScrollBarHeight = 0;
    FakePage pictures;
    pictures.text(20).picture(400, 300).text(60, 20, 700);
    view = pictures;
    measure(10);
    view.top = 390; // a picture of 300 at the margin: the margin alone is covered
    EXPECT_EQ(plan().top.rect.height(), 12);
    ReaderMode = false;
    PageTopMargin = 0;
    view.top = 0; // the editor: no top cover, none over a picture at the bottom edge
    p = plan();
    EXPECT_EQ(p.top.action, CoverPlace::Action::Hide);
    EXPECT_EQ(p.bottom.action, CoverPlace::Action::Hide);
    EXPECT_EQ(BottomCoverHeight, 0);
    view.top = 300; // over text the editor's bottom cover is 20 pixels narrower
    p = plan();
    EXPECT_EQ(p.bottom.rect.top(), 602);
    EXPECT_EQ(p.bottom.rect.width(), 780);
    frame.statusTop = 601; // the cut line starts within the border of the bottom: nothing to cover
    p = plan();
    EXPECT_EQ(p.bottom.action, CoverPlace::Action::Hide);
    EXPECT_EQ(BottomCoverHeight, 0);
}

TEST_F(Paging, GoToElement)
{
    view.text(500, 20);
    view.names.insert(QStringLiteral("second"), 2007);
    measure(5);
    GoToRequest none;
    view.top = 100;
    EXPECT_FALSE(GoToElement(view, none));
    EXPECT_EQ(view.top, 100);

    GoToRequest named;
    named.primaryName = QStringLiteral("missing");
    named.secondaryName = QStringLiteral("second");
    named.useScrollPos = true;
    named.scrollPos = 0; // a position of 0 is no position: the names are looked up
    ASSERT_TRUE(GoToElement(view, named));
    // The reader lines the line at the top edge (7 pixels above it) up with the margin 5.
    EXPECT_EQ(view.top, 2007 - 7 - 5);
    ReaderMode = false;
    GoToElement(view, named);
    EXPECT_EQ(view.top, 2007);

    struct Row
    {
        int top, shift;
    };
    for (const Row &row : {Row {130, 0}, Row {470, 0}, Row {100, -200}, Row {500, 200}, Row {0, 0}, Row {601, 0}})
        EXPECT_EQ(RecentringShift(row.top, 600), row.shift) << row.top;
}

TEST_F(Paging, GoToElementSelectsInTheViewsOwnScrolling)
{
    view.text(500, 20);
    view.names.insert(QStringLiteral("second"), 2007);
    ScrollMode = QStringLiteral("MS");
    struct Row
    {
        bool useElement, center;
        int srcIndex, scrollPos, selectedTop;
        bool moved;
        int top, selectedIndex;
        bool elementSelected;
    };
    const Row rows[] = {
        // A whole element is selected and, when asked, moved to the middle (H = 600); the
        // position only lets the call go on.
        {true, true, -1, 5, 100, true, 800, -1, true},
        {true, true, -1, 5, 300, true, 1000, -1, true},
        {true, false, -1, 5, 100, true, 1000, -1, true},
        // No name, no position, no index: nothing at all.
        {true, true, -1, -1, 100, false, 1000, -1, false},
        // By source index: the named place first, then the selection; without a name only the selection.
        {false, false, 42, -1, -1, true, 2007, 42, false},
        {false, false, 42, -1, -1, true, 1000, 42, false},
        // A position wins over the index.
        {false, false, 42, 300, -1, true, 300, -1, false},
    };
    int i = 0;
    for (const Row &row : rows) {
        view.top = 1000;
        view.selectedTop = row.selectedTop;
        view.selectedSourceIndex = -1;
        view.elementSelected = false;
        GoToRequest request;
        request.primaryName = i == 4 ? QStringLiteral("second") : QString();
        request.useElement = row.useElement;
        request.centerSelection = row.center;
        request.srcIndex = row.srcIndex;
        request.scrollPos = row.scrollPos;
        request.useScrollPos = row.scrollPos >= 1 && !row.useElement;
        EXPECT_EQ(GoToElement(view, request), row.moved) << i;
        EXPECT_EQ(view.top, row.top) << i;
        EXPECT_EQ(view.selectedSourceIndex, row.selectedIndex) << i;
        EXPECT_EQ(view.elementSelected, row.elementSelected) << i;
        ++i;
    }
    ScrollMode = QStringLiteral("PM");
}

} // namespace
