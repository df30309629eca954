#include "platform/web/MouseInput.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"

namespace {

constexpr int DragDistance = 4; // px a press must travel before it becomes a drag

// Objects a click selects whole: a picture, or a table hit on its border
// (where the layout reports the table itself rather than a cell).
bool isControl(const HtmlElement &e)
{
    return e && (e.tagName() == u"IMG" || e.tagName() == u"TABLE");
}

} // namespace

MouseInput::MouseInput(HtmlDocument &document)
    : doc(document)
{
}

DomEvent MouseInput::event(const QString &type, QPoint client, int button, Qt::KeyboardModifiers modifiers) const
{
    DomEvent e;
    e.type = type;
    e.button = button;
    e.clientX = e.x = client.x();
    e.clientY = e.y = client.y();
    e.ctrlKey = modifiers & Qt::ControlModifier;
    e.altKey = modifiers & Qt::AltModifier;
    e.shiftKey = modifiers & Qt::ShiftModifier;
    if (elementAt)
        e.srcElement = elementAt(client);
    return e;
}

int MouseInput::positionAt(QPoint client) const
{
    RangeGeometry *g = DocumentEditing::of(doc).rangeGeometry();
    return g ? g->positionAtPoint(client) : -1;
}

void MouseInput::press(QPoint client, int button, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    DomWindow &window = DomWindow::of(doc);
    pressedButton = button;
    pressPoint = client;
    selecting = mayDrag = dragging = false;
    secondPress = doubleClick;
    if (doubleClick)
        return; // the old engine reports no second mousedown
    DomEvent down = event(QStringLiteral("mousedown"), client, button, modifiers);
    if (!window.fire(down) || button != 1)
        return;
    Selection &sel = selectionOf(doc);
    if (doc.isDesignMode() && isControl(down.srcElement)) {
        DomEvent control = event(QStringLiteral("controlselect"), client, 0, modifiers);
        if (window.fire(control)) {
            mayDrag = sel.selectControl(down.srcElement);
            return;
        }
    }
    int position = positionAt(client);
    if (position < 0)
        return;
    TextRange current = sel.createRange();
    if (!modifiers.testFlag(Qt::ShiftModifier) && sel.type() == u"Text" && position > current.startPosition()
        && position < current.endPosition()) {
        mayDrag = true; // a press inside the selection may start a drag
        return;
    }
    sel.moveCaretTo(position, modifiers.testFlag(Qt::ShiftModifier));
    DomEvent start = event(QStringLiteral("selectstart"), client, 0, modifiers);
    selecting = window.fire(start);
}

void MouseInput::move(QPoint client, Qt::KeyboardModifiers modifiers)
{
    DomWindow &window = DomWindow::of(doc);
    DomEvent moved = event(QStringLiteral("mousemove"), client, pressedButton, modifiers);
    // A cancelled move leaves the selection to the handler that made it.
    if (!window.fire(moved) && selecting)
        return;
    if (mayDrag && !dragging && (client - pressPoint).manhattanLength() >= DragDistance) {
        mayDrag = false;
        DomEvent start = event(QStringLiteral("dragstart"), client, pressedButton, modifiers);
        // Not cancelled, the view runs its drag and drop from here; cancelled, moves go on as moves.
        dragging = window.fire(start);
        return;
    }
    if (selecting && !dragging) {
        int position = positionAt(client);
        if (position >= 0)
            selectionOf(doc).moveCaretTo(position, true);
    }
}

bool MouseInput::release(QPoint client, int button, Qt::KeyboardModifiers modifiers)
{
    DomWindow &window = DomWindow::of(doc);
    bool wasPending = mayDrag && !dragging;
    bool dropping = dragging && button == 1;
    selecting = mayDrag = dragging = false;
    pressedButton = 0;
    DomEvent up = event(QStringLiteral("mouseup"), client, button, modifiers);
    window.fire(up);
    if (dropping) {
        drop(client, modifiers.testFlag(Qt::ControlModifier));
        return false;
    }
    if (button == 2) {
        DomEvent menu = event(QStringLiteral("contextmenu"), client, button, modifiers);
        window.fire(menu);
        return false;
    }
    if (button != 1)
        return false;
    Selection &sel = selectionOf(doc);
    if (secondPress) {
        secondPress = false;
        int position = positionAt(client);
        if (position >= 0 && sel.type() != u"Control") {
            // The word under the pointer is selected before ondblclick runs.
            TextRange word = sel.createRange();
            word.setPoints(DocumentEditing::of(doc).units().startPointAt(position),
                           DocumentEditing::of(doc).units().startPointAt(position));
            word.expand(QStringLiteral("word"));
            word.select();
        }
        DomEvent dbl = event(QStringLiteral("dblclick"), client, button, modifiers);
        window.fire(dbl);
        return false;
    }
    if (wasPending && sel.type() == u"Text") {
        // A press inside the selection that did not drag puts the caret there.
        int position = positionAt(client);
        if (position >= 0)
            sel.moveCaretTo(position, false);
    }
    DomEvent click = event(QStringLiteral("click"), client, button, modifiers);
    return window.fire(click);
}

void MouseInput::drop(QPoint client, bool copy)
{
    int position = positionAt(client);
    Selection &sel = selectionOf(doc);
    HtmlElement control = sel.controlElement();
    TextRange source = TextRange::create(doc);
    if (control)
        source.moveToElementText(control);
    else
        source = sel.createRange();
    if (position < 0 || source.isNull() || source.isCollapsed()
        || (position >= source.startPosition() && position <= source.endPosition()))
        return;
    QString html = control ? control.outerHTML() : source.htmlText();
    CaretUnits &units = DocumentEditing::of(doc).units();
    UndoGroup group(DocumentEditing::of(doc).undoStack());
    TextRange target = TextRange::fromPoints(doc, units.startPointAt(position), units.startPointAt(position));
    target.pasteHTML(html);
    if (!copy)
        source.deleteContents(true);
    target.select();
    // Inside the move's undo unit: what its handler tidies up goes back with the move.
    DomEvent end = event(QStringLiteral("dragend"), client, 1, copy ? Qt::ControlModifier : Qt::NoModifier);
    end.srcElement = control;
    DomWindow::of(doc).fire(end);
}
