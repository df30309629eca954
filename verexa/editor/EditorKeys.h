// The source view's key table: which command a key press runs and whether the
// browser's own handling of the key is cancelled.
#pragma once

namespace verexa {

// The file commands of the table belong to the main window, which runs them.
enum class FileKeyCommand { None, Open, Save, SaveAs };

// Runs the editing command of the key (a Windows virtual-key code) and cancels
// the key event where the table says so; Alt is never looked at. F3, F4 and F5
// without Ctrl are handed back for the main window to run, uncancelled.
FileKeyCommand EditorKeyCommand(int keyCode, bool ctrl, bool alt, bool shift);

} // namespace verexa
