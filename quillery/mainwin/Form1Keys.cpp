// Keys of the book view: the chain of takers, change tracking by key, and the
// keyboard commands. A taker that an owner answers "taken" has done the key's
// work, so the view's own action is cancelled; a taker nobody answers leaves
// the key to the view, so typing, Enter, Delete and undo keep working.
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/BookOpeningState.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/MouseState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QString>

namespace {

// The values are the key codes that DOM key events carry. Letter keys are compared against
// upper-case literals such as 'Z', because a letter's key code equals its upper-case character
// code. F1 to F12 run from 112 to 123, so VkF1 + n is the key F(n+1).
enum Vk {
    VkBackspace = 8, VkTab = 9, VkEnter = 13, VkEsc = 27, VkSpace = 32, VkPageUp = 33, VkPageDown = 34,
    VkEnd = 35, VkHome = 36, VkUp = 38, VkDown = 40, VkInsert = 45, VkDelete = 46, VkF1 = 112, VkF12 = 123
};

// Structure keys are handled only while the book's format is kept or its HTML is reformatted.
// Otherwise onkeydown skips StructureEditingKey, and those keys go to KeyboardCommand and the
// view.
bool StructureKeysOn()
{
    return KeepBookFormat || ReformatHtml;
}

} // namespace

// Setting returnValue to false stops the view's own action for the key. Without a bound window or
// a current event, nothing happens.
void Form1Window::CancelCurrentEvent()
{
    if (HTW && HTW->event())
        HTW->event()->returnValue = false;
}

// The stages run in a fixed order, and each early return hides the key from every later stage.
// Find keys come first, then Space, angle quotes, paging, structure keys, and finally the keyboard
// commands.
void Form1Window::FileDoc_onkeydown()
{
    TripleClickPending = false;
    if (!HTW || !HTW->event())
        return;
    const DomEvent &e = *HTW->event();
    const int key = e.keyCode;
    const bool ctrl = e.ctrlKey, alt = e.altKey, shift = e.shiftKey;
    // A taker that did the key's work cancels the view's own action for it.
    const auto take = [this](const auto &entry, auto... args) {
        if (CallEntry(entry, args...).taken())
            CancelCurrentEvent();
    };

    // A taken find key returns without cancelling the event. Unlike the other takers, it leaves
    // the view's action as it is.
    if (CallEntry(Entries::HandleFindKeys, key, shift, ctrl, alt).taken())
        return;
    // Space stops here whether it is taken or not. If no taker takes it, the view types the space
    // itself.
    if (key == VkSpace) {
        take(Entries::TypeSpaceCharacter, ctrl);
        return;
    }
    if (CallEntry(Entries::InsertAngleQuoteForKey, key, ctrl, alt, shift, e.text).taken()) {
        CancelCurrentEvent();
        return;
    }
    // Paging keys are diverted only in "PM" scroll mode. In any other mode, Home, End, arrows and
    // page keys fall through to the structure keys and to the view's own scrolling.
    if (ScrollMode == QLatin1String("PM")) {
        const Entry<> *paging = nullptr;
        switch (key) {
        case VkPageUp: paging = &Entries::ScrollPageUp; break;
        case VkPageDown: paging = &Entries::ScrollPageDown; break;
        case VkEnd: paging = &Entries::GoToLastPage; break;
        case VkHome: paging = &Entries::GoToFirstPage; break;
        case VkUp: paging = &Entries::ScrollLineUp; break;
        case VkDown: paging = &Entries::ScrollLineDown; break;
        default: break;
        }
        if (paging) {
            // The flag is set before the taker runs, so it is set even when nobody takes the key.
            PageKeyScrolled = true;
            take(*paging);
            return;
        }
    }
    if (StructureKeysOn() && StructureEditingKey(key, ctrl, shift))
        return;
    KeyboardCommand(key, ctrl, alt);
}

