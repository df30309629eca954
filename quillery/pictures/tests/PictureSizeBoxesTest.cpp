/*
 * Tests PictureSizeBoxes without a window. Shown fills the boxes the way the window does for a
 * picture at full size. keyDown marks the box the user acted on, and setText then lets the change
 * handling fill the boxes that depend on it. The cases trace a kept and a free ratio, percents
 * rounded to two decimals, locale notation, arrow steps and the default width correction.
 */
#include "quillery/pictures/PictureSizeBoxes.h"

#include <gtest/gtest.h>

namespace {
using Box = PictureSizeBoxes::Box;

// A picture of `width` x `height` shown at 100 percent, as the window fills the boxes.
PictureSizeBoxes Shown(int width, int height, const QLocale &locale = QLocale::c())
{
    PictureSizeBoxes boxes(locale);
    // A zero height would divide by zero, so the ratio stays 1 then.
    boxes.aspectRatio = height ? double(width) / height : 1;
    boxes.setText(Box::WidthB, QString::number(width));
    boxes.setText(Box::HeightB, QString::number(height));
    // The own sizes go in first, so setting the percents to 100 copies them into the new-size
    // boxes while no box is active yet.
    boxes.setText(Box::WidthPercentB, "100");
    boxes.setText(Box::HeightPercentB, "100");
    return boxes;
}

// The percent, new width and new height boxes.
std::tuple<QString, QString, QString, QString> Sizes(const PictureSizeBoxes &b)
{
    return {b.text(Box::WidthPercentB), b.text(Box::NewWidthB), b.text(Box::HeightPercentB), b.text(Box::NewHeightB)};
}
} // namespace

TEST(PictureSizeBoxes, ShowingAPictureFillsTheNewSizeAtFullSize)
{
    const PictureSizeBoxes boxes = Shown(400, 300);
    EXPECT_EQ(Sizes(boxes), std::make_tuple(QString("100"), QString("400"), QString("100"), QString("300")));
}

TEST(PictureSizeBoxes, TypingAPixelSizeFollowsTheRatioOnlyWhenKept)
{
    // From 400 x 300, width 200 is 50 percent; with the ratio kept the height follows as 200 /
    // (4/3) = 150, and left free it stays 300 at 100 percent. Height 100 with the ratio kept gives
    // width 133.33, shown as 133, so the width percent is 133 / 400 = 33.25, while the height's is
    // 100 / 300 = 33.33.
    const struct
    {
        const char *name;
        Box box;
        const char *typed;
        bool keepRatio;
        std::tuple<QString, QString, QString, QString> expected;
    } cases[] = {
        {"width, ratio kept", Box::NewWidthB, "200", true, {"50", "200", "50", "150"}},
        {"width, ratio free", Box::NewWidthB, "200", false, {"50", "200", "100", "300"}},
        {"height, ratio kept", Box::NewHeightB, "100", true, {"33.25", "133", "33.33", "100"}},
    };
    for (const auto &c : cases) {
        PictureSizeBoxes boxes = Shown(400, 300);
        boxes.keepRatio = c.keepRatio;
        // keyDown comes first so the box counts as the user's and its handlers act.
        boxes.keyDown(c.box);
        boxes.setText(c.box, c.typed);
        EXPECT_EQ(Sizes(boxes), c.expected) << c.name;
    }
}

