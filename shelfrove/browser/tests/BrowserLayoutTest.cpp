/*
 * Tests the browser window's layout on a screen of 15 twips a pixel: minimum widths, where the
 * address row sits, how the width is split between the search and library panes, and dragging the
 * separator. Each test resizes the shown window in pixels and runs its resize handler itself.
 */
#include "BrowserFixture.h"

#include "platform/forms/FormGeometry.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace Shelfrove;

namespace {

constexpr double LayoutPx = 15; // twips a pixel on the test screen

class BrowserLayoutTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Start();
        window->show();
        ASSERT_EQ(ScreenTwipsPerPixel(), LayoutPx);
    }
    static double ScreenTwipsPerPixel() { return TwipsPerPixelX; }

    void ResizeTo(double widthPx, double heightPx)
    {
        ResizeTw(window, widthPx * LayoutPx, heightPx * LayoutPx);
        window->Form_Resize();
    }

    void ShowSearchPane()
    {
        window->WebSearch->show();
        window->Separator->show();
        window->Form_Resize();
    }
};

TEST_F(BrowserLayoutTest, WidthsBelowTheMinimumsAreRaised)
{
    const struct
    {
        double widthPx;
        double addressPx, windowPx;
    } cases[] = {
        // Raised to 390 pixels first; there the address box would be negative, so the window grows again.
        {300, 100, 100 + 334.4 + 60 + 42 + 10},
        {334.4 + 1 + 60 + 42 + 10 + 60, 100, 100 + 334.4 + 60 + 42 + 10},
        {800, 800 - 335.4 - 60 - 42 - 10, 800},
    };
    // The second width, 507.4 pixels, would leave the address box 60 pixels, so the box is raised
    // to 100 and the window to 546.4; at 800 the box gets the 352.6 pixels its row leaves.
    for (const auto &c : cases) {
        ResizeTo(c.widthPx, 500);
        // Both sides compare in twips, with one pixel of slack.
        EXPECT_NEAR(WidthTw(window->AddressBox), c.addressPx * LayoutPx, LayoutPx) << c.widthPx;
        EXPECT_NEAR(WidthTw(window), c.windowPx * LayoutPx, LayoutPx) << c.widthPx;
    }
}

TEST_F(BrowserLayoutTest, TheAddressRowSitsRightOfTheToolbar)
{
    ResizeTo(800, 500);
    EXPECT_NEAR(LeftTw(window->AddressBox), 335.4 * LayoutPx, LayoutPx);
    EXPECT_EQ(LeftTw(window->go1), LeftTw(window->AddressBox) + WidthTw(window->AddressBox));
    // Mouth starts 31 pixels right of go1's left edge, and DownBut 43 pixels right of Mouth's.
    EXPECT_EQ(LeftTw(window->Mouth), LeftTw(window->go1) + 31 * LayoutPx);
    EXPECT_EQ(LeftTw(window->DownBut), LeftTw(window->Mouth) + 43 * LayoutPx);
    EXPECT_EQ(HeightTw(window->go1), HeightTw(window->AddressBox));
}

