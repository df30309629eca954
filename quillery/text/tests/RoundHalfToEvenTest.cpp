/*
 * Checks both forms of RoundHalfToEven: to an int, clamped at the int limits, and to a given
 * number of decimal places.
 */
#include "quillery/text/RoundHalfToEven.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {{12.5, 12}, {13.5, 14}, {-2.5, -2}, {0.5, 0}, {1.4999, 1}, {2.6, 3}, {-0.6, -1},
                 {1e12, std::numeric_limits<int>::max()}, {-1e12, std::numeric_limits<int>::min()}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfToEven(c.value), c.expected) << c.value;
}

TEST(RoundHalfToEven, ToTwoPlaces)
{
    const struct
    {
        double value;
        double expected;
    } cases[] = {{12.125, 12.12}, {12.375, 12.38}, {50, 50}, {33.3333, 33.33}, {66.6666, 66.67}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfToEven(c.value, 2), c.expected) << c.value;
}
