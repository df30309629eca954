#include "quillery/editor/StructureDelete.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/SymNumStatus.h"

#include <QString>

namespace {

const QString DeleteStep = QStringLiteral("character");
constexpr int MaxIndentEntities = 4;
const QString NoBreakSpace = QString(QChar(0xA0));

// Replaces the element by `html` and gives a range over what took its place
// (collapsed where it stood when `html` made nothing).
TextRange ReplaceElement(HtmlDocument &document, const HtmlElement &element, const QString &html)
{
    Node *node = element.node();
    Node *parent = node ? node->parent : nullptr;
    if (!parent)
        return {};
    const int at = node->indexInParent();
    const int siblingsBefore = int(parent->children.size());
    if (!HtmlElement(node).setOuterHTML(html))
        return {};
    const int made = int(parent->children.size()) - siblingsBefore + 1;
    const NodePtr parentPtr = parent->shared_from_this();
    return TextRange::fromPoints(document, {parentPtr, at}, {parentPtr, at + std::max(made, 0)});
}

// Deletes the range the way the selection is deleted, without scrolling to it
// first: the scroll would lay out the book up to a range that is about to go.
void DeleteAsSelection(const EditingContext &context, const TextRange &range)
{
    context.selection.selectRange(range);
    context.selection.clear();
}

} // namespace

void EditorDeleteSelection(const EditingContext &context, bool cancelKey, bool isBackspace)
{
    int first = 0, last = 0;
    bool sameTop = false;
    TextRange range;
    const int kind = GetSelectedElementSpan(context, first, last, range, false, sameTop);
    const CommandUndoGroup step(context.document);
    if (kind == SpanWholeElement || kind == SpanWholeElements) {
        ElementAtIndex(context, first).setOuterHTML(QString());
        if (kind == SpanWholeElements)
            context.selection.clear();
        if (cancelKey)
            CancelCurrentKeyEvent(context.document);
        SkipIndentAfterDelete(range, kind);
    } else if (context.selection.type() == QLatin1String("Control")) {
        // A selected picture or table has no text range: it goes as the object it is.
        CancelCurrentKeyEvent(context.document);
        if (!context.selection.clear())
            return;
    } else {
        CancelCurrentKeyEvent(context.document);
        if (range.isNull())
            return;
        // Only a range shorter than two caret positions can have no width (and
        // the bounding box of a long one is costly).
        if (range.endPosition() - range.startPosition() < 2 && range.boundingWidth() <= 0) {
            const int wanted = isBackspace ? -1 : 1;
            const int moved = isBackspace ? range.moveStart(DeleteStep, -1) : range.moveEnd(DeleteStep, 1);
            if (moved != wanted)
                return;
        }
        DeleteRangeKeepingBlanks(context, range, true);
    }
    RefreshElementBrowserList();
    ShowSymNumStatus(QString());
}

void DeleteRangeKeepingBlanks(const EditingContext &context, TextRange &range, bool reselect)
{
    // Characters are read as text: a range reaching over a block boundary
    // carries the block's tags in its HTML.
    const QString blank = QStringLiteral(" ");
    bool blankBefore = false, blankAfter = false;
    TextRange probe = range.duplicate();
    probe.collapse(true);
    if (probe.moveStart(DeleteStep, -1) == -1 && probe.text() == blank) {
        blankBefore = true;
        probe = range.duplicate();
        probe.collapse(false);
        blankAfter = probe.moveEnd(DeleteStep, 1) == 1 && probe.text() == blank;
    }
    const CommandUndoGroup step(context.document);
    range.execCommand(QStringLiteral("Delete"));
    if (blankBefore && blankAfter) {
        probe = range.duplicate();
        if (probe.moveStart(DeleteStep, -1) == -1 && probe.text() == NoBreakSpace)
            probe.setText(blank);
    }
    if (reselect) {
        range.collapse(true);
        range.select();
    }
}

void SkipIndentAfterDelete(const TextRange &range, int spanKind)
{
    TextRange keep = range;
    if (spanKind != SpanWholeElement && spanKind != SpanWholeElements) {
        keep.select();
        return;
    }
    TextRange probe = range.duplicate();
    probe.collapse(true);
    if (probe.moveEnd(DeleteStep, 1) != 1 || probe.text() != NoBreakSpace) {
        keep.select();
        return;
    }
    for (int i = 0; i < MaxIndentEntities; ++i) {
        if (probe.moveEnd(DeleteStep, 1) != 1) {
            probe.collapse(false);
            probe.select();
            return;
        }
        probe.moveStart(DeleteStep, 1);
        if (probe.text() != NoBreakSpace)
            break;
    }
    probe.collapse(true);
    probe.select();
}

bool RemoveSelectionFormatting(const EditingContext &context, const QString &newHtml, bool wholeElementsOnly,
                               bool selectResult, int &firstIndex, int &lastIndex)
{
    TextRange range;
    bool sameTop = false;
    const int kind = GetSelectedElementSpan(context, firstIndex, lastIndex, range, false, sameTop);
    TextRange result;
    const int next = kind == SpanWholeElements ? GetNextElementIndex(context, firstIndex, false) : -1;
    const CommandUndoGroup step(context.document);
    if (kind == SpanWholeElement || (kind == SpanWholeElements && next > 0)) {
        if (kind == SpanWholeElements) {
            // Everything after the first element up to the selection's end goes first.
            TextRange rest = range.duplicate();
            rest.moveToElementText(ElementAtIndex(context, next));
            rest.setEndPoint(QStringLiteral("EndToEnd"), range);
            DeleteAsSelection(context, rest);
        }
        result = ReplaceElement(context.document, ElementAtIndex(context, firstIndex), newHtml);
    } else {
        // A part of one or more elements (or whole ones with nothing after the first).
        if (wholeElementsOnly || range.isNull())
            return false;
        range.execCommand(QStringLiteral("RemoveFormat"));
        DeleteAsSelection(context, range);
        range.collapse(false);
        result = range.duplicate();
        range.pasteHTML(newHtml);
        result.setEndPoint(QStringLiteral("EndToEnd"), range);
    }
    if (selectResult && !result.isNull() && result.boundingWidth() > 0)
        result.select();
    return true;
}
