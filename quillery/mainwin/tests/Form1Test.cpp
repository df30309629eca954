/*
 * Tests the main window and its window hook. A hooked window's events go first to a sink: if the
 * sink returns false the event goes on to the window, and if it returns true the window never gets
 * it. The fixture sets the screen measures, the default settings and the tool-window globals
 * before Form1() builds the single main window. It then hooks the window to itself, sets its
 * Hooked flag and shows it at a known place and size. The tests check the menus, the status panels
 * and the recent-books menu, how the tool window follows the main window, and that closing the
 * window takes two requests.
 */
#include "MainWindowTestSupport.h"
#include "platform/testing/WaitFor.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/HookWinSubs.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Form1Test : public MainWindowTest
{
protected:
    // The globals are set before Form1() builds the window, so the window and its tool window read
    // them. ScreenWidthPx of 1000 is the right edge that the tool-window test expects the tool
    // window to stop at.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InitMainDefinitions(ReadScreenMeasures());
        SetDefaultSettings();
        ToolFloatMoveWithMain = ToolFloatInsideScreen = true;
        ShowToolFloat = -1;
        ScreenWidthPx = 1000;
        form = Form1();
        // The window is its own sink. Hooked must be true for the tool window to follow it, and
        // the close test expects the first close to clear it.
        HookWindow(form, *form);
        form->Hooked = true;
        form->move(10, 10);
        form->resize(300, 200);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The tool window is unloaded before the base teardown, so none is left over for the next
        // test.
        UnloadToolFloatF();
        MainWindowTest::TearDown();
    }

    // The window that Form1() hands out; the design test checks that a second call returns this
    // same pointer.
    Form1Window *form = nullptr;
};

// Counts the events a sink is shown and lets a chosen type through or not.
struct CountingSink : IHookSink
{
    // Counts every event shown to the sink, including the ones it lets through.
    int seen = 0;
    bool swallowClose = false;
    // Returning false passes the event on to the window. Only a Close, and only while swallowClose
    // is set, is ignored and answered here.
    bool WindowProc(QWidget *, QEvent *event) override
    {
        ++seen;
        if (!swallowClose || event->type() != QEvent::Close)
            return false;
        event->ignore(); // refuses the close and keeps it from the window
        return true;
    }
};

} // namespace

TEST(HookTest, SinkSeesEventsUntilUnhookedAndCanAnswerThemItself)
{
    QWidget window;
    CountingSink sink;
    // Unhooking a window that was never hooked is allowed and changes nothing.
    UnhookWindow(&window); // never hooked: nothing happens
    HookWindow(&window, sink);
    EXPECT_TRUE(IsWindowHooked(&window));
    window.resize(50, 50);
    window.show();
    QApplication::processEvents();
    EXPECT_GT(sink.seen, 0);

    // An event the sink answers does not reach the window.
    sink.swallowClose = true;
    window.close();
    // The sink swallowed the Close, so the window is still shown.
    EXPECT_TRUE(window.isVisible());

    UnhookWindow(&window);
    EXPECT_FALSE(IsWindowHooked(&window));
    // A snapshot of the count, so the close after unhooking can show that the sink saw nothing
    // more.
    const int seen = sink.seen;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(sink.seen, seen);
}

TEST_F(Form1Test, DesignStateHasTheControlsOthersUse)
{
    EXPECT_EQ(Form1(), form);
    QStringList captions;
    for (QMenu *menu : {form->MnFile, form->MnEdit, form->MnFormat, form->MnInsert, form->MnView, form->MnGo,
                        form->MnTools, form->MnConfiguration, form->MnHelp})
        captions << menu->title();
    // Each menu caption begins with a non-breaking space (U+00A0).
    const QString nbsp(QChar(0xA0));
    EXPECT_EQ(captions,
              QStringList({nbsp + "File", nbsp + "Edit", nbsp + "Format", nbsp + "Insert", nbsp + "View", nbsp + "Go",
                           nbsp + "Tools", nbsp + "Configuration", nbsp + "Help"}));
    for (const char *key : {"TotPg", "msg", "SymNum", "Time"})
        EXPECT_NE(form->StatusPanel(key), nullptr) << key;
    EXPECT_FALSE(form->PageNumB->isVisible());
    EXPECT_EQ(form->VScroll->orientation(), Qt::Vertical);
    // Before any book is listed, the recent-books menu holds one placeholder item, "Empty".
    ASSERT_EQ(form->mnuRecDocs.size(), 1);
    EXPECT_EQ(form->mnuRecDocs[0]->text(), "Empty");

    // Items are only added right behind the last one. With one item, index 1 is taken and the list
    // grows to two; index 5 is refused with null.
    ASSERT_NE(form->LoadMnuRecDocs(1), nullptr);
    EXPECT_EQ(form->LoadMnuRecDocs(5), nullptr); // only behind the last item
    EXPECT_EQ(form->MnuRecentBooks->actions().size(), 2);
    form->UnloadMnuRecDocs(1);
    // Item 0 cannot be unloaded, so the menu is back to one action.
    form->UnloadMnuRecDocs(0); // item 0 stays
    EXPECT_EQ(form->mnuRecDocs.size(), 1);
    EXPECT_EQ(form->MnuRecentBooks->actions().size(), 1);
}

TEST_F(Form1Test, ToolWindowFollowsTheMainWindowAndStaysOnTheScreen)
{
    QWidget &tool = *ToolFloatF();
    tool.resize(100, 80);
    tool.show();
    ASSERT_TRUE(form->Hooked);

    form->move(50, 40);
    QApplication::processEvents();
    // The tool window sits against the main window's right frame edge at the same top. With the
    // main window at (50, 40) it is at (50 + frame width, 40).
    EXPECT_EQ(tool.frameGeometry().topLeft(), QPoint(50 + form->frameGeometry().width(), 40));

    // Near the right edge of the screen the tool window stops at it.
    form->move(800, 60);
    QApplication::processEvents();
    // At x 800, the main window's right edge plus the tool window would pass 1000, so the tool
    // window is held at 1000 minus its own frame width, with the main window's top of 60.
    EXPECT_EQ(tool.frameGeometry().topLeft(), QPoint(1000 - tool.frameGeometry().width(), 60));

    // Not following: the tool window stays where it is.
    ToolFloatMoveWithMain = false;
    const QPoint before = tool.frameGeometry().topLeft();
    form->move(20, 20);
    QApplication::processEvents();
    EXPECT_EQ(tool.frameGeometry().topLeft(), before);

    // Minimising hides it, restoring shows it again.
    ToolFloatMoveWithMain = true;
    // Following is switched back on before minimising, so that hiding and showing go with the main
    // window.
    form->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(tool.isVisible());
    form->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(tool.isVisible());
}

TEST_F(Form1Test, CloseTakesTwoRequestsTheFirstOnlyUnhooks)
{
    // Maximised first, so the close is checked from that state. The first close only unhooks the
    // window and starts TimerEndAll; the timer does the real close later, and MainWindowState is
    // expected to be 2 afterwards.
    form->showMaximized();
    QApplication::processEvents();
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Hooked);
    EXPECT_FALSE(IsWindowHooked(form));
    EXPECT_TRUE(form->TimerEndAll->isActive());
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_FALSE(form->TimerEndAll->isActive());
    EXPECT_EQ(MainWindowState, 2);
}
