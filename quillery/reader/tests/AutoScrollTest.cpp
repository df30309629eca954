// Automatic scrolling: the tick interval of each unit's speed and the one-pixel tick.
#include "FakePage.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/AutoScroll.h"
#include "quillery/reader/ReaderGlobals.h"

#include <gtest/gtest.h>

namespace {

// Each unit reads its own speed setting. Pixels at 7 expect 143 ms, symbols at 50 expect 20, lines
// at 1 expect 1000, and pages expect no interval. The speed rows likewise match 1000 divided by
// the speed, rounded and kept within 1..65535: 8 gives 125, 0.01 gives 65535 and 1999 gives 1.
TEST(AutoScroll, TheSpeedOfTheUnitSetsTheInterval)
{
    AutoScrollSpeed = 7;
    AutoScrollSpeedLines = 1;
    AutoScrollSpeedSymbols = 50;
    struct Row
    {
        const char *unit;
        std::optional<int> interval;
    };
    for (const Row &row : {Row {"pixels", 143}, Row {"symbols", 20}, Row {"lines", 1000}, Row {"pages", std::nullopt}}) {
        AutoScrollType = QLatin1String(row.unit);
        EXPECT_EQ(AutoScrollIntervalMs(AutoScrollRate()), row.interval) << row.unit;
    }
    struct Speed
    {
        float speed;
        std::optional<int> interval;
    };
    // Zero and negative speeds expect no interval.
    for (const Speed &row : {Speed {0, std::nullopt}, Speed {-3, std::nullopt}, Speed {3000, 1}, Speed {2000, 1},
                             Speed {1999, 1}, Speed {0.01f, 65535}, Speed {8, 125}})
        EXPECT_EQ(AutoScrollIntervalMs(row.speed), row.interval) << row.speed;
}

TEST(AutoScroll, ATickMovesOnePixelAndThePageCountFollowsAPageChange)
{
    FakePage page;
    // 100 lines of 20 give a height of 2000, so ReadingPosition is expected to be the new top over
    // 2000.
    page.text(100, 20); // 2000 px
    page.page = 400;
    VScrollPageSize = 400;
    DocScrollHeight = 2000;
    CurrentPage = 1;
    AutoScrollType = QStringLiteral("pixels");
    int counts = 0;
    const auto count = [&] {
        ++counts;
        // Recomputes the page from DocScrollTop with pages of 400.
        CurrentPage = static_cast<int>(DocScrollTop / 400) + 1;
    };

    struct Row
    {
        float speed;
        int from, to, counts;
    };
    // A speed of 0 keeps moving down at the last interval; a negative one moves up.
    for (const Row &row : {Row {7, 100, 101, 0}, Row {0, 101, 102, 0}, Row {-7, 102, 101, 0}, Row {7, 199, 200, 0},
                           Row {7, 299, 300, 1}}) {
        AutoScrollSpeed = row.speed;
        page.top = row.from;
        counts = 0;
        CurrentPage = 1;
        AutoScrollStep(page, count);
        EXPECT_EQ(page.top, row.to) << row.speed;
        EXPECT_EQ(counts, row.counts) << row.from;
        EXPECT_DOUBLE_EQ(ReadingPosition, row.to / 2000.0);
    }
}

} // namespace

namespace {

TEST(AutoScroll, TypedSpeedsTakeTheirLeadingNumber)
{
    struct Row
    {
        const char *text;
        float speed;
    };
    // Only the leading number counts. "2,5" gives 2, "1.2.3" gives 1.2, leading blanks are
    // skipped, and text without a leading number gives 0.
    for (const Row &row : {Row {"7", 7}, Row {"2.5 px", 2.5f}, Row {"-3", -3}, Row {"2,5", 2}, Row {"1.2.3", 1.2f},
                           Row {"abc", 0}, Row {"", 0}, Row {" 12x", 12}, Row {".5", 0.5f}})
        EXPECT_FLOAT_EQ(LeadingSpeed(QLatin1String(row.text)), row.speed) << row.text;
    // The spinner steps by 0.1 for lines and not at all for pages.
    EXPECT_FLOAT_EQ(AutoScrollSpinnerStep(QStringLiteral("lines")), 0.1f);
    EXPECT_FLOAT_EQ(AutoScrollSpinnerStep(QStringLiteral("pages")), 0);
}

} // namespace