TEST_F(BrowserLayoutTest, TheSearchPaneGetsAtLeastAThirdAndHidingItGivesTheLibraryEverything)
{
    ResizeTo(900, 500);
    // A stored width of 200 pixels is below a third of the 900-pixel window, so showing the pane
    // raises it to 300.
    SearchPaneWidth = 200 * LayoutPx;
    window->StatusPanel(1)->setText(QStringLiteral("busy"));
    ShowSearchPane();
    EXPECT_EQ(SearchPaneWidth, 300 * LayoutPx);
    EXPECT_EQ(WidthTw(window->WebSearch), 300 * LayoutPx);
    // Controls sit on whole pixels: 40 twips are 2.67 pixels.
    EXPECT_NEAR(LeftTw(window->Browser), 300 * LayoutPx + 40, LayoutPx);
    EXPECT_EQ(LeftTw(window->Separator), 300 * LayoutPx);
    EXPECT_NEAR(WidthTw(window->Separator), 40, LayoutPx);
    EXPECT_TRUE(window->StatusPanel(1)->text().isEmpty());

    window->SavedStatusText = QStringLiteral("saved");
    window->WebSearch->hide();
    window->Form_Resize();
    // With the search pane hidden, the library pane and the separator start at 0 and the library
    // spans the whole inner width.
    EXPECT_EQ(LeftTw(window->Browser), 0);
    EXPECT_EQ(WidthTw(window->Browser), ScaleWidthTw(window));
    EXPECT_EQ(LeftTw(window->Separator), 0);
    // Showing the search pane blanked the second status panel; hiding it puts back
    // SavedStatusText.
    EXPECT_EQ(window->StatusPanel(1)->text(), QStringLiteral("saved"));
}

TEST_F(BrowserLayoutTest, AWindowLowerThanItsBarsGivesThePanesTheDifferencesSize)
{
    ResizeTo(600, 30);
    const double bars = HeightTw(window->Status) + HeightTw(window->Toolbar1);
    ASSERT_LT(ScaleHeightTw(window), bars);
    // The panes then get the positive difference between the bars' heights and the inner height.
    EXPECT_EQ(window->PaneHeight, bars - ScaleHeightTw(window));
}

TEST_F(BrowserLayoutTest, TheSeparatorDragMovesThePanesOnceAtTheRelease)
{
    ResizeTo(900, 500);
    ShowSearchPane();
    const double libraryRight = LeftTw(window->Browser) + WidthTw(window->Browser);
    const double searchWidth = WidthTw(window->WebSearch);

    // Pressed and released without a move: nothing changes, also after an earlier drag.
    for (int round = 0; round < 2; ++round) {
        window->Separator_MouseDown(0);
        window->Separator_MouseUp(0);
        // In the second round the search pane is wider by the first round's 100-twip drag; a bare
        // press and release adds nothing.
        EXPECT_NEAR(WidthTw(window->WebSearch), searchWidth + 100 * round, LayoutPx);
        EXPECT_EQ(LeftTw(window->Browser) + WidthTw(window->Browser), libraryRight);
        if (round == 0) {
            window->Separator_MouseDown(0);
            window->Separator_MouseMove(100);
            EXPECT_EQ(WidthTw(window->WebSearch), searchWidth); // the drag bar moves, not the panes
            // Pic, the drag bar, follows the mouse to 100 twips right of the separator.
            EXPECT_NEAR(LeftTw(window->Pic), LeftTw(window->Separator) + 100, LayoutPx);
            window->Separator_MouseUp(100);
        }
    }
    // SearchPaneWidth records the widened search pane.
    EXPECT_NEAR(SearchPaneWidth, searchWidth + 100, LayoutPx);
}

TEST_F(BrowserLayoutTest, TheDragBarStopsShortOfBothBorders)
{
    ResizeTo(900, 500);
    ShowSearchPane();
    // Moves are given relative to the separator's left edge, so start is subtracted to reach an
    // absolute position.
    const double start = LeftTw(window->Separator);
    window->Separator_MouseDown(0);
    window->Separator_MouseMove(200 * LayoutPx);
    window->Separator_MouseMove(BrowserWidth - 20 * LayoutPx - start); // at the right limit: refused
    EXPECT_EQ(LeftTw(window->Pic), start + 200 * LayoutPx);
    window->Separator_MouseMove(-start); // position 0: refused
    EXPECT_EQ(LeftTw(window->Pic), start + 200 * LayoutPx);
    // One pixel from the left border is accepted, and Pic moves there.
    window->Separator_MouseMove(LayoutPx - start);
    EXPECT_EQ(LeftTw(window->Pic), LayoutPx);
    window->Separator_MouseUp(0);
}

} // namespace
