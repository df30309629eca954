// The windows the main window owns stand over it, and the windows of their own
// that ask through its message box are back in front once the message is answered.
#include "BookViewFixture.h"
#include "platform/testing/OwnXServer.h"
#include "platform/testing/WaitFor.h"
#include "platform/testing/WindowTexts.h"
#include "quillery/bookwin/JoinFilesF.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/MsgForm.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <QString>
#include <QStringList>
#include <functional>

namespace {

class OwnedWindowsTest : public BookViewTest
{
protected:
    // Whether the window manager keeps the window above the main window: only a dialog or a
    // tool window transient for it is (a plain window with a parent falls behind it).
    bool KeptAboveMainWindow(const QWidget *window) const
    {
        const Qt::WindowType type = window->windowType();
        return (type == Qt::Dialog || type == Qt::Tool) && window->windowHandle()
            && window->windowHandle()->transientParent() == form->windowHandle();
    }
};

} // namespace

// Each window opened the way a user opens it, then a click into the book: the
// owned ones stay above the main window, those of their own do not.
TEST_F(OwnedWindowsTest, OwnedWindowsStayAboveTheMainWindow)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>The end.</DIV></BODY></HTML>");
    const auto menu = [this](const char *item) { return [this, item] { form->MenuItem(item)->trigger(); }; };
    const auto editorMenu = [this](const char *item) {
        return [this, item] { form->MenuEditorF()->Item(item)->trigger(); };
    };
    const struct
    {
        const char *opening;
        std::function<void()> open;
        bool owned;
    } cases[] = {
        {"Insert > table", menu("MnInsertTable"), true},
        {"book menu > insert table", editorMenu("MnInsertTable"), true},
        {"book menu > insert special symbols", editorMenu("MnSpecialCharacters"), true},
        {"Edit > find/replace", menu("MnFindReplace"), true},
        {"Edit > notes and links", menu("MnBookmarks"), true},
        {"Tools > Element Properties Viewer", menu("MnElementPropertiesViewer"), true},
        {"Tools > keyboards > match", menu("MnKeyMatch"), true},
        {"Configuration > zoom", menu("MnSetZoom"), true},
        {"Insert > special symbols", menu("MnSpecialCharacters"), false},
        {"Tools > Join Books", menu("MnuJoinBooks"), false},
    };
    for (const auto &c : cases) {
        const QStringList faults = FaultsOfWindowsOpenedBy(
            [&] {
                c.open();
                Click(QPoint(20, 10));
            },
            [&](QWidget *window) {
                if (KeptAboveMainWindow(window) == c.owned)
                    return QStringList();
                return QStringList(c.owned ? "falls behind the main window" : "is held above the main window");
            });
        EXPECT_EQ(faults, QStringList()) << c.opening;
        // A window closed goes before the next opening, as it does between a user's clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Join Books asks through a message box owned by the main window. Once it is
// answered, Join Books is the active window again, not the main window that the
// window manager hands the activation to as the box goes.
TEST_F(OwnedWindowsTest, JoinBooksIsInFrontAgainAfterItsMessage)
{
    StartOn("Story.html0", "<HTML><BODY><DIV>Once upon a time.</DIV></BODY></HTML>");
    // The load is over: the Corrector shows beside the book, the book takes the focus, and the
    // book makers are refreshed; none of them comes up after Join Books.
    ASSERT_TRUE(WaitFor([&] {
        return ToolFloatFLoaded() && ToolFloatF()->isVisible() && !form->TimerReadyState->isActive()
            && !form->TimerHtwFocus->isActive() && !form->TimerRefreshBookMakers->isActive();
    }));
    form->MenuItem("MnuJoinBooks")->trigger();
    JoinFilesWindow *joiner = JoinFilesF();
    joiner->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == joiner; }));
    QString message;
    AnswerNextModal([&](QDialog *w) {
        auto *box = qobject_cast<MsgFormWindow *>(w);
        ASSERT_NE(box, nullptr);
        message = box->text1->text();
        box->BoxBut->click();
        form->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == form; }));
    });
    joiner->JoinFilesB->click(); // nothing in the list to join
    EXPECT_TRUE(message.contains("is empty")) << message.toStdString();
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == joiner; }));
    joiner->close();
}

// F2 pressed in the book opens the find window with the keyboard in it, and
// again once the user has gone back to the book: the next keys go to the find
// window, never into the book. A real X server shows it: there a window shown
// does not take the keyboard unless it asks for it.
TEST_F(OwnedWindowsTest, DISABLED_TheFindWindowTakesTheKeyboardOnTheXServer)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>The end.</DIV></BODY></HTML>");
    form->show();
    ASSERT_TRUE(WaitForWindowExposed(form));
    for (int opening = 1; opening <= 2; ++opening) {
        form->activateWindow();
        ASSERT_TRUE(WaitForWindowActive(form));
        Press(Qt::Key_F2);
        ASSERT_TRUE(WaitFor([] { return OpenFindReplaceWbF() && QApplication::activeWindow() == OpenFindReplaceWbF(); }))
            << "opening " << opening;
    }
}

TEST(FindWindowOnXServerTest, TheFindWindowOpenedFromTheBookTakesTheKeyboard)
{
    const XServerRun run = RunOnOwnXServer(QStringLiteral("OwnedWindowsTest.DISABLED_TheFindWindowTakesTheKeyboardOnTheXServer"));
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_TRUE(run.Passed()) << run.output.toStdString();
}
