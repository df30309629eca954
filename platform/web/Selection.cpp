/*
 * Holds a document's selection as either a live text range or a selected control element. The
 * control counts only while it is connected; otherwise the text range applies. Each change emits
 * selectionChanged on the editing object, and the select and move calls also end the undo stack's
 * typing run. focusAtStart records which end of the range moves when the selection is extended.
 */
#include "platform/web/Selection.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEdit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/UndoStack.h"

#include <algorithm>

Selection::Selection(DocumentEditing &editing)
    : editing(editing)
{
    HtmlDocument &doc = editing.document();
    // The range is first built at the start of BODY, or of the document node if there is none, and
    // then moved to caret position 0.
    NodePtr top = doc.body() ? doc.body().nodePtr() : doc.documentNode().shared_from_this();
    range = TextRange::fromPoints(doc, {top, 0}, {top, 0});
    range.setPoints(editing.units().startPointAt(0), editing.units().startPointAt(0));
}

QString Selection::type() const
{
    if (control && control.isConnected())
        return QStringLiteral("Control");
    return range.isCollapsed() ? QStringLiteral("None") : QStringLiteral("Text");
}

TextRange Selection::createRange() const
{
    if (control && control.isConnected())
        return {};
    return range.duplicate();
}

ControlRange Selection::createControlRange() const
{
    if (control && control.isConnected())
        return ControlRange({control});
    return {};
}

bool Selection::clear()
{
    UndoGroup group(editing.undoStack());
    if (control && control.isConnected()) {
        Node *n = control.node();
        // The parent and index are read before the removal, so the caret can collapse where the
        // control stood.
        NodePtr parent = n->parent->shared_from_this();
        int index = n->indexInParent();
        DomEdit::remove(*n);
        control = {};
        range.setPoints({parent, index}, {parent, index});
        emit editing.selectionChanged();
        return true;
    }
    control = {};
    range.deleteContents(true);
    emit editing.selectionChanged();
    return true;
}

void Selection::empty()
{
    if (control && control.isConnected()) {
        Node *n = control.node();
        range.setPoints({n->parent->shared_from_this(), n->indexInParent()},
                        {n->parent->shared_from_this(), n->indexInParent()});
    } else {
        range.collapse(true);
    }
    control = {};
    emit editing.selectionChanged();
}

void Selection::selectRange(const TextRange &source)
{
    // A null range or one from another document is ignored, and no signal is emitted.
    if (source.isNull() || source.document() != &editing.document())
        return;
    control = {};
    range.setPoints(source.startPoint(), source.endPoint());
    focusAtStart = false;
    editing.undoStack().endTypingRun();
    emit editing.selectionChanged();
}

bool Selection::selectControl(const HtmlElement &element)
{
    if (!element || element.document() != &editing.document())
        return false;
    control = element;
    Node *n = element.node();
    NodePtr parent = n->parent->shared_from_this();
    // The range covers exactly the element: from its index to the index after it in the parent.
    range.setPoints({parent, n->indexInParent()}, {parent, n->indexInParent() + 1});
    editing.undoStack().endTypingRun();
    emit editing.selectionChanged();
    return true;
}

void Selection::moveCaretTo(int position, bool extend)
{
    CaretUnits &units = editing.units();
    control = {};
    if (!extend) {
        DomPoint p = units.startPointAt(position);
        range.setPoints(p, p);
        focusAtStart = false;
    } else {
        // The anchor is the end that stays fixed. For a range 5–9 with the focus at the end, the
        // anchor is 5. Moving to 2 sets focusAtStart and gives 2–5.
        int anchor = focusAtStart ? range.endPosition() : range.startPosition();
        focusAtStart = position < anchor;
        int from = std::min(anchor, position);
        int to = std::max(anchor, position);
        range.setPoints(units.startPointAt(from), units.endPointAt(to));
    }
    editing.undoStack().endTypingRun();
    emit editing.selectionChanged();
}

int Selection::focusPosition() const
{
    // The focus is the moving end, so it gives the start when the selection was extended
    // backwards.
    return focusAtStart ? range.startPosition() : range.endPosition();
}

DomPoint Selection::focusPoint() const
{
    return focusAtStart ? range.startPoint() : range.endPoint();
}

TextRange &Selection::liveRange()
{
    return range;
}

HtmlElement Selection::controlElement() const
{
    return control && control.isConnected() ? control : HtmlElement();
}

Selection &selectionOf(HtmlDocument &document)
{
    return DocumentEditing::of(document).selection();
}
