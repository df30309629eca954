// The position history: where new places go, what is not recorded, and jumps
// that land on the same share of a book that changed height.
#include "FakePage.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PositionHistory.h"
#include "quillery/reader/ReaderGlobals.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// A full history of places 1..40 px of a 1000 px book, current entry `index` (1-based).
PositionHistory FullHistory(int index)
{
    PositionHistory history;
    history.reset(1, 1000);
    for (int i = 2; i <= PositionHistory::Capacity; ++i)
        history.record(i, 1000);
    while (history.index() > index)
        history.step(false);
    return history;
}

TEST(PositionHistory, NewPlacesGoAfterTheCurrentEntry)
{
    PositionHistory history;
    history.reset(0, 1000);
    EXPECT_FALSE(history.step(true)); // one entry: both directions refuse
    EXPECT_FALSE(history.step(false));
    EXPECT_TRUE(history.record(100, 1000));
    EXPECT_TRUE(history.record(200, 1000));
    EXPECT_FALSE(history.record(200.5, 1000)); // within 1 px of the last entry
    EXPECT_FALSE(history.record(300, 0)); // no height: nothing
    history.step(false);
    history.step(false);
    EXPECT_TRUE(history.record(500, 1000)); // after the current entry; the two that followed remain
    EXPECT_EQ(history.entries(), (QList<double> {0, 0.5, 0.1, 0.2}));
    EXPECT_EQ(history.index(), 2);
    EXPECT_EQ(history.step(true), 0.1);
    EXPECT_EQ(history.step(true), 0.2);
    EXPECT_FALSE(history.step(true));

    // The test is against the last entry, not the current one.
    history.step(false);
    EXPECT_FALSE(history.record(200, 1000));

    struct Row
    {
        int index, expectedIndex;
        double first, last;
    };
    for (const Row &row : {Row {25, 25, 0.002, 0.040}, Row {10, 11, 0.001, 0.039}, Row {20, 21, 0.001, 0.039},
                           Row {21, 21, 0.002, 0.040}}) {
        PositionHistory full = FullHistory(row.index);
        ASSERT_EQ(full.index(), row.index);
        EXPECT_TRUE(full.record(777, 1000));
        EXPECT_EQ(full.count(), 40) << row.index;
        EXPECT_EQ(full.index(), row.expectedIndex) << row.index;
        EXPECT_EQ(full.entries()[full.index() - 1], 0.777) << row.index;
        EXPECT_DOUBLE_EQ(full.entries().first(), row.first) << row.index;
        EXPECT_DOUBLE_EQ(full.entries().last(), row.last) << row.index;
    }
}

TEST(PositionHistory, AJumpLandsAtTheSameShareAndIsNotRecorded)
{
    FakePage page;
    page.text(150, 20); // 3000 px
    page.page = 400;
    ScrollMode = QStringLiteral("PM");
    PageTopMargin = 0;
    PositionHistory history;
    history.reset(0, 6000);
    history.record(1510, 6000);
    history.step(false);

    // Recorded in a book of 6000 px; a smaller font made it 3000 px.
    SkipScrollTracking = false;
    EXPECT_TRUE(StepPositionHistory(history, page, true, true));
    EXPECT_TRUE(SkipScrollTracking);
    EXPECT_EQ(page.top % 20, 0) << page.top; // 755, aligned to a whole line
    EXPECT_LT(std::abs(page.top - 755), 20);
    EXPECT_EQ(page.bar, BarValueFor(page.top));
    EXPECT_FALSE(StepPositionHistory(history, page, true, true));

    // Without alignment (the other program's view) the share alone decides.
    history.step(false);
    EXPECT_TRUE(StepPositionHistory(history, page, true, false));
    EXPECT_EQ(page.top, 755);
}

} // namespace
