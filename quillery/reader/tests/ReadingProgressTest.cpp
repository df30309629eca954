// The progress bar as a model: its places, the read share, the page under a
// drag, a click and a drag as event sequences against the ticks of the scroll
// timer, and the colour numbers the bar is painted with.
#include "quillery/reader/ColourNumbers.h"
#include "quillery/reader/ReadingProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingProgress, PlacesShareAndPages)
{
    const ProgressPlaces places = LayoutProgress({600, 400}, {22, 14}, 2);
    EXPECT_EQ(places.bar, QRect(26, 384, 538, 6));
    EXPECT_EQ(places.read, QRect(26, 384, 0, 6));
    EXPECT_EQ(places.indicator, QRect(25, 385, 1, 4));
    EXPECT_EQ(places.clock, QRect(2, 382, 22, 14));
    EXPECT_EQ(places.pages, QRect(570, 382, 22, 14));

    // The share runs from the top (0) to the last page (1): the page and the blank margin below
    // the book, 600 here, end the way.
    struct Row
    {
        double top, height, view;
        double share; // -1: none
    };
    for (const Row &row : {Row {0, 3300, 600, 0}, Row {1350, 3300, 600, 0.5}, Row {2700, 3300, 600, 1},
                           Row {3300, 3300, 600, 1}, Row {0, 300, 600, 1}, Row {0, 0, 600, -1}}) {
        const std::optional<double> share = ProgressFraction(row.top, row.height, row.view);
        if (row.share == -1)
            EXPECT_FALSE(share.has_value());
        else
            EXPECT_NEAR(share.value_or(99), row.share, 1e-6) << row.top;
    }
    EXPECT_EQ(ProgressPageCount(3300, 600), 5);
    EXPECT_EQ(ProgressPageCount(3300, 0.4), std::nullopt);
    // The pages share the way evenly: page 1 at the top, the last at the end, and back.
    for (int page = 1; page <= 10; ++page)
        EXPECT_EQ(PageAtFraction(FractionOfPage(page, 10), 10), page);
    EXPECT_NEAR(FractionOfPage(5, 10), 4.0 / 9, 1e-9);
    EXPECT_EQ(PageAtFraction(1, 1), 1);
    EXPECT_EQ(FractionOfPage(1, 1), 0);

    // A share outside 0..1 keeps the read part on the bar.
    ProgressDrag bar;
    bar.setBar(30, 200);
    bar.showFraction(0.5);
    EXPECT_EQ(bar.readWidth(), 100);
    bar.showFraction(-0.1);
    EXPECT_EQ(bar.readWidth(), 0);
    EXPECT_EQ(bar.indicatorLeft(), 30 - 1);
    bar.showPosition(0); // a position about to be applied shows at least 1 px
    EXPECT_EQ(bar.readWidth(), 1);
}

TEST(ReadingProgress, AClickAndADragFollowTheTimerNotEveryMove)
{
    ProgressDrag bar;
    bar.setBar(30, 200);
    const double range = 4000; // how far the view can scroll

    bar.barDown(0); // at the left edge: page 1, the first tick scrolls to the top
    EXPECT_TRUE(bar.active());
    EXPECT_EQ(bar.dragPage(10), 1);
    EXPECT_TRUE(bar.timerRunning());
    EXPECT_EQ(bar.timerInterval(), 10);
    EXPECT_EQ(bar.tick(500, range), 0);
    EXPECT_EQ(bar.timerInterval(), 100);

    bar.barMove(100); // the first move after a press only clears the skip
    EXPECT_EQ(bar.readWidth(), 0);
    bar.barMove(100);
    EXPECT_EQ(bar.readWidth(), 100);
    EXPECT_EQ(bar.dragPage(11), 6); // the middle of eleven pages
    EXPECT_EQ(bar.tick(0, range), 2000);
    EXPECT_EQ(bar.tick(1980, range), std::nullopt); // within 50 px: the tick waits

    for (double outside : {-1.0, 201.0}) {
        bar.barMove(outside);
        EXPECT_EQ(bar.readWidth(), 100) << outside;
    }
    bar.barMove(200); // both ends count as inside
    EXPECT_EQ(bar.dragPage(10), 10);
    EXPECT_EQ(bar.dragPage(0), 0);

    bar.up(); // the release does not scroll; the next tick stops the timer
    EXPECT_FALSE(bar.active());
    EXPECT_EQ(bar.tick(0, range), std::nullopt);
    EXPECT_FALSE(bar.timerRunning());
    bar.barMove(50); // no drag: nothing follows the mouse
    EXPECT_EQ(bar.readWidth(), 200);

    bar.indicatorDown(); // the indicator has no skip and starts no timer by itself
    EXPECT_FALSE(bar.timerRunning());
    bar.indicatorMove(-50); // from the indicator's left edge at 229
    EXPECT_EQ(bar.readWidth(), 149);
    EXPECT_TRUE(bar.timerRunning());
}

TEST(ColourNumbers, TextsOfTheBarsColours)
{
    struct Row
    {
        const char *text;
        QColor colour;
    };
    for (const Row &row : {Row {"&H00FF0000", QColor(0, 0, 255)}, Row {"&H00FFFFFF", Qt::white},
                           Row {"16711680", QColor(0, 0, 255)}, Row {"255", QColor(255, 0, 0)},
                           Row {"blue", QColor()}, Row {"", QColor()}, Row {"-1", QColor()}})
        EXPECT_EQ(ColourFromNumberText(QLatin1String(row.text)), row.colour) << row.text;
}

} // namespace
