// The style texts of each mode, the resets that touch one mode only, and half a page.
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderLook.h"

#include <gtest/gtest.h>

namespace {

// The default line height is 120, so a row that sets 120 matches the default.
void SetReaderLook(int lineHeight, int left, int right)
{
    DefaultReaderLineHeight = 120;
    ReaderLineHeight = static_cast<qint16>(lineHeight);
    ReaderLeftMargin = static_cast<qint16>(left);
    ReaderRightMargin = static_cast<qint16>(right);
    ReaderTopMargin = 5;
    ReaderZoom = 3;
    ReaderFontWeight = QStringLiteral("bold");
}

TEST(ReaderLook, EachModeWritesItsOwnStyleTexts)
{
    struct Row
    {
        int lineHeight;
        const char *expected;
    };
    // A line height equal to the default writes "normal"; any other value is written as a
    // percentage.
    for (const Row &row : {Row {120, "normal"}, Row {150, "150%"}, Row {80, "80%"}}) {
        SetReaderLook(row.lineHeight, 10, 12);
        // The last argument becomes the bottom margin, so 150 gives "150px". The right margin
        // comes out one pixel wider than set (12 gives 13px), and the top margin of 5 gives "30px"
        // while pageTopMargin keeps 5.
        const ReaderLookStyle look = ReaderLookForMode(true, false, 150);
        EXPECT_EQ(look.lineHeight, QLatin1String(row.expected));
        EXPECT_EQ(look.marginLeft, QStringLiteral("10px"));
        EXPECT_EQ(look.marginRight, QStringLiteral("13px"));
        EXPECT_EQ(look.marginTop, QStringLiteral("30px"));
        EXPECT_EQ(look.marginBottom, QStringLiteral("150px"));
        EXPECT_EQ(look.weight, QStringLiteral("bold"));
        EXPECT_EQ(look.zoom, 3);
        EXPECT_EQ(look.pageTopMargin, 5);
    }
    ViewZoom = 1;
    ViewFontWeight = QStringLiteral("normal");
    // The editor writes no side or top margins and no page top margin, and takes its zoom from the
    // editor's own setting.
    const ReaderLookStyle editor = ReaderLookForMode(false, false, 152);
    EXPECT_EQ(editor.lineHeight, QStringLiteral("normal"));
    EXPECT_TRUE(editor.marginLeft.isEmpty() && editor.marginRight.isEmpty() && editor.marginTop.isEmpty());
    EXPECT_EQ(editor.marginBottom, QStringLiteral("152px"));
    EXPECT_EQ(editor.pageTopMargin, 0);
    EXPECT_EQ(editor.zoom, 1);

    // Half a page rounds halves to the even neighbour.
    EXPECT_EQ(HalfPageFor(301), 150);
    // 301 / 2 = 150.5 goes down to the even 150, and 303 / 2 = 151.5 goes up to 152.
    EXPECT_EQ(HalfPageFor(303), 152);
    EXPECT_EQ(HalfPageFor(0), 0);
}

// Both modes have changed values first, so a reset in one mode can be checked against the other.
TEST(ReaderLook, AResetTouchesTheCurrentModeOnly)
{
    SetReaderLook(150, 20, 30);
    DefaultReaderLeftMargin = 10;
    DefaultReaderZoom = 2;
    DefaultViewZoom = 1;
    ViewZoom = 4;
    ViewFontFace = QStringLiteral("Georgia");
    DefaultViewFontFace = QStringLiteral("Times New Roman");

    // The editor reset brings back the editor's zoom and face defaults and leaves the reader's
    // margin and zoom as set.
    ReaderLookForMode(false, true, 100);
    EXPECT_EQ(ViewZoom, 1);
    EXPECT_EQ(ViewFontFace, QStringLiteral("Times New Roman"));
    EXPECT_EQ(ReaderLeftMargin, 20);
    EXPECT_EQ(ReaderZoom, 3);

    ViewZoom = 4;
    // The reader reset takes its default margin, zoom and line height, and that line height writes
    // "normal". The editor zoom of 4 stays.
    const ReaderLookStyle look = ReaderLookForMode(true, true, 100);
    EXPECT_EQ(ReaderLeftMargin, 10);
    EXPECT_EQ(ReaderZoom, 2);
    EXPECT_EQ(look.lineHeight, QStringLiteral("normal"));
    EXPECT_EQ(ViewZoom, 4);
}

} // namespace
