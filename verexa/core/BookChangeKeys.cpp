/*
 * Decides from a Windows virtual-key code and the Ctrl and Shift states whether a key press edits
 * the book.
 */
#include "verexa/core/BookChangeKeys.h"

namespace verexa {

bool KeyChangesBook(int keyCode, bool ctrl, bool shift)
{
    // Shift is checked before Ctrl, so Ctrl+Shift+Insert counts as a paste and Ctrl+Shift+V does
    // not.
    if (shift)
        return keyCode == 45; // Shift+Insert pastes
    if (ctrl)
        return keyCode == 86; // Ctrl+V
    const bool unchanging = (keyCode >= 17 && keyCode <= 20) || keyCode == 27 || (keyCode >= 33 && keyCode <= 40)
                            || keyCode == 45 || (keyCode >= 91 && keyCode <= 93) || (keyCode >= 112 && keyCode <= 123)
                            || keyCode == 144 || keyCode == 145;
    return !unchanging;
}

} // namespace verexa
