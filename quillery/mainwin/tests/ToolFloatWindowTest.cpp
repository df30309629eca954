/*
 * Exercises the floating tool window: its width and caption when expanded and shrunk, docking at
 * the main window's frame right edge, pulling back inside the screen, recording its place in twips
 * on shrink and close, reloading owned or free from the on-top item, and dispatching button keys
 * to command entries. Settings the window reads are globals that the fixture pins for each test
 * and restores afterwards, and each test ends by unloading the window. One test is disabled and is
 * run by name in a child process on its own X server, where real window placement can be observed.
 */
#include "MainWindowTestSupport.h"
#include "RecordingEntries.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/OwnXServer.h"
#include "platform/testing/WaitFor.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/CorrectorButtons.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace {

// Each ScopedChange member sets a global for the fixture's lifetime and puts the old value back
// when it is destroyed, so every test starts on a 1280-pixel screen with 2-pixel borders and an
// expanded, unowned window that follows the main window and stays inside the screen, in scroll
// mode "PM" with advanced selection.
class ToolFloatWindowTest : public MainWindowTest
{
protected:
    Form1Window *form = nullptr;
    ScopedChange<double> screen{ScreenWidthPx, 1280};
    ScopedChange<double> border{BorderWidthPx, 2};
    ScopedChange<qint16> shrunk{ToolFloatShrunk, 0};
    ScopedChange<bool> owned{ToolFloatOwned, false};
    ScopedChange<bool> moveWithMain{ToolFloatMoveWithMain, true};
    ScopedChange<bool> insideScreen{ToolFloatInsideScreen, true};
    ScopedChange<QString> scrollMode{ScrollMode, QStringLiteral("PM")};
    ScopedChange<bool> advanced{AdvancedMouseSelection, true};

    void SetUp() override
    {
        MainWindowTest::SetUp();
        form = Form1();
        // A fixed geometry gives the docking checks a known right edge and top to compare against.
        form->setGeometry(100, 50, 600, 400);
        form->show();
    }
    void TearDown() override
    {
        // Unloads the tool window before the base teardown so none is left over for the next test.
        UnloadToolFloatF();
        MainWindowTest::TearDown();
    }
    // Width of the strip's first button widget, the unit from which the expected window widths are
    // built.
    static int ButtonWidth(ToolbarControl *bar) { return bar->ButtonWidget(0)->width(); }
    // Right end of the main window's frame, border included; the tool window docks with its left
    // edge here.
    static int MainRight(const QWidget *main) { return main->frameGeometry().x() + main->frameGeometry().width(); }
};

