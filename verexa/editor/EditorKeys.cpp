/*
 * Turns a key press in the source view into an editing command and decides whether the browser's
 * own handling of the key is cancelled. EditorKeyCommand tests, in this order: F3 to F5 without
 * Ctrl, Escape, Tab, a plain Backspace over a bare "&", then the Ctrl or Shift table. Only a key
 * that ran a command has its event cancelled. Every key other than the three file keys returns
 * None.
 */
#include "verexa/editor/EditorKeys.h"

#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/NodeShifting.h"
#include "verexa/editor/RePaint.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewPaste.h"

namespace verexa {

namespace {

// Windows virtual-key codes; the letters use their upper-case character codes, so B is 66.
enum Key {
    Backspace = 8,
    Tab = 9,
    Escape = 27,
    Insert = 45,
    Delete = 46,
    B = 66,
    C = 67,
    H = 72,
    I = 73,
    T = 84,
    V = 86,
    X = 88,
    Y = 89,
    Z = 90,
    F3 = 114,
    F4 = 115,
    F5 = 116
};

// The Ctrl commands; false for a key without one.
bool runCtrlCommand(int keyCode)
{
    switch (keyCode) {
    case Z: UndoEdits(); return true;
    case Y: RedoEdits(); return true;
    case X: CopySelection(true); return true;
    case C:
    case Insert: CopySelection(false); return true;
    case V: PasteTextIntoView(); return true;
    case T: CopySelectionText(); return true;
    case H: PasteHtmlIntoView(); return true;
    case B: WrapSelectionInFbTag(QStringLiteral("Bold")); return true;
    case I: WrapSelectionInFbTag(QStringLiteral("Italic")); return true;
    default: return false;
    }
}

bool runShiftCommand(int keyCode)
{
    switch (keyCode) {
    case Insert: PasteTextIntoView(); return true;
    case Delete: CopySelection(true); return true;
    default: return false;
    }
}

} // namespace

FileKeyCommand EditorKeyCommand(int keyCode, bool ctrl, bool alt, bool shift)
{
    Q_UNUSED(alt);
    if (!ctrl) {
        switch (keyCode) {
        case F3: return FileKeyCommand::Open;
        case F4: return FileKeyCommand::Save;
        case F5: return FileKeyCommand::SaveAs;
        default: break;
        }
    }
    // Escape repaints the selected lines; with textMode false, RePaintSelection leaves the empty
    // string untouched.
    if (keyCode == Escape) {
        CancelViewEvent();
        QString none;
        RePaintSelection(false, none);
        return FileKeyCommand::None;
    }
    // Shift+Tab goes on to the tables below, and neither table has Tab, so the browser handles it.
    if (keyCode == Tab && !shift) {
        CancelViewEvent();
        if (ctrl)
            ShiftNodeLeft();
        else
            ShiftNodeRight();
        return FileKeyCommand::None;
    }
    if (keyCode == Backspace && !ctrl && !shift && DeleteBareAmpersandAtCaret(false)) {
        CancelViewEvent();
        return FileKeyCommand::None;
    }
    // With Ctrl held, Shift is not tested, so Ctrl+Shift+Z still undoes.
    const bool ran = ctrl ? runCtrlCommand(keyCode) : shift && runShiftCommand(keyCode);
    if (ran)
        CancelViewEvent();
    return FileKeyCommand::None;
}

} // namespace verexa
