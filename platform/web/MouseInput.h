#pragma once

// A view's mouse input turned into the document's events and their default
// actions, in the old engine's order: a click gives mousedown, mouseup,
// click; a double click then gives mouseup and dblclick for the second press
// (no second mousedown), after the word under the pointer was selected. The
// right button's release gives contextmenu; there is no built-in menu.
//
// Default actions: a press puts the caret (Shift extends the selection), a
// drag selects (unless onselectstart was cancelled), a press on a picture
// (or on a table's border) in a design-mode document selects it whole unless
// oncontrolselect was cancelled, and a press inside the selection followed by a move raises
// ondragstart; when that is not cancelled, the release moves the selection
// (or the selected object) to the drop point as one undo unit, Ctrl copies
// it; ondragend (the dragged object as its source) ends the drag inside that
// unit. Caret positions come from the document's RangeGeometry.

#include "platform/web/DomEvents.h"

#include <QPoint>
#include <functional>

class HtmlDocument;

class MouseInput
{
public:
    explicit MouseInput(HtmlDocument &document);

    // The element under a client point (from the layout); BODY or null elsewhere.
    std::function<HtmlElement(QPoint)> elementAt;

    // `button` 1 left, 2 right, 4 middle. `doubleClick` for the second press of a double click.
    void press(QPoint client, int button, Qt::KeyboardModifiers modifiers, bool doubleClick = false);
    // True when the release made a click whose default action runs (no handler cancelled it).
    bool release(QPoint client, int button, Qt::KeyboardModifiers modifiers);
    void move(QPoint client, Qt::KeyboardModifiers modifiers);

private:
    DomEvent event(const QString &type, QPoint client, int button, Qt::KeyboardModifiers modifiers) const;
    int positionAt(QPoint client) const;
    void drop(QPoint client, bool copy);

    HtmlDocument &doc;
    int pressedButton = 0;
    bool selecting = false;
    bool mayDrag = false;
    bool dragging = false;
    bool secondPress = false;
    QPoint pressPoint;
};
