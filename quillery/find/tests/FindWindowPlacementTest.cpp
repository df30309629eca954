#include "quillery/find/FindWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(FindWindowPlacement, MovesToTheNearerFreeSideOfTheRange)
{
    // Screen 1000 high, caption 30; the main window's status bar starts at 900.
    const auto request = [](QRect window, QRect range) {
        return ClearOfRangeRequest {window, range, 900, 1200, 1000, 30};
    };
    const struct
    {
        const char *what;
        QRect window;
        QRect range;
        int top;
    } cases[] = {
        {"range to the right: stays", {100, 300, 400, 200}, {600, 350, 80, 20}, 300},
        {"nearer below", {100, 300, 400, 200}, {150, 320, 80, 20}, 341},
        {"nearer above", {100, 300, 400, 200}, {150, 480, 80, 20}, 279},
        {"no room above: below", {100, 20, 400, 200}, {150, 100, 80, 20}, 121},
        {"above, near the screen's bottom", {100, 750, 400, 200}, {150, 930, 80, 20}, 729},
        // Counted only down to the status bar, the range leaves room below; the window is then pulled up.
        {"range under the status bar", {100, 700, 400, 200}, {150, 300, 80, 800}, 800},
        {"pulled up to the screen's bottom", {100, 500, 400, 480}, {150, 520, 80, 20}, 520},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowTopClearOfRange(request(c.window, c.range)), c.top) << c.what;
}

} // namespace
