/*
 * Builds each anchor command of the notes windows from four steps. BookChange opens an undo group
 * on the document's undo stack and remembers how many steps were done before it. SelectedHtml
 * reads a text selection into a range, PasteAnchor wraps that HTML in a fresh anchor, and
 * UnwrapAnchor puts an anchor's inner HTML back in its place. A command creates a BookChange first
 * and calls Finish last, so the edits in between sit inside the group.
 */
#include "quillery/notes/AnchorChange.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/text/StringOperations.h"

#include <QString>

// Members start in declaration order, so start is read before the group opens; Finish then
// compares against the count from before any step of this change.
BookChange::BookChange(HtmlDocument &document)
    : document(document), start(DocumentEditing::of(document).undoStack().doneCount()),
      group(std::make_unique<UndoGroup>(DocumentEditing::of(document).undoStack()))
{
}

BookChange::~BookChange() = default;

bool BookChange::Finish()
{
    // Closing the group first lets the done count include the grouped steps. A change that
    // recorded no step leaves the count at start, and Finish gives false.
    group.reset();
    return DocumentEditing::of(document).undoStack().doneCount() > start;
}

QString SelectedHtml(const EditingContext &context, TextRange &range)
{
    // Only a text selection is wrapped; any other type returns empty and leaves range untouched.
    if (context.selection.type() != QLatin1String("Text"))
        return {};
    range = context.selection.createRange();
    // A null range, or one with no text such as a bare caret, gives an empty string even though
    // range was already assigned.
    return range.isNull() || range.text().isEmpty() ? QString() : range.htmlText();
}

HtmlElement PasteAnchor(const EditingContext &context, TextRange &range, const QString &html)
{
    // A fixed prefix plus 16 random digits, so getElementById is unlikely to meet an id already in
    // the book.
    const QString id = QStringLiteral("__$$$__") + RandomDigitString(16);
    range.pasteHTML(QStringLiteral("<A id=") + id + QLatin1Char('>') + html + QStringLiteral("</A>"));
    HtmlElement anchor = context.document.getElementById(id);
    // Only an anchor that really carries the temporary id loses it; a null result is returned as
    // it is.
    if (anchor && anchor.id() == id)
        anchor.removeAttribute(QStringLiteral("id"));
    return anchor;
}

bool UnwrapAnchor(const EditingContext &context, HtmlElement anchor)
{
    // A null anchor, one taken out of the tree, or one from another document is left alone.
    if (!anchor || !anchor.isConnected() || anchor.document() != &context.document)
        return false;
    // Replacing the outer HTML by the inner HTML drops only the A tag; the result is whatever
    // setOuterHTML reports.
    return anchor.setOuterHTML(anchor.innerHTML());
}
