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

    struct Row
    {
        double top, height;
        int half;
        double share; // -1: none
    };
    for (const Row &row : {Row {300, 3300, 300, 0}, Row {1800, 3300, 300, 0.5}, Row {3300, 3300, 300, 1},
                           Row {0, 3300, 300, -0.1}, Row {100, 300, 300, -1}}) {
        const std::optional<double> share = ProgressFraction(row.top, row.height, row.half);
        if (row.share == -1)
            EXPECT_FALSE(share.has_value());
        else
            EXPECT_NEAR(share.value_or(99), row.share, 1e-6) << row.top;
    }
    EXPECT_EQ(ProgressPageCount(3300, 600), 5);
    EXPECT_EQ(ProgressPageCount(3300, 0.4), std::nullopt);

    // Above the first half page the share is negative: the bar shows the start, not the width
    // it had before; the indicator stays on the bar.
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
    const double height = 4000;

    bar.barDown(0); // at the left edge: page 1, the first tick scrolls to the top
    EXPECT_TRUE(bar.active());
    EXPECT_EQ(bar.dragPage(10), 1);
    EXPECT_TRUE(bar.timerRunning());
    EXPECT_EQ(bar.timerInterval(), 10);
    EXPECT_EQ(bar.tick(500, height), 0);
    EXPECT_EQ(bar.timerInterval(), 100);

    bar.barMove(100); // the first move after a press only clears the skip
    EXPECT_EQ(bar.readWidth(), 0);
    bar.barMove(100);
    EXPECT_EQ(bar.readWidth(), 100);
    EXPECT_EQ(bar.dragPage(10), 6);
    EXPECT_EQ(bar.tick(0, height), 2000);
    EXPECT_EQ(bar.tick(1980, height), std::nullopt); // within 50 px: the tick waits

    for (double outside : {-1.0, 201.0}) {
        bar.barMove(outside);
        EXPECT_EQ(bar.readWidth(), 100) << outside;
    }
    bar.barMove(200); // both ends count as inside
    EXPECT_EQ(bar.dragPage(10), 10);
    EXPECT_EQ(bar.dragPage(0), 0);

    bar.up(); // the release does not scroll; the next tick stops the timer
    EXPECT_FALSE(bar.active());
    EXPECT_EQ(bar.tick(0, height), std::nullopt);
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
