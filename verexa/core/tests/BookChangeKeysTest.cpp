#include "verexa/core/BookChangeKeys.h"

#include <gtest/gtest.h>

using namespace verexa;

TEST(VerexaBookChangeKeys, OnlyKeysThatEditTheTextMarkTheBookChanged)
{
    const struct {
        int key;
        bool ctrl, shift, changes;
    } cases[] = {
        {65, false, false, true},   // a letter
        {46, false, false, true},   // Delete
        {8, false, false, true},    // Backspace
        {13, false, false, true},   // Enter
        {16, false, false, true},   // Shift alone is not in the quiet list
        {17, false, false, false},  // Ctrl
        {20, false, false, false},  // Caps Lock
        {27, false, false, false},  // Esc
        {33, false, false, false},  // Page Up
        {40, false, false, false},  // down arrow
        {45, false, false, false},  // Insert
        {92, false, false, false},  // a Windows key
        {112, false, false, false}, // F1
        {123, false, false, false}, // F12
        {124, false, false, true},  // F13 is no exception
        {144, false, false, false}, // Num Lock
        {145, false, false, false}, // Scroll Lock
        {45, false, true, true},    // Shift+Insert pastes
        {65, false, true, false},   // Shift+letter: left to the document's change notice
        {86, true, false, true},    // Ctrl+V
        {88, true, false, false},   // Ctrl+X
        {45, true, false, false},   // Ctrl+Insert copies
        {86, true, true, false},    // Shift wins over Ctrl
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyChangesBook(c.key, c.ctrl, c.shift), c.changes) << c.key << ' ' << c.ctrl << c.shift;
}