// Returns true for every key it recognises, taken or not, so onkeydown stops. An untaken key keeps
// the view's default: for example, an untaken Enter still lets the view split the line itself.
bool Form1Window::StructureEditingKey(int key, bool ctrl, bool shift)
{
    const auto take = [this](const auto &entry, auto... args) {
        if (CallEntry(entry, args...).taken())
            CancelCurrentEvent();
        return true;
    };
    if (!shift && !ctrl && key == VkDelete)
        return take(Entries::EditorDeleteSelection, true, false);
    if (!shift && !ctrl && key == VkBackspace)
        return take(Entries::EditorDeleteSelection, true, true);
    // Enter and Tab match with any modifiers. Delete and Backspace match only without Shift and
    // Ctrl, because Shift+Delete is a cut further down.
    if (key == VkEnter)
        return take(Entries::SplitParagraphOnEnter);
    if (key == VkTab)
        return take(Entries::PasteParagraphIndent);
    if (ctrl) {
        switch (key) {
        case 'T': return take(Entries::CopySelectionAsText);
        case 'Z': return take(Entries::UndoRedo, QStringLiteral("undo"));
        case 'Y': return take(Entries::UndoRedo, QStringLiteral("redo"));
        case 'X': return take(Entries::CopyCutSelectionToClipboard, true, false);
        case 'C':
        // Ctrl+Insert copies like Ctrl+C. Shift+Insert and Shift+Delete below reach the same paste
        // and cut entries as Ctrl+V and Ctrl+X.
        case VkInsert: return take(Entries::CopyCutSelectionToClipboard, false, false);
        case 'V': return take(Entries::PasteClipboardFormatted, false, ClickDragged());
        default: break;
        }
    }
    if (shift && key == VkInsert)
        return take(Entries::PasteClipboardFormatted, false, ClickDragged());
    if (shift && key == VkDelete)
        return take(Entries::CopyCutSelectionToClipboard, true, false);
    // False lets onkeydown go on to KeyboardCommand.
    return false;
}

// Only Esc and the function-key block can end early, so one key can run several blocks. For
// example, Ctrl+Alt+U first formats the selection as underline, then AltKeyCommand turns it to
// upper case.
void Form1Window::KeyboardCommand(int keyCode, bool ctrl, bool alt)
{
    // Block 1: Esc removes the character formatting around the caret or of the selected text.
    if (keyCode == VkEsc) {
        // Esc on an empty book, or with no document, ends the whole command.
        bool empty = false;
        EmptyBookCheck(false, empty);
        if (empty || !FileDoc)
            return;
        Selection &selection = selectionOf(*FileDoc);
        const QString type = selection.type();
        TextRange range = selection.createRange();
        // With only a caret, the range is widened back to the start of the word and one character
        // forward. Any selection that is neither "None" nor "Text" is left alone, and the command
        // ends.
        if (type == QLatin1String("None")) {
            range.moveStart(QStringLiteral("word"), -1);
            range.moveEnd(QStringLiteral("character"), 1);
        } else if (type != QLatin1String("Text")) {
            return;
        }
        range.execCommand(QStringLiteral("RemoveFormat"));
    }

    // Block 2: the function keys, whatever Alt does.
    if (!ctrl && keyCode >= VkF1 && keyCode <= VkF12 && !FunctionKeyCommand(keyCode))
        return;

    // Block 3: Ctrl.
    if (ctrl) {
        // The loop runs once for each digit from '1' up to the key, so Ctrl+3 pastes three
        // "&nbsp;". The event is not cancelled here.
        if (keyCode >= '1' && keyCode <= '4' && FileDoc) {
            QString spaces;
            for (int i = '1'; i <= keyCode; ++i)
                spaces += QStringLiteral("&nbsp;");
            selectionOf(*FileDoc).createRange().pasteHTML(spaces);
        }
        const auto format = [this](const char *kind) {
            if (CallEntry(Entries::FormatSelectedText, QLatin1String(kind)).available)
                CancelCurrentEvent();
            else
                NotAvailableYet(QStringLiteral("FormatSelectedText"));
        };
        switch (keyCode) {
        case 'D': RunCommand(Entries::ShowFf2Description); break;
        case 'B': format("bold"); break;
        case 'I': format("italic"); break;
        case 'U': format("underline"); break;
        default: break;
        }
    }

    // Block 4: Alt.
    if (alt)
        AltKeyCommand(keyCode);
}

