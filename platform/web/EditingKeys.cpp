/*
 * Turns a keydown into the document's default editing action: keyPress fires the event to the
 * document's window, and applyDefault picks the action unless a handler cancelled it. Copy, select
 * all and the caret keys work in any document. Editing, undo and formatting keys act only in
 * design mode and go to EditCommands and WebClipboard. Caret keys move the selection's focus
 * through CaretUnits for characters and words, and through the layout's RangeGeometry for lines
 * and pages, then scroll the caret into view. execWB maps the control's numeric command ids to the
 * same operations.
 */
#include "platform/web/EditingKeys.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementGeometry.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/WebClipboard.h"

#include <QKeyEvent>
#include <algorithm>

namespace EditingKeys {

namespace {

// Key codes as keydown reports them in keyCode; letter keys are compared by their upper-case
// character, such as 'C'.
enum Key {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46
};

constexpr int DefaultPageHeight = 600; // the viewport of a view that is not shown

// The caret position a line key reaches, probed through the layout: the ends
// of the caret's line, or the point one line or one page above or below.
int lineTarget(HtmlDocument &document, int keyCode, int focus)
{
    RangeGeometry *g = DocumentEditing::of(document).rangeGeometry();
    std::vector<QRect> rects = g ? g->clientRects(focus, focus) : std::vector<QRect>();
    // Without a RangeGeometry, or with no rectangle for the caret, there is nothing to probe, and
    // the key gets no default action.
    if (rects.empty())
        return -1;
    QRect caret = rects.front();
    // A page is the body's client height but never less than one caret line, so a page probe from
    // the caret's middle always leaves its own line. It stays 600 without geometry or a body.
    int page = DefaultPageHeight;
    if (ElementGeometry *view = document.geometry(); view && document.body())
        page = std::max(view->clientBox(*document.body().node()).height(), caret.height());
    QPoint probe;
    switch (keyCode) {
    case Home:
        // Home and End probe far left or right of any text, at the middle height of the caret's
        // line.
        probe = {-1000000, caret.center().y()};
        break;
    case End:
        probe = {1000000, caret.center().y()};
        break;
    case Up:
        // Up and Down probe one pixel outside the caret's box and keep its left edge as the
        // horizontal position.
        probe = {caret.left(), caret.top() - 1};
        break;
    case Down:
        probe = {caret.left(), caret.bottom() + 1};
        break;
    case PageUp:
        probe = {caret.left(), caret.center().y() - page};
        break;
    case PageDown:
        probe = {caret.left(), caret.center().y() + page};
        break;
    default:
        return -1;
    }
    return g->positionAtPoint(probe);
}

bool moveCaret(HtmlDocument &document, const DomEvent &e, bool ctrl)
{
    Selection &sel = selectionOf(document);
    CaretUnits &units = DocumentEditing::of(document).units();
    TextRange &range = sel.liveRange();
    int focus = sel.focusPosition();
    int target = focus;
    switch (e.keyCode) {
    case Left:
    case Right: {
        bool forward = e.keyCode == Right;
        if (!e.shiftKey && !ctrl && sel.type() != u"None") {
            // A selection collapses to the side of the key.
            target = forward ? range.endPosition() : range.startPosition();
            break;
        }
        // Ctrl steps by word starts through CaretUnits; without Ctrl the caret moves one character
        // unit.
        if (ctrl)
            target = forward ? units.nextWordStart(focus) : units.previousWordStart(focus);
        else
            target = units.stepCharacters(focus, forward ? 1 : -1);
        break;
    }
    case Home:
    case End:
        // Ctrl+Home and Ctrl+End jump to the document's ends, 0 and units.length(); plain Home and
        // End fall through to the line probe.
        if (ctrl) {
            target = e.keyCode == Home ? 0 : units.length();
            break;
        }
        [[fallthrough]];
    case Up:
    case Down:
    case PageUp:
    case PageDown:
        target = lineTarget(document, e.keyCode, focus);
        // A failed probe leaves the caret where it is and reports no default action, so the key is
        // not consumed.
        if (target < 0)
            return false;
        break;
    default:
        return false;
    }
    // Shift is passed through so the move extends the selection rather than collapsing it at the
    // target.
    sel.moveCaretTo(target, e.shiftKey);
    // Going to the start shows the document from its very top, the body's margin included.
    if (ctrl && e.keyCode == Home && document.body() && document.body().setScrollTop(0))
        return true;
    // A caret moved by a key is brought into view.
    if (RangeGeometry *g = DocumentEditing::of(document).rangeGeometry())
        g->ensureVisible(sel.focusPosition(), sel.focusPosition());
    // Going to the end shows the document's very end, the body's margin included, not only the caret's line.
    if (ctrl && e.keyCode == End && !e.shiftKey && document.body())
        document.body().setScrollTop(document.body().scrollHeight());
    return true;
}

bool typesText(const QString &typed)
{
    // Text counts as typed only when it is non-empty and every character is printable or the
    // no-break space, so control characters in a key's text are never inserted.
    return !typed.isEmpty()
        && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint() || c == QChar(0xA0); });
}

} // namespace