TEST_F(ToolFloatWindowTest, ArrangesExpandedAndShrunkAgainstTheMainWindowsRightEdge)
{
    ToolFloatFWindow *tool = ToolFloatF();
    tool->show();
    const int wC = ButtonWidth(tool->ToolbarCorrect);
    const int wF = ButtonWidth(tool->ToolbarFormat);
    // As wide as its strips, or as its caption's text where that is wider, and no wider.
    const auto expectWidth = [tool](int strips) {
        const int text = QFontMetrics(tool->Cap->font()).horizontalAdvance(tool->Cap->text());
        EXPECT_GE(tool->width(), strips);
        EXPECT_GE(tool->Cap->width(), text) << tool->Cap->text().toStdString();
        // The one-pixel slack allows the caption to be a rounded pixel wider than its text when
        // the caption, not the strips, sets the width.
        EXPECT_TRUE(tool->width() == strips || tool->Cap->width() - text <= 1) << tool->width();
        EXPECT_TRUE(tool->rect().contains(tool->Cap->geometry()));
    };
    // Expanded width is both strips' button widths plus 6.5 and two border widths; with 100- and
    // 80-pixel buttons and 2-pixel borders that is qRound(190.5) = 191.
    expectWidth(qRound(wC + wF + 6.5 + 2 * BorderWidthPx));
    EXPECT_EQ(tool->pos(), QPoint(MainRight(form), form->frameGeometry().y()));
    EXPECT_EQ(tool->Cap->text(), "Corrector");
    // ShowToolFloat is -1 while the window is shown; the close test below expects 0 after closing.
    EXPECT_EQ(ShowToolFloat, -1);

    // The same "ShrinkExpand" key toggles: this click shrinks, the next one expands again.
    tool->ToolbarClose_ButtonClick("ShrinkExpand");
    // Shrunk width is two Correct-strip buttons plus 12.5, with the Format strip hidden and the
    // caption cut to "Cor..".
    expectWidth(qRound(2 * wC + 12.5));
    EXPECT_EQ(tool->Cap->text(), "Cor..");
    EXPECT_TRUE(tool->ToolbarFormat->isHidden());
    EXPECT_EQ(tool->x(), MainRight(form));
    EXPECT_EQ(ToolFloatShrunk, -1);
    // The two strips stand side by side, level at the top.
    EXPECT_EQ(tool->ToolbarUpDown->y(), tool->ToolbarCorrect->y());
    // The UpDown strip starts no further left than the Correct strip's right end, so the two never
    // overlap.
    EXPECT_GT(tool->ToolbarUpDown->x(), tool->ToolbarCorrect->x() + wC - 1);

    tool->ToolbarClose_ButtonClick("ShrinkExpand");
    expectWidth(qRound(wC + wF + 6.5 + 2 * BorderWidthPx));
    EXPECT_FALSE(tool->ToolbarFormat->isHidden());
    // Every strip lies inside the window.
    for (ToolbarControl *bar : {tool->ToolbarCorrect, tool->ToolbarFormat, tool->ToolbarUpDown})
        EXPECT_TRUE(tool->rect().contains(bar->geometry())) << bar->objectName().toStdString();

    // A main window near the screen's right edge: the tool window overlaps it, inside the screen.
    ScreenWidthPx = MainRight(form) + tool->width() - 10;
    // If the main right edge is at 700 and the window is 200 wide, the screen ends at 890 and
    // arranging puts the window at 690: 10 pixels over the main window instead of past the screen,
    // with y still at the main window's top.
    tool->FloatingForm_Arrange();
    EXPECT_EQ(tool->x(), ScreenWidthPx - tool->width());
    EXPECT_EQ(tool->y(), form->frameGeometry().y());
}

TEST_F(ToolFloatWindowTest, CloseKeepsTheWindowInsideTheScreenWhereShrinkRecordsItAsItStands)
{
    ToolFloatFWindow *tool = ToolFloatF();
    tool->show();
    // A left edge 10 pixels short of the screen's right end, so nearly all of the window lies
    // beyond the screen.
    const int beyond = static_cast<int>(ScreenWidthPx) - 10;
    tool->move(beyond, 70);
    tool->ToolbarClose_ButtonClick("ShrinkExpand");
    // Shrinking stores the left edge as it stands, converted to twips, without pulling it back
    // inside the screen.
    EXPECT_FLOAT_EQ(ToolFloatLeft, beyond * TwipsPerPixelX);
    EXPECT_FLOAT_EQ(ToolFloatTop, 70 * TwipsPerPixelY);

    tool->move(beyond, 80);
    // The frame width is read before closing, because the close unloads the window.
    const int width = tool->frameGeometry().width();
    tool->ToolbarClose_ButtonClick("close");
    EXPECT_FALSE(ToolFloatFLoaded());
    // Closing stores a left edge clamped so the frame ends at the screen's right end; the top is
    // stored unchanged and ShowToolFloat drops to 0.
    EXPECT_FLOAT_EQ(ToolFloatLeft, (ScreenWidthPx - width) * TwipsPerPixelX);
    EXPECT_FLOAT_EQ(ToolFloatTop, 80 * TwipsPerPixelY);
    EXPECT_EQ(ShowToolFloat, 0);
}

