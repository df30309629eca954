#include "platform/forms/FormPlacement.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PlaceFormTest, EveryPositionCodeKeepsTheDialogOnTheScreen)
{
    const double tx = ScreenTwipsPerPixelX(), ty = ScreenTwipsPerPixelY();
    const int sw = ScreenWidthPixels(), sh = ScreenHeightPixels();
    QWidget reference, dialog;
    reference.show();
    dialog.show();
    const auto outer = [](QWidget &w) { return w.frameGeometry(); };
    dialog.resize(100, 50);
    QApplication::processEvents();
    const int dw = outer(dialog).width(), dh = outer(dialog).height();

    struct Case
    {
        int code;
        QRect ref; // outer place and size of the reference window, pixels
        QPoint expected; // outer top left of the dialog, pixels
        QPoint offset = {};
    };
    const QRect r(100, 120, 300, 200); // well inside the screen
    const int cx = r.x() + (r.width() - dw) / 2;
    const int cy = r.y() + (r.height() - dh) / 2;
    const QRect atRight(sw - 150, 120, 150, 200);
    const QRect low(100, sh - 150, 300, 140);
    const Case cases[] = {
        {0, r, {400, 120}},
        {1, r, {400, 320}},
        {2, r, {100, 320}},
        {3, r, {400, 320 - dh}},
        {4, r, {100, 320 - dh}},
        {5, r, {0, 0}},
        {6, r, {0, sh - dh}},
        {7, r, {sw - dw, 0}},
        {8, r, {sw - dw, sh - dh}},
        {9, r, {(sw - dw) / 2, (sh - dh) / 2}},
        {10, r, {(sw - dw) / 2, 0}},
        {11, r, {(sw - dw) / 2, sh - dh}},
        {12, r, {0, (sh - dh) / 2}},
        {13, r, {sw - dw, (sh - dh) / 2}},
        {14, r, {cx, cy}},
        {15, r, {cx, 120}},
        {16, r, {cx, 320}},
        {17, r, {cx, 320 - dh}},
        {18, r, {100, cy}},
        {19, r, {400, cy}},
        {20, r, {400 - dw, cy}},
        // Kept on the screen: the dialog overlaps a reference at the right edge.
        {0, atRight, {sw - dw, 120}},
        // Codes 18 to 20 in the lower half: the middles meet.
        {19, low, {low.right() + 1, low.y() + (low.height() - dh) / 2}},
        // The offset comes before the clamp: the bottom edge stays on the screen.
        {16, low, {low.x() + (low.width() - dw) / 2, sh - dh}, {0, 2000}},
        // A dialog larger than the reference, centred on one in the top left corner, is clamped to 0.
        {14, QRect(0, 0, 40, 20), {0, 0}},
        {0, r, {401, 120}, {1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        reference.resize(c.ref.size() - (outer(reference).size() - reference.size()));
        reference.move(c.ref.topLeft());
        QApplication::processEvents();
        ASSERT_EQ(outer(reference), c.ref);
        EXPECT_TRUE(PlaceFormRelativeTo(&reference, &dialog, c.code, c.offset.x() * tx, c.offset.y() * ty));
        EXPECT_EQ(outer(dialog).topLeft(), c.expected);
    }

    // Codes outside 0..20 move nothing.
    const QPoint before = outer(dialog).topLeft();
    EXPECT_FALSE(PlaceFormRelativeTo(&reference, &dialog, 21));
    EXPECT_FALSE(PlaceFormRelativeTo(&reference, &dialog, -1));
    EXPECT_EQ(outer(dialog).topLeft(), before);

    // A dialog larger than the screen keeps its size and ends above and left of it.
    dialog.resize(sw + 100, sh + 60);
    QApplication::processEvents();
    EXPECT_TRUE(PlaceFormRelativeTo(&reference, &dialog, 9));
    EXPECT_EQ(outer(dialog).topLeft(), QPoint(sw - outer(dialog).width(), sh - outer(dialog).height()));
    EXPECT_LT(outer(dialog).left(), 0);
}

// A window placed right of its reference does not cover a frameless palette
// standing there: it goes below it, or right of it when there is no room below.
TEST(PlaceFormTest, AWindowBesideItsReferenceKeepsClearOfAPaletteThere)
{
    const int sh = ScreenHeightPixels();
    QWidget reference;
    reference.setGeometry(0, 0, 300, 200);
    reference.show();
    QApplication::processEvents();
    const int right = reference.frameGeometry().right() + 1;
    QWidget tool(nullptr, Qt::Window | Qt::FramelessWindowHint);
    tool.setGeometry(right, 0, 80, 120);
    tool.show();
    QWidget dialog;
    dialog.show();
    struct Case
    {
        int height;
        QPoint expected;
    } cases[] = {{100, {right, 120}}, {sh - 60, {right + 80, 0}}};
    for (const Case &c : cases) {
        dialog.resize(150, c.height);
        QApplication::processEvents();
        EXPECT_TRUE(PlaceFormRelativeTo(&reference, &dialog, 0));
        EXPECT_EQ(dialog.frameGeometry().topLeft(), c.expected) << c.height;
    }
    // A hidden palette takes no room.
    tool.hide();
    dialog.resize(150, 100);
    EXPECT_TRUE(PlaceFormRelativeTo(&reference, &dialog, 0));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(right, 0));
}

// A window placed elsewhere (centred, below its reference) takes the nearest place that leaves a palette
// uncovered, wholly on the screen; with none at its size it gives up size down to its minimum, else it stays.
TEST(PlaceFormTest, AWindowPlacedElsewhereTakesTheNearestPlaceClearOfAPalette)
{
    const int sw = ScreenWidthPixels(), sh = ScreenHeightPixels();
    QWidget tool(nullptr, Qt::Window | Qt::FramelessWindowHint);
    tool.show();
    QWidget window;
    window.show();
    struct Case
    {
        const char *what;
        QRect palette;
        QRect placed; // outer place of the window before
        QSize minimum;
        QRect expected; // outer place after
    } cases[] = {
        {"left of it, the shorter way", {sw / 2 - 20, 0, 80, sh}, {sw / 2 - 100, 100, 200, 100}, {}, {sw / 2 - 220, 100, 200, 100}},
        {"right of it", {40, 0, 80, sh}, {0, 100, 200, 100}, {}, {120, 100, 200, 100}},
        {"below it", {0, 0, sw, 200}, {100, 150, 200, 100}, {}, {100, 200, 200, 100}},
        {"narrower, left of it", {sw - 200, 0, 80, sh}, {sw - 700, 100, 650, 100}, {300, 50}, {0, 100, sw - 200, 100}},
        {"stays without a minimum", {sw - 200, 0, 80, sh}, {sw - 700, 100, 650, 100}, {}, {sw - 700, 100, 650, 100}},
        {"already clear", {0, 0, 80, 80}, {100, 100, 200, 100}, {}, {100, 100, 200, 100}},
    };
    QApplication::processEvents();
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    for (const Case &c : cases) {
        tool.setGeometry(c.palette);
        window.setMinimumSize(c.minimum);
        window.setGeometry(c.placed.marginsRemoved(frame));
        QApplication::processEvents();
        KeepClearOfToolWindows(&window);
        EXPECT_EQ(window.frameGeometry(), c.expected) << c.what;
    }
    // A window narrower than its layout would like still gives up height to stand below the palette.
    QHBoxLayout row(&window);
    QWidget wide;
    wide.setMinimumWidth(600);
    row.addWidget(&wide);
    tool.setGeometry(0, 0, sw, sh - 80);
    window.setMinimumSize(300, 50);
    window.setGeometry(QRect(100, 100, 400, 150).marginsRemoved(frame));
    QApplication::processEvents();
    ASSERT_GT(window.minimumSizeHint().width(), window.width());
    KeepClearOfToolWindows(&window);
    EXPECT_EQ(window.frameGeometry(), QRect(100, sh - 80, 400, 80));
    row.removeWidget(&wide);

    // CentreOnScreen keeps to the same rule.
    tool.setGeometry(sw / 2 - 20, 0, 80, sh);
    window.setMinimumSize(0, 0);
    window.resize(200, 100);
    CentreOnScreen(&window);
    // Centred by its inner size (the place names the frame's corner), then left of the palette by its outer width.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(sw / 2 - 20 - window.frameGeometry().width(), (sh - 100) / 2));
}

// A window about to be shown, which the program has not placed, is centred on its reference clear of a palette
// at the size it is shown at, also where its layout widens it; shown again, it leaves a palette now standing there.
TEST(PlaceFormTest, AWindowAboutToBeShownStandsClearOfAPalette)
{
    const int sw = ScreenWidthPixels(), sh = ScreenHeightPixels();
    QWidget reference;
    reference.setGeometry(0, 0, sw / 2, sh / 2);
    reference.show();
    QWidget tool(nullptr, Qt::Window | Qt::FramelessWindowHint);
    tool.setGeometry(sw / 4 + 60, 0, 80, sh); // clear of the window at the size it was given, not at its layout's
    tool.show();
    QWidget window;
    QHBoxLayout row(&window);
    QWidget wide;
    wide.setMinimumWidth(300);
    row.addWidget(&wide);
    window.resize(100, 100);
    QApplication::processEvents();
    PlaceForShowing(&reference, &window);
    window.show();
    QApplication::processEvents();
    ASSERT_GE(window.width(), 300);
    EXPECT_FALSE(window.frameGeometry().intersects(tool.frameGeometry()));

    window.hide();
    tool.move(window.frameGeometry().center());
    QApplication::processEvents();
    PlaceForShowing(&reference, &window);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.frameGeometry().intersects(tool.frameGeometry()));

    // A palette shown again stays where it stood, over the window or not.
    tool.hide();
    tool.move(window.frameGeometry().center());
    const QPoint overWindow = tool.pos();
    PlaceForShowing(&reference, &tool);
    EXPECT_EQ(tool.pos(), overWindow);
}

