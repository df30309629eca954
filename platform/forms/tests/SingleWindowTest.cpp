/*
 * Tests SingleWindow, which builds its window on the first instance() call and then returns the
 * same pointer until the window is destroyed by any route: a direct delete, a deferred delete on
 * close, or deletion by its parent. After that, existing() is null and the next instance() builds
 * a new window. Probe counts constructions in a static counter, which each test sets to zero after
 * the holder is made.
 */
#include "platform/forms/SingleWindow.h"
#include "platform/testing/WaitFor.h"

#include <QApplication>
#include <QWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Probe : QWidget
{
    // The counter is shared by all Probes in every test, so each test resets it before counting.
    static inline int built = 0;
    Probe() { ++built; }
};

} // namespace

TEST(SingleWindowTest, MadeOnFirstUseAndThenTheSameWindow)
{
    SingleWindow<Probe> window;
    Probe::built = 0;
    EXPECT_EQ(window.existing(), nullptr);
    Probe *first = window.instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window.instance(), first);
    EXPECT_EQ(window.existing(), first);
    EXPECT_EQ(Probe::built, 1);
    delete first;
}

TEST(SingleWindowTest, ForgottenWhenDestroyedWhoeverDestroysIt)
{
    SingleWindow<Probe> window;
    Probe::built = 0;

    // Deleting the window directly, not through the holder, must still clear existing().
    delete window.instance();
    EXPECT_EQ(window.existing(), nullptr);

    // Closed with delete-on-close: gone once the deferred delete has run.
    window.instance()->setAttribute(Qt::WA_DeleteOnClose);
    window.existing()->show();
    window.existing()->close();
    // The delete-on-close deletion is deferred to the event loop, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(WaitFor([&] { return window.existing() == nullptr; }));

    // Deleted by its parent.
    auto *parent = new QWidget;
    // The factory form lets the caller build the window, here with a parent that later deletes it.
    window.instance([parent] {
        auto *child = new Probe;
        child->setParent(parent);
        return child;
    });
    delete parent;
    EXPECT_EQ(window.existing(), nullptr);

    Probe *again = window.instance();
    EXPECT_NE(again, nullptr);
    // Four Probes were built: the first, the delete-on-close one, the parented one and this last
    // one.
    EXPECT_EQ(Probe::built, 4);
    delete again;
}

TEST(SingleWindowTest, NothingKeptWhenTheWindowCannotBeBuilt)
{
    SingleWindow<Probe> window;
    EXPECT_EQ(window.instance([]() -> Probe * { return nullptr; }), nullptr);
    EXPECT_EQ(window.existing(), nullptr);
}

TEST(SingleWindowDeathTest, DeletedWithTheApplicationWhileItStillRuns)
{
    // The threadsafe style starts the test binary again for the death test child instead of
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child destroys the QApplication by hand, and _Exit skips static destructors, so the exit
    // code shows only whether the window was deleted while the application object still existed
    // and whether the holder forgot it.
    EXPECT_EXIT(
        {
            static SingleWindow<Probe> window;
            static bool deletedWhileAppRan = false;
            QObject::connect(window.instance(), &QObject::destroyed,
                             [] { deletedWhileAppRan = QCoreApplication::instance() != nullptr; });
            // Ends the application the way main's return would; the process then leaves at once.
            static_cast<QApplication *>(QCoreApplication::instance())->~QApplication();
            std::_Exit(deletedWhileAppRan && window.existing() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
