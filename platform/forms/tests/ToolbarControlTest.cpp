/*
 * Tests ToolbarControl: inserting buttons by index with unique keys, removing and clearing them,
 * check buttons, pictures taken from normal and hot picture lists, drop-down menus and double
 * clicks on the free surface. Filled makes single-colour 16 x 16 pictures, so one sampled pixel
 * tells which picture an icon shows. Keys lists the button keys in bar order for comparison.
 */
#include "platform/forms/ToolbarControl.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QPixmap Filled(Qt::GlobalColor color)
{
    QPixmap picture(16, 16);
    picture.fill(color);
    return picture;
}

QStringList Keys(const ToolbarControl &bar)
{
    QStringList keys;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        keys << bar.Button(i).Key;
    return keys;
}

TEST(ToolbarControlTest, InsertsAtPlacesRefusesTakenKeysRemovesAndClears)
{
    ToolbarControl bar(QStringLiteral("bar"));
    // Inserting "a" at index 0 pushes "b" to index 1.
    ASSERT_TRUE(bar.InsertButton(0, QStringLiteral("b"), QString(), tbrDefault, 0));
    ASSERT_TRUE(bar.InsertButton(0, QStringLiteral("a"), QString(), tbrDefault, 0));
    // An index equal to the button count appends the button.
    ASSERT_TRUE(bar.InsertButton(2, QString(), QString(), tbrSeparator, 0));
    ASSERT_TRUE(bar.InsertButton(3, QString(), QString(), tbrSeparator, 0)); // separators share the empty key
    // Inserting "c" at index 1 gives a, c, b and the two separators.
    ASSERT_TRUE(bar.InsertButton(1, QStringLiteral("c"), QString(), tbrPlaceholder, 0));
    EXPECT_EQ(Keys(bar), (QStringList{"a", "c", "b", "", ""}));
    // A key already in use is refused at any index.
    EXPECT_FALSE(bar.InsertButton(0, QStringLiteral("b"), QString(), tbrDefault, 0));
    // Index 9 lies past the five buttons, so the insert is refused.
    EXPECT_FALSE(bar.InsertButton(9, QStringLiteral("d"), QString(), tbrDefault, 0));
    EXPECT_EQ(bar.IndexOfKey(QStringLiteral("b")), 2);
    // Every button, separators and placeholder included, has an action on the bar.
    EXPECT_EQ(bar.actions().size(), 5);

    // Removing index 1 drops "c".
    bar.RemoveButton(1);
    EXPECT_EQ(Keys(bar), (QStringList{"a", "b", "", ""}));
    bar.ClearButtons();
    EXPECT_EQ(bar.ButtonCount(), 0);
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST(ToolbarControlTest, CheckButtonClickReportsTheNewStateAndPicturesFollowTheLists)
{
    ImageList normal{{Filled(Qt::red), Filled(Qt::green)}};
    ImageList hot{{Filled(Qt::blue), Filled(Qt::yellow)}};
    ToolbarControl bar(QStringLiteral("bar"));
    // Picture 2 selects the second picture of each list, which the green and yellow pixels below
    // confirm.
    ASSERT_TRUE(bar.InsertButton(0, QStringLiteral("check"), QString(), tbrCheck, 2));
    bar.SetImageList(&normal);
    bar.SetHotImageList(&hot);
    bar.show();
    int valueAtClick = -1;
    // The value read inside the handler is already the new state: the first click turns 0 into 1,
    // and the second turns it back to 0.
    QObject::connect(&bar, &ToolbarControl::ButtonClick, &bar,
                     [&](int index) { valueAtClick = bar.Button(index).Value; });
    QTest::mouseClick(bar.ButtonWidget(0), Qt::LeftButton);
    EXPECT_EQ(valueAtClick, 1);
    QTest::mouseClick(bar.ButtonWidget(0), Qt::LeftButton);
    EXPECT_EQ(valueAtClick, 0);

    const QIcon icon = bar.actions().first()->icon();
    // Normal mode takes its picture from the normal list and Active mode from the hot list.
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage().pixel(4, 4), QColor(Qt::green).rgb());
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Active).toImage().pixel(4, 4), QColor(Qt::yellow).rgb());
    // Taking the list away leaves the button with no icon.
    bar.SetImageList(nullptr);
    EXPECT_TRUE(bar.actions().first()->icon().isNull());
}

TEST(ToolbarControlTest, DropDownMenuCaptionAndFreeSurfaceDoubleClick)
{
    ToolbarControl bar(QStringLiteral("bar"));
    ASSERT_TRUE(bar.InsertButton(0, QStringLiteral("drop"), QStringLiteral("Drop"), tbrDropdown, 0));
    ToolbarButtonFields fields = bar.Button(0);
    // The third field of an entry, false here, disables "two" in the menu.
    fields.ButtonMenus = std::make_shared<QList<ButtonMenuEntry>>(
        QList<ButtonMenuEntry>{{QStringLiteral("one"), QStringLiteral("One")},
                               {QStringLiteral("two"), QStringLiteral("Two"), false}});
    // Button returns a copy, so the menu appears only once SetButton applies the fields.
    bar.SetButton(0, fields);
    bar.resize(300, 40);
    bar.show();
    QSignalSpy menuClicks(&bar, &ToolbarControl::ButtonMenuClick);
    QMenu *menu = bar.actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    menu->actions().at(0)->trigger();
    ASSERT_EQ(menuClicks.size(), 1);
    // The second argument of the signal is the key of the menu entry that was clicked.
    EXPECT_EQ(menuClicks.first().at(1).toString(), QStringLiteral("one"));
    auto *button = qobject_cast<QToolButton *>(bar.ButtonWidget(0));
    ASSERT_NE(button, nullptr);
    // With a caption set, the button shows its text under the icon.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    QSignalSpy doubleClicks(&bar, &ToolbarControl::DblClick);
    // The point at x = 290 in the 300 px bar lies to the right of the only button, on free
    // surface.
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(290, 20));
    EXPECT_EQ(doubleClicks.size(), 1);
}

} // namespace