// A program started by another keeps its windows clear of the starter's tool windows, named in its environment.
TEST(PlaceFormTest, TheToolWindowsOfTheStartingProgramAreKeptClearOf)
{
    const int sw = ScreenWidthPixels(), sh = ScreenHeightPixels();
    QWidget tool(nullptr, Qt::Window | Qt::FramelessWindowHint);
    tool.setGeometry(sw / 2 - 20, 0, 80, sh);
    tool.show();
    QApplication::processEvents();
    const QString entry = ToolWindowsEnvironmentEntry();
    EXPECT_EQ(entry, QStringLiteral("LW_TOOL_WINDOWS=%1,0,80,%2").arg(sw / 2 - 20).arg(sh));
    tool.hide(); // it is the other program's now

    const qsizetype equals = entry.indexOf(u'=');
    qputenv(qPrintable(entry.left(equals)), entry.mid(equals + 1).toLocal8Bit());
    TakeToolWindowsFromEnvironment();
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("LW_TOOL_WINDOWS")); // not handed on to the programs this one starts
    QWidget window;
    window.resize(200, 100);
    window.show();
    CentreOnScreen(&window);
    EXPECT_EQ(window.frameGeometry().right() + 1, sw / 2 - 20);

    // Nothing readable: the window stays centred.
    qputenv("LW_TOOL_WINDOWS", "10,x,20,20;5,5,0,9");
    TakeToolWindowsFromEnvironment();
    CentreOnScreen(&window);
    EXPECT_NEAR(window.geometry().center().x(), sw / 2, 1);
}
