/*
 * Carries out named editing commands on a document's selection or on any text range, matching
 * command names without regard to case. Each edit runs inside an undo group of the document's undo
 * stack, and the document-level entry points emit selectionChanged afterwards. Formatting replaces
 * nodes under the range, so the range is saved as caret-unit positions before the change and
 * rebuilt from them afterwards. Undo and redo put the caret where the stack says.
 */
#include "platform/web/EditCommands.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/RangeEdit.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/web/WebClipboard.h"

namespace EditCommands {

namespace {

bool is(const QString &name, const char16_t *expected)
{
    return name.compare(QStringView(expected), Qt::CaseInsensitive) == 0;
}

// Formatting keeps the units, so the range is put back on the same caret positions.
template<typename Change> void keepingPositions(TextRange &range, Change change)
{
    CaretUnits &units = DocumentEditing::of(*range.document()).units();
    // The positions are numbers in the caret units, not node points, so they stay usable when the
    // nodes the range pointed at are split or replaced.
    int s = range.startPosition();
    int e = range.endPosition();
    change();
    range.setPoints(units.startPointAt(s), units.endPointAt(e));
}

// Whether every character of the range lies inside an element with `tag`.
bool wholly(TextRange &range, const char16_t *tag)
{
    if (range.isCollapsed())
        return false;
    // Walks up from the range's parent element; one enclosing element with the tag anywhere up the
    // chain is enough to answer true.
    for (Node *n = range.parentElement().node(); n; n = n->parent) {
        if (n->is(QStringView(tag)))
            return true;
    }
    return false;
}

bool toggle(TextRange &range, const char16_t *tag)
{
    if (range.isCollapsed())
        return false;
    if (wholly(range, tag)) {
        QString only = QString::fromUtf16(tag);
        keepingPositions(range, [&] { RangeEdit::removeFormat(range.startPoint(), range.endPoint(), only); });
        return true;
    }
    // Wraps the range's HTML in the tag: for tag "B" and range text "x" this gives "<B>x</B>",
    // which then replaces the range.
    QString html = QStringLiteral("<%1>%2</%1>").arg(QString::fromUtf16(tag), range.htmlText());
    int s = range.startPosition();
    int e = range.endPosition();
    range.pasteHTML(html);
    CaretUnits &units = DocumentEditing::of(*range.document()).units();
    // The range is rebuilt from the saved positions so that it covers the same text, now
    // formatted.
    range.setPoints(units.startPointAt(s), units.endPointAt(e));
    return true;
}

bool placeCaret(HtmlDocument &document, const NodePtr &node, int offset)
{
    // A node that is null or no longer under a document cannot take the caret.
    if (!node || !node->ownerDocument())
        return false;
    CaretUnits &units = DocumentEditing::of(document).units();
    int position = units.positionOf({node, offset});
    // Both ends come from startPointAt of one position, which gives a collapsed caret.
    TextRange caret = TextRange::fromPoints(document, units.startPointAt(position), units.startPointAt(position));
    selectionOf(document).selectRange(caret);
    return true;
}

// Deletes the selection, or the unit before/after the caret; one unit.
bool deleteAtCaret(HtmlDocument &document, int direction, bool word)
{
    Selection &sel = selectionOf(document);
    // A control selection is deleted whole by clearing it.
    if (sel.type() == u"Control")
        return sel.clear();
    TextRange &range = sel.liveRange();
    // The unit to delete is found on a copy, so the undo group still meets the caret where it stood.
    TextRange target = range.duplicate();
    if (target.isCollapsed()) {
        QString unit = word ? QStringLiteral("word") : QStringLiteral("character");
        // A collapsed caret is widened by one unit backwards or forwards; 0 means it could not
        // move, as at the edge of the text, and then nothing is deleted and no group is opened.
        if ((direction < 0 ? target.moveStart(unit, -1) : target.moveEnd(unit, 1)) == 0)
            return false;
    }
    // The group opens only once there is something to delete.
    UndoGroup group(DocumentEditing::of(document).undoStack());
    range.setPoints(target.startPoint(), target.endPoint());
    range.deleteContents(true);
    emit DocumentEditing::of(document).selectionChanged();
    return true;
}

} // namespace

bool execOnRange(TextRange &range, const QString &command, const QString &value)
{
    if (range.isNull())
        return false;
    // One undo group spans the whole command, so a formatting change undoes in one step.
    UndoGroup group(DocumentEditing::of(*range.document()).undoStack());
    if (is(command, u"Delete")) {
        range.deleteContents(true);
        return true;
    }
    if (is(command, u"RemoveFormat")) {
        // RemoveFormat on a collapsed range succeeds without changing anything.
        if (range.isCollapsed())
            return true;
        keepingPositions(range, [&] { RangeEdit::removeFormat(range.startPoint(), range.endPoint()); });
        return true;
    }
    static const struct
    {
        const char16_t *name;
        RangeEdit::FontProperty property;
    } fonts[] = {{u"BackColor", RangeEdit::FontProperty::BackColor},
                 {u"ForeColor", RangeEdit::FontProperty::ForeColor},
                 {u"FontName", RangeEdit::FontProperty::FontName},
                 {u"FontSize", RangeEdit::FontProperty::FontSize}};
    for (const auto &f : fonts) {
        if (!is(command, f.name))
            continue;
        // A font command needs a non-empty range and a value; otherwise it fails.
        if (range.isCollapsed() || value.isEmpty())
            return false;
        keepingPositions(range, [&] { RangeEdit::applyFont(range.startPoint(), range.endPoint(), f.property, value); });
        return true;
    }
    if (is(command, u"Bold"))
        return toggle(range, u"B");
    if (is(command, u"Italic"))
        return toggle(range, u"I");
    if (is(command, u"Underline"))
        return toggle(range, u"U");
    return false;
}

bool execCommand(HtmlDocument &document, const QString &command, bool, const QString &value)
{
    Selection &sel = selectionOf(document);
    // Delete, Cut and Copy are handed on before the control check, so a control selection reaches
    // them too.
    if (is(command, u"Delete"))
        return deleteSelection(document);
    if (is(command, u"Cut"))
        return WebClipboard::cut(document);
    if (is(command, u"Copy"))
        return WebClipboard::copy(document);
    if (sel.type() == u"Control")
        return false;
    bool done = execOnRange(sel.liveRange(), command, value);
    if (done)
        emit DocumentEditing::of(document).selectionChanged();
    return done;
}

QString queryCommandText(HtmlDocument &document, const QString &command)
{
    UndoStack &stack = DocumentEditing::of(document).undoStack();
    if (is(command, u"Undo"))
        return stack.canUndo() ? QStringLiteral("Undo") : QStringLiteral("Can't Undo");
    if (is(command, u"Redo"))
        return stack.canRedo() ? QStringLiteral("Redo") : QStringLiteral("Can't Redo");
    return QString();
}

bool undo(HtmlDocument &document)
{
    NodePtr node;
    int offset = 0;
    if (!DocumentEditing::of(document).undoStack().undo(&node, &offset))
        return false;
    // Returns true once the stack has undone, whether or not the caret could be placed.
    placeCaret(document, node, offset);
    return true;
}

bool redo(HtmlDocument &document)
{
    NodePtr node;
    int offset = 0;
    if (!DocumentEditing::of(document).undoStack().redo(&node, &offset))
        return false;
    placeCaret(document, node, offset);
    return true;
}

bool deleteSelection(HtmlDocument &document)
{
    // With a collapsed caret this deletes the character after it.
    return deleteAtCaret(document, +1, false);
}

bool typeText(HtmlDocument &document, const QString &text)
{
    if (text.isEmpty())
        return false;
    Selection &sel = selectionOf(document);
    UndoStack &stack = DocumentEditing::of(document).undoStack();
    // Typing opens its group with beginTypingGroup and closes it with endUndoGroup, instead of
    // using an UndoGroup guard.
    stack.beginTypingGroup();
    // A control selection is cleared first, and then the text replaces whatever the live range
    // holds.
    if (sel.type() == u"Control")
        sel.clear();
    sel.liveRange().setText(text);
    stack.endUndoGroup();
    emit DocumentEditing::of(document).selectionChanged();
    return true;
}

bool insertParagraph(HtmlDocument &document)
{
    Selection &sel = selectionOf(document);
    UndoGroup group(DocumentEditing::of(document).undoStack());
    // Any selection that is not "None" is cleared first, so the block splits at the range's start.
    if (sel.type() != u"None")
        sel.clear();
    TextRange &range = sel.liveRange();
    DomPoint at = RangeEdit::splitBlock(range.startPoint());
    CaretUnits &units = DocumentEditing::of(document).units();
    int position = units.positionOf(at);
    // The caret goes to the unit position of the split point, at the start of that unit.
    range.setPoints(units.startPointAt(position), units.startPointAt(position));
    emit DocumentEditing::of(document).selectionChanged();
    return true;
}

bool insertLineBreak(HtmlDocument &document)
{
    Selection &sel = selectionOf(document);
    UndoGroup group(DocumentEditing::of(document).undoStack());
    if (sel.type() != u"None")
        sel.clear();
    TextRange &range = sel.liveRange();
    DomPoint after = RangeEdit::insertLineBreak(range.startPoint());
    // Here the caret takes the returned point as it is.
    range.setPoints(after, after);
    emit DocumentEditing::of(document).selectionChanged();
    return true;
}

bool deleteBackward(HtmlDocument &document, bool word)
{
    // Backward deletion widens a collapsed caret by one character or word before it.
    return deleteAtCaret(document, -1, word);
}

bool deleteForward(HtmlDocument &document, bool word)
{
    return deleteAtCaret(document, +1, word);
}

} // namespace EditCommands
