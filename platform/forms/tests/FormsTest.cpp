/*
 * Tests the forms layer over Qt: screen metrics in twips, the helpers that place windows and
 * controls in twips, the screen pointer override, the modal seam that lets queued answers act on
 * modal dialogs, the event pump helpers and window lookup by title. The ModalSeamTest fixture
 * empties the answer queue and the unanswered count before each test, so a leftover answer cannot
 * click a later test's dialog. Question gives queued answers two buttons whose results differ, so
 * the value ShowModal returns tells which button was clicked.
 */
#include "platform/process/EventPump.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/WindowLookup.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Tests that share the modal answer queue and unanswered count derive from this fixture, so every
// such test starts with neither set.
class ModalSeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The queue is emptied first, so no answer is left to act on a dialog before the count is
        // reset.
        ClearModalAnswers();
        ResetUnansweredModals();
    }
    // An answer a failing test never used would otherwise be taken by the next test's first modal
    // dialog.
    void TearDown() override { ClearModalAnswers(); }
};

// A small question window with a yes and a no button.
struct Question : QDialog
{
    // Both buttons are children of the dialog, so they are deleted along with it.
    QPushButton *yes = new QPushButton("yes", this);
    QPushButton *no = new QPushButton("no", this);
    Question()
    {
        // The buttons are set apart so that they do not overlap.
        yes->move(0, 0);
        no->move(100, 0);
        connect(yes, &QPushButton::clicked, this, &QDialog::accept);
        connect(no, &QPushButton::clicked, this, &QDialog::reject);
    }
};

} // namespace

// A product of 1440 means twips per pixel is 1440 divided by the logical dots per inch; at 96 dpi
// that is 15 twips to a pixel.
TEST(ScreenMetricsTest, TwipsFollowTheScreenDpi)
{
    // 1440 twips to the inch.
    EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelX() * QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 1440.0);
    EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelY() * QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 1440.0);
    EXPECT_GT(ScreenWidthPixels(), 0);
    // Screen width in twips is the pixel width scaled by the horizontal factor, for example 1920
    // px at 15 twips each gives 28800.
    EXPECT_DOUBLE_EQ(ScreenWidthTwips(), ScreenWidthPixels() * ScreenTwipsPerPixelX());
    const SystemMetrics m = ReadSystemMetrics();
    EXPECT_GT(m.CaptionHeight, 0);
    EXPECT_GT(m.VScrollWidth, 0);
    EXPECT_EQ(m.ScreenHeight, ScreenHeightPixels());
}

// Each value is a whole number of pixels in twips, so the conversion back can be compared exactly.
TEST(FormGeometryTest, WindowAndControlPositionsRoundTripInTwips)
{
    const double tx = ScreenTwipsPerPixelX();
    const double ty = ScreenTwipsPerPixelY();
    QWidget window;
    MoveTw(&window, 10 * tx, 20 * ty, 300 * tx, 200 * ty);
    window.show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(LeftTw(&window), 10 * tx);
    EXPECT_DOUBLE_EQ(TopTw(&window), 20 * ty);
    EXPECT_DOUBLE_EQ(WidthTw(&window), 300 * tx);
    EXPECT_DOUBLE_EQ(HeightTw(&window), 200 * ty);
    // The inner width can only be equal to or smaller than the outer width.
    EXPECT_LE(ScaleWidthTw(&window), WidthTw(&window));

    QLabel label("x", &window);
    MoveTw(&label, 5 * tx, 7 * ty, 50 * tx, 12 * ty);
    // A child control is placed in pixels relative to its parent, so 5 px worth of twips lands at
    // x = 5.
    EXPECT_EQ(label.geometry(), QRect(5, 7, 50, 12));
    // With only two arguments, MoveTw moves the control and keeps its 50 x 12 size.
    MoveTw(&label, 1 * tx, 2 * ty);
    EXPECT_EQ(label.geometry(), QRect(1, 2, 50, 12));
    // A fraction of a pixel rounds to the nearest pixel.
    EXPECT_EQ(TwipsToPixelsX(2.6 * tx), 3);
}

