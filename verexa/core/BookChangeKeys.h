// Which keys change the book's text, for the view's change tracking.
#pragma once

namespace verexa {

// True when the key (a Windows virtual-key code) changes the text: with Shift only
// Shift+Insert, with Ctrl only Ctrl+V, otherwise every key but the modifiers, Esc,
// paging and arrows, Insert, the system keys and F1-F12. Alt is not consulted.
bool KeyChangesBook(int keyCode, bool ctrl, bool shift);

} // namespace verexa