// False when an empty view refused the command, so that no later block runs.
bool Form1Window::FunctionKeyCommand(int keyCode)
{
    // Only F3 asks this. It reports the flag that EmptyBookCheck fills in.
    const auto refusedOnEmptyView = [this] {
        bool empty = false;
        EmptyBookCheck(false, empty);
        return empty;
    };
    switch (keyCode) {
    case VkF1:
        ShowMainHelp();
        break;
    case VkF1 + 1: ShowFormCommand(Entries::FindReplaceWbF, FormShow::Owned); break;
    case VkF1 + 2:
        if (refusedOnEmptyView())
            return false;
        ShowFormCommand(Entries::ElementBrowserF, FormShow::Shown);
        break;
    case VkF1 + 3: ShowFormCommand(Entries::BookMarksF, FormShow::Owned); break;
    case VkF1 + 4: InsertPictureCommand(); break;
    case VkF1 + 5: ShowFormCommand(Entries::CleanUpF, FormShow::Shown); break;
    case VkF1 + 6: ShowFormCommand(Entries::Fb2SectionEditorF, FormShow::Shown); break;
    case VkF1 + 7:
    case VkF1 + 9:
        if (!MakeBookFileCommand(keyCode == VkF1 + 7 ? Entries::Fb2F : Entries::MakeLwFileF))
            return false;
        break;
    case VkF1 + 8: ShowFormCommand(Entries::InputSettingsF, FormShow::Shown); break;
    case VkF1 + 10: RunCommand(Entries::RunVerexa); break;
    case VkF12: BookCorrectorCommand(); break;
    default: break;
    }
    return true;
}

// Every Alt command goes through RunCommand and never cancels the event. formatAs passes the last
// click point along with the element kind.
void Form1Window::AltKeyCommand(int keyCode)
{
    const auto formatAs = [this](const char *kind) {
        RunCommand(Entries::FormatSelectionAs, ClickPoint(), QLatin1String(kind), false, false, false, false);
    };
    const auto formatText = [](const char *kind) {
        RunCommand(Entries::FormatSelectedText, QLatin1String(kind));
    };
    switch (keyCode) {
    case 'F':
    case 'C':
        // Alt+F and Alt+C act only on a text selection. Alt+C prefixes ViewTextColor with '#', so
        // ViewTextColor must not start with '#'.
        if (FileDoc && selectionOf(*FileDoc).type() == QLatin1String("Text")) {
            if (keyCode == 'F')
                selectionOf(*FileDoc).createRange().execCommand(QStringLiteral("RemoveFormat"));
            else
                selectionOf(*FileDoc).createRange().execCommand(QStringLiteral("ForeColor"), false,
                                                                 QLatin1Char('#') + ViewTextColor);
        }
        break;
    case 'T': formatAs("title"); break;
    case 'S': formatAs("subtitle"); break;
    case 'P': formatAs("paragraph"); break;
    case 'E': formatAs("epigraph"); break;
    case 'V': formatAs("verse"); break;
    case 'A': formatAs("txtaut"); break;
    case 'U': formatText("upper case"); break;
    case 'L': formatText("lower case"); break;
    case 'G': formatText("proper case"); break;
    case 'Q':
    // Alt+Q and Alt+W both split the paragraph, the same entry Enter uses among the structure
    // keys.
    case 'W': RunCommand(Entries::SplitParagraphOnEnter); break;
    case 'Z': RunCommand(Entries::InsertBreaksAroundElement); break;
    case 'X': RunCommand(Entries::InsertPageBreakAtElement, QStringLiteral("after")); break;
    case '1': RunCommand(Entries::ShiftSelectedWords, QStringLiteral("left")); break;
    case 'I': RunCommand(Entries::PasteClipboardFormatted, true, ClickDragged()); break;
    default: break;
    }
}

void Form1Window::InsertPictureCommand()
{
    // The picture window decides itself whether it is open; a second open changes nothing.
    ShowFormCommand(Entries::InsertHTMLPicture, FormShow::Shown);
}

void Form1Window::BookCorrectorCommand()
{
    // The tool window always comes back full size in its docked place.
    ToolFloatShrunk = 0;
    // The old window is unloaded first, so that ToolFloatF builds a new one. It is owned by this
    // form only when ToolFloatOwned is set.
    UnloadToolFloatF();
    ShowForm(ToolFloatF(ToolFloatOwned ? this : nullptr), ToolFloatOwned ? FormShow::Owned : FormShow::Shown, this);
    // Docking follows the show, so the new window takes its docked place.
    DockToolWindow();
}
