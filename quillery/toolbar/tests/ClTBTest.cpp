/*
 * Tests ClTB through a fixture that supplies a bar of five buttons and a temporary settings store:
 * binding, rebuilds from stored layouts, separator numbering across save and load, the two
 * options, LoadDefs, and how many paints a rebuild causes.
 */
#include "ToolbarFixture.h"
#include "platform/testing/WaitFor.h"

#include <QTest>

namespace {

using ClTBTest = ToolbarFixture;

TEST_F(ClTBTest, BindingRecordsTheButtonsAndWritesTheDefaultLayout)
{
    Store("No text labels", QStringLiteral("1"));
    // Shows the stored-number parsing: " 0.6 icons" reads as 0.6 and rounds to 1.
    Store("Large Icons", QStringLiteral(" 0.6 icons"));
    Bind();
    EXPECT_EQ(tb.DefButtCount(), N);
    EXPECT_EQ(tb.ButtCount(), N);
    EXPECT_EQ(tb.RegSection, QStringLiteral("Settings"));
    for (int k = 1; k <= N; ++k) {
        EXPECT_EQ(tb.Record(k)->Position, k);
        EXPECT_EQ(tb.IndexFromPosition(k), k);
        EXPECT_EQ(tb.Record(k)->ToolTipText, QStringLiteral("tip %1").arg(k));
    }
    EXPECT_EQ(tb.IndexFromPosition(N + 1), 0);
    EXPECT_EQ(tb.Record(3)->Width, 7); // a placeholder's width is recorded, no other
    EXPECT_EQ(tb.Record(2)->Width, 0);
    EXPECT_EQ(tb.Record(0), nullptr);
    EXPECT_EQ(tb.Record(N + 1), nullptr);
    EXPECT_EQ(Stored("Default Toolbar"), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(tb.NoText, 1);
    EXPECT_EQ(tb.LargeIcons, 1);

    // Clears the buttons only; the records and their Positions stay.
    tb.ClearButtons();
    tb.AddSeparator();
    EXPECT_EQ(bar->ButtonCount(), 0);
    EXPECT_EQ(tb.ButtCount(), N + 1);
    EXPECT_EQ(tb.Record(N + 1)->Style, tbrSeparator);
    EXPECT_EQ(tb.Record(N + 1)->Position, 0);
    EXPECT_EQ(tb.Record(4)->Position, 4); // the records outlive the buttons
    EXPECT_EQ(tb.Record(4)->Key, QStringLiteral("k4"));
}

TEST_F(ClTBTest, StoredCustomLayoutsRebuildTheToolbar)
{
    struct Case
    {
        const char *stored; // null: no value stored
        const char *shown;
        int records;
    };
    // "5" has no comma, so the present layout stays. 45 and 46 lie past the five defaults and
    // become new separator records 6 and 7. In "0,-3,abc, 2,2.4,1,2", the first three parse to 0
    // or less and are skipped, " 2" places 2, "2.4" rounds to 2, which is already placed, then 1
    // is placed, giving "2,1". "0,x,-1" places nothing, so the built-in layout shows.
    const Case cases[] = {
        {nullptr, "1,2,3,4,5", N},
        {"3,2,1", "3,2,1", N},
        {"", "1,2,3,4,5", N},
        {"5", "1,2,3,4,5", N},
        {"1,45,2,46", "1,6,2,7", N + 2},
        // Separators added in another order than they stand: each gets a record of its own.
        {"1,7,6,2", "1,6,7,2", N + 2},
        {"0,-3,abc, 2,2.4,1,2", "2,1", N},
        {"0,x,-1", "1,2,3,4,5", N},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Deletes the whole section so that each case starts with nothing stored.
        DeleteSetting(tb.RegAppName, QStringLiteral("Settings"));
        if (c.stored)
            Store("Custom Toolbar", QLatin1String(c.stored));
        // A fresh bar and ClTB for each case keep records from earlier cases out. Assigning ClTB()
        // also empties RegAppName, so it is set again before Bind, because SetTbar reads the
        // store.
        bar = MakeBar();
        tb = ClTB();
        tb.RegAppName = QStringLiteral("toolbartest");
        Bind();
        tb.LoadTBFromReg();
        EXPECT_EQ(Layout(), QLatin1String(c.shown));
        EXPECT_EQ(tb.ButtCount(), c.records);
        EXPECT_EQ(bar->ButtonCount(), QString::fromLatin1(c.shown).count(QLatin1Char(',')) + 1);
    }
}

TEST_F(ClTBTest, SeparatorsSavedOutOfOrderComeBackAsSaved)
{
    Bind();
    // The separator added second (7) stands before the one added first (6).
    Store("Custom Toolbar", QStringLiteral("1,7,6,2,4"));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        bar = MakeBar();
        tb = ClTB();
        tb.RegAppName = QStringLiteral("toolbartest");
        Bind();
        tb.LoadTBFromReg();
        ASSERT_EQ(bar->ButtonCount(), 5);
        EXPECT_EQ(bar->Button(1).Style, tbrSeparator);
        EXPECT_EQ(bar->Button(2).Style, tbrSeparator);
        EXPECT_EQ(bar->Button(3).Key, QStringLiteral("k2"));
        // The rebuild cleared the default-mode flag, so this writes the custom layout; the
        // numbering stays stable on every run.
        tb.SaveToReg();
        EXPECT_EQ(Stored("Custom Toolbar"), QStringLiteral("1,6,7,2,4"));
    }
}

TEST_F(ClTBTest, OptionsActAtTheRebuildAndLoadDefsLeavesTheStoredOnes)
{
    Bind();
    EXPECT_EQ(Stored("No text labels"), QStringLiteral("0"));
    EXPECT_EQ(Stored("Large Icons"), QStringLiteral("0"));
    tb.LoadTBFromReg();
    EXPECT_EQ(bar->Button(0).Caption, QStringLiteral("c1"));
    EXPECT_EQ(bar->Images(), &small);

    Store("No text labels", QStringLiteral("1"));
    Store("Large Icons", QStringLiteral("1"));
    bar = MakeBar();
    tb = ClTB();
    tb.RegAppName = QStringLiteral("toolbartest");
    Bind();
    tb.LoadTBFromReg();
    EXPECT_TRUE(bar->Button(0).Caption.isEmpty());
    EXPECT_EQ(bar->Images(), &large);
    EXPECT_EQ(bar->HotImages(), &large);

    // Only exactly 1 selects large icons, and only 0 shows captions.
    tb.LargeIcons = 2; // anything but 1 is small
    tb.NoText = -1; // anything but 0 hides captions
    tb.LoadTBFromReg();
    EXPECT_EQ(bar->Images(), &small);
    EXPECT_TRUE(bar->Button(0).Caption.isEmpty());

    Store("Custom Toolbar", QStringLiteral("2,1"));
    // LoadDefs reads the default layout written at Bind and ignores the custom "2,1"; the options
    // change in memory, and the store still holds "1" until SaveToReg.
    tb.LoadDefs();
    EXPECT_EQ(Layout(), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(tb.NoText, 0);
    EXPECT_EQ(Stored("No text labels"), QStringLiteral("1"));
    tb.SaveToReg();
    // After LoadDefs the flag is cleared, so this save writes the custom layout.
    EXPECT_EQ(Stored("Custom Toolbar"), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(Stored("No text labels"), QStringLiteral("0"));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets every event through to the bar.
        return false;
    }
};

TEST_F(ClTBTest, RebuildPaintsTheToolbarOnce)
{
    QWidget window;
    bar->setParent(&window);
    window.resize(400, 60);
    window.show();
    ASSERT_TRUE(WaitForWindowExposed(&window));
    Bind();
    // 9, 8 and 7 become separators, so the rebuild makes eight buttons under one drawing lock.
    Store("Custom Toolbar", QStringLiteral("5,4,3,2,1,9,8,7"));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar->installEventFilter(&counter);
    tb.LoadTBFromReg();
    QCoreApplication::processEvents();
    EXPECT_LE(counter.paints, 1);
    EXPECT_TRUE(window.updatesEnabled());
    // Detaches the bar, which the fixture owns, so that the window does not delete it as its child
    // when the window goes out of scope.
    bar->setParent(nullptr);
}

} // namespace
