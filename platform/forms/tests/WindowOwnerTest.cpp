#include "platform/forms/ModalSeam.h"
#include "platform/forms/WindowOwner.h"
#include "platform/testing/WaitFor.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The window manager keeps a window above the one its handle is transient for.
QWindow *KeptAbove(QWidget *window)
{
    window->show();
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

} // namespace

// Owned, a plain window is a dialog of its owner, kept above it, with the title
// bar it had; freed, it is a plain window again. Tool and dialog windows keep
// their type either way.
TEST(WindowOwnerTest, OwnedWindowsAreKeptAboveTheirOwnerWithTheirOwnTitleBar)
{
    QWidget owner;
    owner.show();
    const struct
    {
        const char *kind;
        std::function<QWidget *()> make;
        Qt::WindowType ownedType, freeType;
        bool minimise;
    } cases[] = {
        {"plain window", [] { return new QWidget(nullptr, Qt::Window); }, Qt::Dialog, Qt::Window, true},
        {"close box only", [] { return new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint); }, Qt::Dialog,
         Qt::Window, false},
        {"made with its owner", [&] { return new QWidget(&owner, OwnedWindowFlags(&owner)); }, Qt::Dialog,
         Qt::Window, true},
        {"tool window", [] { return new QWidget(nullptr, Qt::Tool); }, Qt::Tool, Qt::Tool, false},
        {"dialog", [] { return new QDialog; }, Qt::Dialog, Qt::Dialog, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<QWidget> window(c.make());
        SetWindowOwner(window.get(), &owner);
        EXPECT_EQ(window->parentWidget(), &owner);
        EXPECT_EQ(window->windowType(), c.ownedType);
        EXPECT_EQ(KeptAbove(window.get()), owner.windowHandle());
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), c.minimise);
        // Owned again by the same window, a shown window stays on the screen.
        SetWindowOwner(window.get(), &owner);
        EXPECT_TRUE(window->isVisible());

        SetWindowOwner(window.get(), nullptr);
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_EQ(window->windowType(), c.freeType);
        if (c.freeType == Qt::Window) {
            EXPECT_EQ(KeptAbove(window.get()), nullptr);
        }
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), c.minimise);
    }
}

// A message owned by the main window, asked by another window of the program:
// once answered, the window that asked is the active one again, not the owner
// that the window manager hands the activation to.
TEST(WindowOwnerTest, TheWindowThatAskedIsActiveAgainAfterTheAnswer)
{
    ClearModalAnswers();
    QWidget owner;
    owner.show();
    QWidget asking;
    asking.show();
    asking.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &asking; }));
    AnswerNextModal([&](QDialog *box) {
        box->done(QMessageBox::Ok);
        // What the window manager does as the box goes.
        owner.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &owner; }));
    });
    QMessageBox box(QMessageBox::NoIcon, "title", "text", QMessageBox::Ok);
    ShowModal(&box, &owner);
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &asking; }));
    ClearModalAnswers();
}