// Before the window is shown, WidthTw reports the size that was asked for, and once it is shown
// that size is the outer frame.
TEST(FormGeometryTest, AWindowPlacedBeforeItIsShownKeepsItsOuterFrame)
{
    const double tx = ScreenTwipsPerPixelX();
    const double ty = ScreenTwipsPerPixelY();
    QWidget window;
    MoveTw(&window, 40 * tx, 30 * ty, 200 * tx, 100 * ty);
    EXPECT_DOUBLE_EQ(WidthTw(&window), 200 * tx);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), QRect(40, 30, 200, 100));
    // ResizeTw changes the size only and leaves the frame's top left corner at 40, 30.
    ResizeTw(&window, 150 * tx, 90 * ty);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), QRect(40, 30, 150, 90));
}

// The client area saved from a shown window places the same window again, and
// a place off the screen, or larger than it, comes back whole on the screen.
TEST(FormGeometryTest, ClientAreaRoundTripsAndIsKeptOnTheScreen)
{
    const double tx = ScreenTwipsPerPixelX();
    const double ty = ScreenTwipsPerPixelY();
    // The available geometry leaves out the screen areas that panels take, so a window placed
    // there can be seen whole.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *name;
        QRect wanted;
        bool keptAsIs;
    };
    // Only the "inside" case is left as it was asked; the others must be moved or shrunk.
    const Case cases[] = {
        {"inside", QRect(free.x() + 60, free.y() + 70, 300, 200), true},
        {"title bar above the screen", QRect(free.x() + 60, free.y() - 40, 300, 200), false},
        {"left of the screen", QRect(free.x() - 500, free.y() + 70, 300, 200), false},
        {"beyond the lower right corner", QRect(free.right() - 10, free.bottom() - 10, 300, 200), false},
        {"larger than the screen", QRect(free.x(), free.y(), free.width() + 300, free.height() + 200), false},
    };
    for (const Case &c : cases) {
        QWidget window;
        PlaceClientRectTw(&window, {c.wanted.x() * tx, c.wanted.y() * ty, c.wanted.width() * tx, c.wanted.height() * ty});
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(free.contains(window.frameGeometry())) << c.name;
        if (c.keptAsIs) {
            EXPECT_EQ(window.geometry(), c.wanted) << c.name;
        }
        // Placed again where it was read from, the window stays put.
        const QRect placed = window.geometry();
        // Reading the client rect and placing it again must leave the window where it was, whether
        // or not it was moved first.
        PlaceClientRectTw(&window, ClientRectTw(&window));
        QApplication::processEvents();
        EXPECT_EQ(window.geometry(), placed) << c.name;
    }
}

// Value 11 sets a Qt::WaitCursor override, and 0 removes it again.
TEST(FormGeometryTest, HourglassPointerComesAndGoes)
{
    SetScreenMousePointer(11);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A single reset to 0 clears the override after two sets, which shows the second set did not
    // push another cursor.
    SetScreenMousePointer(11); // twice does not stack
    SetScreenMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ScreenMousePointer(), 0);
}

// Answers are used in the order they were queued: the first goes to the first dialog shown and the
// second to the next.
TEST_F(ModalSeamTest, QueuedAnswersClickTheWindowsButtonsInTurn)
{
    AnswerNextModal([](QDialog *w) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isModal());
        // The cast holds because every dialog shown in this test is a Question.
        QTest::mouseClick(static_cast<Question *>(w)->yes, Qt::LeftButton);
    });
    AnswerNextModal([](QDialog *w) { QTest::mouseClick(static_cast<Question *>(w)->no, Qt::LeftButton); });
    Question first, second;
    EXPECT_EQ(ShowModal(&first), QDialog::Accepted);
    EXPECT_EQ(ShowModal(&second), QDialog::Rejected);
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(UnansweredModals(), 0);
}

