// The on-screen keyboards: sizes, key tables against the Unicode character
// database, and a key click that inserts without taking the focus.
#include "quillery/charswin/OnScreenKeyboard.h"

#include <QFile>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The code points the Unicode character database names, below U+10000.
QSet<int> AssignedCodePoints()
{
    QSet<int> assigned;
    QFile data(QStringLiteral("/usr/share/unicode/UnicodeData.txt"));
    // When the database cannot be opened, the set stays empty and the table test stops on its
    // assertion instead of failing once for each key.
    if (!data.open(QIODevice::ReadOnly))
        return assigned;
    while (!data.atEnd()) {
        bool ok = false;
        // Each data line starts with the code point in hex before its first semicolon: "0041;..."
        // gives 65. A line whose first field is not hex leaves ok false and is skipped.
        const int code = data.readLine().split(';').value(0).toInt(&ok, 16);
        // Keys hold char16_t codes, so only code points below U+10000 are needed.
        if (ok && code < 0x10000)
            assigned.insert(code);
    }
    return assigned;
}

} // namespace

TEST(Keyboards, SizesFollowTheLastRowAndTheOverlaps)
{
    struct Case
    {
        KeyboardKind kind;
        int keys;
        double width;
        double height;
        double firstTop;
    };
    // Each case gives a keyboard, its key count, the width and height from GeometryOf at 15 and
    // 15, and the top of its first key. Test three checks the Greek window at these figures
    // divided by 15.
    const Case cases[] = {
        {KeyboardKind::Misc, 64, 9210, 890, 150},
        {KeyboardKind::MiddleEurope, 128, 8890, 1595, 165},
        {KeyboardKind::Greek, 49, 6215, 810, 150},
        {KeyboardKind::WesternEurope, 64, 8890, 855, 165},
        {KeyboardKind::Match, 36, 5400, 890, 150},
    };
    for (const Case &c : cases) {
        const KeyboardLayout &layout = LayoutOf(c.kind);
        const KeyboardGeometry geometry = GeometryOf(layout, 15, 15);
        EXPECT_EQ(layout.keyCodes.size(), c.keys) << layout.windowName.toStdString();
        // Counting both tables shows that every code has exactly one key rectangle.
        EXPECT_EQ(geometry.keys.size(), c.keys);
        EXPECT_DOUBLE_EQ(geometry.width, c.width) << layout.windowName.toStdString();
        EXPECT_DOUBLE_EQ(geometry.height, c.height) << layout.windowName.toStdString();
        EXPECT_DOUBLE_EQ(geometry.keys.front().top(), c.firstTop);
    }
    // Only the misc keyboard ends with its last key; the others lie 2 px beyond it.
    EXPECT_DOUBLE_EQ(GeometryOf(LayoutOf(KeyboardKind::Misc), 15, 15).keys.back().right(), 9210);
    // 30 units are the 2 px of the comment above at 15 units per pixel.
    EXPECT_DOUBLE_EQ(GeometryOf(LayoutOf(KeyboardKind::Match), 15, 15).keys.back().right(), 5400 - 30);
}

TEST(Keyboards, KeyTablesHoldAssignedCharactersOnly)
{
    const QSet<int> assigned = AssignedCodePoints();
    ASSERT_FALSE(assigned.isEmpty()) << "the unicode-data package is missing";
    for (KeyboardKind kind : {KeyboardKind::Match, KeyboardKind::Greek, KeyboardKind::WesternEurope,
                              KeyboardKind::MiddleEurope, KeyboardKind::Misc}) {
        const KeyboardLayout &layout = LayoutOf(kind);
        // The set drops repeats, so its size matches the table only when no code appears twice.
        QSet<int> seen;
        for (char16_t code : layout.keyCodes) {
            EXPECT_TRUE(assigned.contains(code)) << layout.windowName.toStdString() << " " << int(code);
            seen.insert(code);
        }
        EXPECT_EQ(seen.size(), layout.keyCodes.size()) << layout.windowName.toStdString();
    }
    const KeyboardLayout &greek = LayoutOf(KeyboardKind::Greek);
    EXPECT_EQ(greek.keyCodes.value(16), 0x03A1); // the 17th key, before the gap at U+03A2
    // Index 17 goes straight to U+03A3, so the table has no key for the skipped code.
    EXPECT_EQ(greek.keyCodes.value(17), 0x03A3);
    EXPECT_EQ(greek.keyCodes.value(24), 0x03B1); // row 2 starts with the small letters
    EXPECT_EQ(LayoutOf(KeyboardKind::Misc).keyCodes.value(63), 0x261E);
}

TEST(Keyboards, AKeyInsertsItsCharacterAndNeverTakesTheFocus)
{
    QList<int> inserted;
    // The callback only records each code it is given, which makes the insertion order checkable.
    OnScreenKeyboard keyboard(KeyboardKind::Greek, [&](int code) { inserted << code; });
    EXPECT_TRUE(keyboard.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(keyboard.windowFlags() & Qt::FramelessWindowHint);
    // Integer division: 6215 / 15 is 414 and 810 / 15 is 54.
    EXPECT_EQ(keyboard.size(), QSize(6215 / 15, 810 / 15));
    keyboard.key(16)->click();
    // Key 48 is the last of the 49 Greek keys.
    keyboard.key(48)->click();
    EXPECT_EQ(inserted, (QList<int>{0x03A1, 0x03C9}));
    // Every key button refuses focus as well, so a click leaves the focus where the user was
    // typing.
    for (QPushButton *key : keyboard.findChildren<QPushButton *>())
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
}