bool applyDefault(HtmlDocument &document, const DomEvent &e, const QString &typed)
{
    bool design = document.isDesignMode();
    bool ctrl = e.ctrlKey && !e.altKey; // Ctrl+Alt is AltGr, which types
    // Copy and select all come first and work outside design mode too.
    if (ctrl) {
        switch (e.keyCode) {
        case 'C':
        case Insert:
            return WebClipboard::copy(document);
        case 'A':
            return TextRange::create(document).select();
        default:
            break;
        }
    }
    // Caret keys also move in documents not in design mode; everything below edits, and needs
    // design mode.
    if (moveCaret(document, e, ctrl))
        return true;
    if (!design)
        return false;
    if (ctrl) {
        switch (e.keyCode) {
        case 'Z':
            return e.shiftKey ? EditCommands::redo(document) : EditCommands::undo(document);
        case 'Y':
            return EditCommands::redo(document);
        case 'X':
            return WebClipboard::cut(document);
        case 'V':
            return WebClipboard::paste(document);
        case 'B':
            return EditCommands::execCommand(document, QStringLiteral("Bold"));
        case 'I':
            return EditCommands::execCommand(document, QStringLiteral("Italic"));
        case 'U':
            return EditCommands::execCommand(document, QStringLiteral("Underline"));
        default:
            break;
        }
    }
    switch (e.keyCode) {
    case Enter:
        return e.shiftKey ? EditCommands::insertLineBreak(document) : EditCommands::insertParagraph(document);
    case Backspace:
        return EditCommands::deleteBackward(document, ctrl);
    case Delete:
        // Shift+Delete cuts and Shift+Insert pastes. Plain Insert has no default action, and
        // Ctrl+Insert was already taken above as copy.
        return e.shiftKey ? WebClipboard::cut(document) : EditCommands::deleteForward(document, ctrl);
    case Insert:
        return e.shiftKey && WebClipboard::paste(document);
    case Tab:
        // Tab has no editing action here, so it is left unconsumed.
        return false;
    default:
        break;
    }
    // Typing needs Ctrl and Alt both up or both down (AltGr). A Ctrl+letter not handled above
    // therefore types nothing.
    if (e.ctrlKey == e.altKey && typesText(typed))
        return EditCommands::typeText(document, typed);
    return false;
}

bool keyPress(HtmlDocument &document, const QKeyEvent &event)
{
    DomEvent keydown = KeyDownEvent(event);
    // fire returns false when a handler cancelled the keydown; the key then counts as consumed
    // without its default action.
    if (!DomWindow::of(document).fire(keydown))
        return true;
    return applyDefault(document, keydown, event.text());
}

bool execWB(HtmlDocument &document, int commandId)
{
    // Each id runs the same operation as its key, so id 11 and Ctrl+X both reach
    // WebClipboard::cut.
    switch (commandId) {
    case 11:
        return WebClipboard::cut(document);
    case 12:
        return WebClipboard::copy(document);
    case 13:
        return WebClipboard::paste(document);
    case 15:
        return EditCommands::undo(document);
    case 16:
        return EditCommands::redo(document);
    case 33:
        return EditCommands::deleteSelection(document);
    default:
        return false;
    }
}

} // namespace EditingKeys