// With no answer queued, ShowModal closes the dialog as rejected and counts it as unanswered.
TEST_F(ModalSeamTest, UnansweredOrLeftOpenWindowsAreClosedAndCounted)
{
    Question unanswered;
    EXPECT_EQ(ShowModal(&unanswered), QDialog::Rejected);
    EXPECT_EQ(UnansweredModals(), 1);

    // An answer that clicks nothing still leaves a dialog that is open, so it is closed as
    // rejected and counted.
    AnswerNextModal([](QDialog *) {}); // looks, clicks nothing
    Question leftOpen;
    EXPECT_EQ(ShowModal(&leftOpen), QDialog::Rejected);
    EXPECT_EQ(UnansweredModals(), 2);
    EXPECT_FALSE(leftOpen.isVisible());
}

TEST_F(ModalSeamTest, OwnerBecomesTheParentAndNestedModalsAreAnswered)
{
    QWidget owner;
    owner.show();
    QString innerText;
    AnswerNextModal([&](QDialog *w) {
        EXPECT_EQ(w->parentWidget(), &owner);
        // The answer of the outer window opens a system message, answered by the next queued answer.
        ShowSystemMessage("inner text", "inner title");
        QTest::mouseClick(static_cast<Question *>(w)->yes, Qt::LeftButton);
    });
    // The inner message box opens while the first answer is still running, so it takes this second
    // queued answer.
    AnswerNextModal([&](QDialog *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        innerText = box->text();
        EXPECT_EQ(box->windowTitle(), "inner title");
        EXPECT_EQ(box->buttons().size(), 1);
        QTest::keyClick(box, Qt::Key_Return);
    });
    // ShowModal makes the owner the parent, so the dialog on the heap is freed along with the
    // owner.
    auto *outer = new Question;
    EXPECT_EQ(ShowModal(outer, &owner), QDialog::Accepted);
    EXPECT_EQ(innerText, "inner text");
    EXPECT_EQ(UnansweredModals(), 0);
}

// Angle brackets in the message must appear as written; if they were rendered as rich text, they
// would be read as markup and disappear.
TEST_F(ModalSeamTest, AMessageShowsItsTagsAsTheyStand)
{
    const QString text = QStringLiteral("the element <p> of line 5 is not closed: </q> comes first");
    bool answered = false;
    AnswerNextModal([&](QDialog *w) {
        answered = true;
        // The label is found by the object name the message box gives its text label.
        const QLabel *shown = w->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), text);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        QTest::keyClick(w, Qt::Key_Return);
    });
    ShowSystemMessage(text, "Verexa");
    EXPECT_TRUE(answered);
}

// Up to 400 waits of 5 ms bound the wait for the first tick to about two seconds, and the extra 20
// ms would catch a second tick.
TEST(EventPumpTest, OneShotTimerTicksOnceAndWaitKeepsEventsRunning)
{
    QObject owner;
    int ticks = 0;
    QTimer *timer = MakeOneShotTimer(&owner, [&] { ++ticks; });
    EXPECT_FALSE(timer->isActive());
    timer->start(5);
    for (int i = 0; i < 400 && ticks == 0; ++i)
        WaitWithEvents(5);
    WaitWithEvents(20);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isActive());
    bool queued = false;
    // A zero-delay single shot runs on the next pass of the event loop, which DoEvents must run.
    QTimer::singleShot(0, [&] { queued = true; });
    DoEvents();
    EXPECT_TRUE(queued);
}

TEST(FindWindowByTitle, FindsOwnWindowsOnly)
{
    QWindow window;
    window.setTitle("LW test window");
    window.create();
    // Only the full title finds the window; a prefix of it finds nothing.
    EXPECT_EQ(FindWindowByTitle("LW test window"), &window);
    EXPECT_EQ(FindWindowByTitle("LW test"), nullptr);
}