// Each trigger of the on-top item flips ToolFloatOwned and reloads the window: owned, its parent
// is the main form; free, it has no parent.
TEST_F(ToolFloatWindowTest, PutOnTopReloadsTheWindowOwnedThenFreeAndMenuFollowsTheOptions)
{
    ToolFloatF()->show();
    ToolFloatF()->MnOnTop->trigger();
    ASSERT_TRUE(ToolFloatFLoaded());
    EXPECT_TRUE(ToolFloatOwned);
    EXPECT_EQ(ToolFloatF()->parentWidget(), form);

    // The reload reads the scroll type and the selection kind again.
    ScrollMode = "MS";
    AdvancedMouseSelection = false;
    ToolFloatF()->MnOnTop->trigger();
    EXPECT_FALSE(ToolFloatOwned);
    // Taken only after the reload, whose window now has no parent.
    ToolFloatFWindow *tool = ToolFloatF();
    EXPECT_EQ(tool->parentWidget(), nullptr);
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Value, 1);
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Image, 2);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).Value, 0);

    tool->show();
    ToolFloatMoveWithMain = false;
    // Preparing the menu reads the settings: with following off, its item is unchecked and the
    // keep-inside-screen item is hidden.
    tool->ShowToolWindowMenu();
    EXPECT_FALSE(tool->MnMoveWithMainWin->isChecked());
    EXPECT_FALSE(tool->MnMoveInsideScreen->isVisible());
    // Closed so the open popup does not take part in the moves below.
    tool->MnuPop->close();
    // Not following, the tool window stays while the main window moves; an arranging docks it again.
    const QPoint before = tool->pos();
    form->move(form->x() + 40, form->y() + 30);
    // Lets the main window's move be handled before the positions are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(tool->pos(), before);
    // The item only turns following back on; the window docks again when FloatingForm_Arrange
    // runs.
    tool->MnMoveWithMainWin->trigger();
    EXPECT_TRUE(ToolFloatMoveWithMain);
    tool->FloatingForm_Arrange();
    EXPECT_EQ(tool->pos(), QPoint(MainRight(form), form->frameGeometry().y()));
}

TEST_F(ToolFloatWindowTest, ButtonsReachTheirCommandsByExactKey)
{
    // Collects, by name and with arguments, each command entry a button reaches.
    RecordingEntries entries;
    ToolFloatFWindow *tool = ToolFloatF();
    // One row per button: the strip's click handler as a member pointer, the button key, the
    // single entry it must reach and that entry's arguments.
    const struct
    {
        void (ToolFloatFWindow::*click)(const QString &);
        const char *key;
        const char *reached;
        QVariantList args;
    } cases[] = {
        {&ToolFloatFWindow::ToolbarCorrect_ButtonClick, "delete", "EditorDeleteSelection", {true, false}},
        {&ToolFloatFWindow::ToolbarCorrect_ButtonClick, "capital titles", "CapitalizeElements", {"titles"}},
        {&ToolFloatFWindow::ToolbarCorrect_ButtonClick, "insert page break", "InsertPageBreakAtElement", {"after"}},
        {&ToolFloatFWindow::ToolbarCorrect_ButtonClick, "insert all page breaks", "InsertRulesBeforeTitles", {}},
        {&ToolFloatFWindow::ToolbarCorrect_ButtonClick, "Fb2 section editor", "Fb2SectionEditorF", {"shown"}},
        {&ToolFloatFWindow::ToolbarFormat_ButtonClick, "txtaut", "FormatSelectionAs",
         {QPoint(), "txtaut", false, false, false, false}},
        {&ToolFloatFWindow::ToolbarFormat_ButtonClick, "subscript", "FormatSelectedText", {"subscript"}},
        {&ToolFloatFWindow::ToolbarUpDown_ButtonClick, "Scroll", "ToggleScrollType", {}},
        {&ToolFloatFWindow::ToolbarUpDown_ButtonClick, "go up", "PageUpDown", {"up"}},
        {&ToolFloatFWindow::ToolbarUpDown_ButtonClick, "book info", "BookInfo", {"shown"}},
        {&ToolFloatFWindow::ToolbarUpDown_ButtonClick, "help", "Show_CurrentHelp",
         {Path("help/BookCorrectorHelpRus.htm"), Path("help/BookCorrectorHelpEng.htm"), "Book Corrector Help", 0, 0,
          QString(), 0, 0}},
    };
    // Each key is tried as given and then upper-cased; only the exact key reaches its entry, and
    // the upper-cased one reaches nothing.
    for (const auto &c : cases) {
        entries.clear();
        (tool->*c.click)(c.key);
        EXPECT_EQ(entries.names(), QStringList{c.reached}) << c.key;
        EXPECT_EQ(entries.argsOf(c.reached), c.args) << c.key;
        entries.clear();
        (tool->*c.click)(QString(c.key).toUpper());
        EXPECT_TRUE(entries.names().isEmpty()) << c.key;
    }

    // "click select" reads the button's new state; two clicks return everything to where it was.
    tool->show();
    // Button 0 of the Correct strip is the selection button; a real click flips
    // AdvancedMouseSelection and sets its tooltip to match.
    QWidget *select = tool->ToolbarCorrect->ButtonWidget(0);
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_FALSE(AdvancedMouseSelection);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).ToolTipText, "simple mouse selection");
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_TRUE(AdvancedMouseSelection);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).ToolTipText, "advanced mouse selection");
    EXPECT_EQ(tool->ToolbarCorrect->Button(15).ToolTipText, "nsert line breaks before and after selection");
}

} // namespace

