// The presets' outer sizes from the screen metrics, and the name that fits a window.
#include "quillery/core/BookSizePresets.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"

#include <gtest/gtest.h>

TEST(BookSizePresets, OuterSizesFollowTheMetricsAndNamesMatchClientSizes)
{
    // These metrics fix the expected outer sizes. The standard book's 430 by 650 client area grows
    // by 2 × (2 + 4) = 12 px across and 12 + 18 = 30 px down. That gives 442 × 15 = 6630 and 680 ×
    // 15 = 10200 twips.
    TwipsPerPixelX = TwipsPerPixelY = 15;
    EdgeWidthPx = EdgeHeightPx = 2;
    SizeFrameWidthPx = SizeFrameHeightPx = 4;
    CaptionHeightPx = 18;
    ScreenWidthPx = 1280;
    ScreenHeightPx = 900;
    InitBookSizePresets();
    ASSERT_EQ(BookSizeNames.size(), 9);
    const int standard = BookSizePresetIndex(QStringLiteral("standard book"));
    EXPECT_EQ(standard, 1);
    EXPECT_EQ(BookSizeWindowWidths[standard], 6630.f);
    EXPECT_EQ(BookSizeWindowHeights[standard], 10200.f);
    EXPECT_EQ(BookSizeWindowWidths[0], 1280.f * 15);
    // Preset names are matched case-sensitively; an unknown name gives -1.
    EXPECT_EQ(BookSizePresetIndex(QStringLiteral("Standard Book")), -1);

    struct Row
    {
        bool maximised;
        QSize client;
        const char *name;
    };
    // One pixel off a preset's client size yields "user", and a maximised window is "full screen"
    // whatever its size.
    for (const Row &row : {Row {false, {430, 650}, "standard book"}, Row {false, {431, 650}, "user"},
                           Row {true, {430, 650}, "full screen"}, Row {false, {480, 640}, "REB 1200"},
                           Row {false, {320, 320}, "Palm (320x320)"}})
        EXPECT_EQ(BookSizePresetNameFor(row.maximised, row.client), QLatin1String(row.name)) << row.name;
}