TEST(PictureSizeBoxes, TypedPercentsAreTakenToTwoDecimalsOnceFinished)
{
    PictureSizeBoxes boxes = Shown(400, 300);
    boxes.keyDown(Box::WidthPercentB);
    // Ties go to the even last digit: 12.125 becomes 12.12, which gives 400 * 0.1212 = 48.48,
    // shown 48, and 300 * 0.1212 = 36.36, shown 36.
    boxes.setText(Box::WidthPercentB, "12.125");
    EXPECT_EQ(Sizes(boxes), std::make_tuple(QString("12.12"), QString("48"), QString("12.12"), QString("36")));
    boxes.setText(Box::WidthPercentB, "12.375");
    EXPECT_EQ(boxes.text(Box::WidthPercentB), "12.38");

    // Under a decimal comma "12," is still being typed; letters are no number.
    PictureSizeBoxes comma = Shown(400, 300, QLocale(QLocale::German));
    comma.keyDown(Box::WidthPercentB);
    // 12, ends in the decimal comma, so it counts as unfinished and nothing follows; 12,5 then
    // gives 400 * 0.125 = 50 and 300 * 0.125 = 37.5, shown 38.
    comma.setText(Box::WidthPercentB, "12,");
    EXPECT_EQ(comma.text(Box::NewWidthB), "400");
    comma.setText(Box::WidthPercentB, "12,5");
    EXPECT_EQ(Sizes(comma), std::make_tuple(QString("12,5"), QString("50"), QString("12,5"), QString("38")));
    // Text that is no number leaves the dependent boxes as they were.
    comma.setText(Box::WidthPercentB, "12abc");
    EXPECT_EQ(comma.text(Box::NewWidthB), "50");
}

TEST(PictureSizeBoxes, ArrowsStepHalfAPercentBetweenOneAndAThousand)
{
    // Steps stay strictly between 1 and 1000. 1.6 down gives 1.1, but 1.4 down would give 0.9, so
    // it stays. 999.4 up gives 999.9, while 999.6 up would give 1000.1 and stays.
    const struct
    {
        const char *percent;
        bool up;
        const char *expected;
    } cases[] = {{"1.6", false, "1.1"}, {"1.4", false, "1.4"}, {"999.4", true, "999.9"}, {"999.6", true, "999.6"},
                 {"50", true, "50.5"}};
    for (const auto &c : cases) {
        PictureSizeBoxes boxes = Shown(400, 300);
        boxes.keyDown(Box::HeightPercentB);
        boxes.setText(Box::HeightPercentB, c.percent);
        boxes.stepPercent(Box::HeightPercentB, c.up);
        EXPECT_EQ(boxes.text(Box::HeightPercentB), c.expected) << c.percent;
        // A click on the arrows also marks a percent box as active.
        EXPECT_TRUE(boxes.percentBoxActive);
    }
}

TEST(PictureSizeBoxes, TheLastActiveBoxBlocksTheOthersHandlers)
{
    // After a key in a percent box, a pixel box set by code changes no percent.
    PictureSizeBoxes boxes = Shown(400, 300);
    boxes.keyDown(Box::WidthPercentB);
    // After a key in a percent box, a new width set by code leaves the percents and the height
    // alone.
    boxes.setText(Box::NewWidthB, "200");
    EXPECT_EQ(Sizes(boxes), std::make_tuple(QString("100"), QString("200"), QString("100"), QString("300")));
    // A picture of no size: the percents keep their texts.
    PictureSizeBoxes empty = Shown(0, 0);
    empty.keyDown(Box::NewWidthB);
    empty.setText(Box::NewWidthB, "50");
    EXPECT_EQ(empty.text(Box::WidthPercentB), "100");
}

TEST(PictureSizeBoxes, TheDefaultWidthIsCorrected)
{
    // Nothing, zero, negatives and text give 200; values under 32 are raised to 32; 32 and above
    // are kept.
    const struct
    {
        const char *typed;
        const char *text;
        int width;
    } cases[] = {{"0", "200", 200}, {"-5", "200", 200}, {"abc", "200", 200}, {"", "200", 200},
                 {"10", "32", 32},  {"31", "32", 32},   {"32", "32", 32},     {"500", "500", 500}};
    for (const auto &c : cases) {
        const DefaultWidth corrected = CorrectDefaultPictureWidth(c.typed);
        EXPECT_EQ(corrected.text, c.text) << c.typed;
        EXPECT_EQ(corrected.width, c.width) << c.typed;
    }
}