namespace {

// Run by the next test in a child process on a real X server.
TEST_F(ToolFloatWindowTest, StateButtonsFollowScrollModeSelectionModeAndContents)
{
    // Shown state and element index 7 are pinned for this test only, so the refresh functions act
    // on a visible window.
    ScopedChange<qint16> shown(ShowToolFloat, -1);
    ScopedChange<int> index(CurrentElementIndex, 7);
    ToolFloatFWindow *tool = ToolFloatF();
    // Looks the contents button up by its key on each call, so every check reads the button's
    // current state.
    const auto contents = [tool] { return tool->ToolbarCorrect->Button(tool->ToolbarCorrect->IndexOfKey("insert contents")); };
    AdvancedMouseSelection = false;
    // Simple selection in the fixture's "PM" scroll mode: UpDown image 1 and value 0, selection
    // button value 0.
    UpdateMouseSelectionButton();
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Image, 1);
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Value, 0);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).Value, 0);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).ToolTipText, "simple mouse selection");

    // With true, the contents button turns to its delete state, image 20.
    RefreshContentsButton(true);
    EXPECT_EQ(contents().Image, 20);
    EXPECT_EQ(contents().ToolTipText, "delete contents");

    ScrollMode = "MS";
    AdvancedMouseSelection = true;
    // With false, the index is reset to 0, the new scroll and selection modes are applied, and the
    // contents button returns to insert, image 14.
    RefreshSelectionButtons(false);
    EXPECT_EQ(CurrentElementIndex, 0);
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Image, 2);
    EXPECT_EQ(tool->ToolbarUpDown->Button(0).Value, 1);
    EXPECT_EQ(tool->ToolbarCorrect->Button(0).ToolTipText, "advanced mouse selection");
    EXPECT_EQ(contents().Image, 14);
    EXPECT_EQ(contents().ToolTipText, "insert contents");

    // With the tool window off nothing is touched.
    ShowToolFloat = 0;
    CurrentElementIndex = 7;
    // Passing true would switch the contents button again, so its unchanged image 14 and the index
    // still at 7 show the call did nothing.
    RefreshSelectionButtons(true);
    EXPECT_EQ(CurrentElementIndex, 7);
    EXPECT_EQ(contents().Image, 14);
}

// Disabled so ordinary runs skip it; the test below runs it by name on its own X server.
TEST_F(ToolFloatWindowTest, DISABLED_DocksOnTheXServer)
{
    ScreenWidthPx = 1280;
    form->setGeometry(60, 40, 700, 500);
    // Real placement settles only once each window is exposed, so the checks wait for that and
    // then poll with WaitFor.
    ASSERT_TRUE(WaitForWindowExposed(form));
    ToolFloatFWindow *tool = ToolFloatF();
    tool->show();
    ASSERT_TRUE(WaitForWindowExposed(tool));
    tool->FloatingForm_Arrange();
    // Docked means the tool frame's top-left sits at the main frame's right end and top.
    const auto docked = [&] {
        const QRect main = form->frameGeometry();
        return tool->frameGeometry().topLeft() == QPoint(main.x() + main.width(), main.y());
    };
    EXPECT_TRUE(WaitFor(docked)) << "expanded";
    EXPECT_TRUE(tool->windowFlags() & Qt::FramelessWindowHint);
    tool->ToolbarClose_ButtonClick("ShrinkExpand");
    EXPECT_TRUE(WaitFor(docked)) << "shrunk";
}

TEST(ToolFloatOnXServerTest, TheFramelessWindowLandsAtTheMainWindowsRightEdgeAndStaysThereShrunk)
{
    // The full gtest name of the disabled test, run in a child process.
    const XServerRun run = RunOnOwnXServer(QStringLiteral("ToolFloatWindowTest.DISABLED_DocksOnTheXServer"));
    // A run that reports a reason to skip skips this test with that reason; otherwise the child's
    // output is shown on failure.
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.Passed()) << run.output.toStdString();
}

} // namespace
