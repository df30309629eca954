/*
 * Moves what a drag took to the drop point. MoveCompleteElements reads the drag payload kept in
 * the process through PayloadOfSelection and clears it. It lets MoveTableRows take table rows,
 * then sends a plain text to MoveText, whole elements to MoveElements and anything else to
 * RefuseSelection. Each move runs inside one undo group. The order of insertion and deletion in an
 * element move depends on its direction, so that the stored element indexes stay valid, and the
 * moved elements end up selected.
 */
#include "quillery/editor/ElementMove.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementClipboard.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/windows/MsgForm.h"

#include <QString>
#include <QStringList>

namespace {

// Shows the selection error in the interface language, its lines joined by CrLf and aligned left;
// nothing in the book changes.
void RefuseSelection()
{
    const QStringList lines = RussianInterface
        ? QStringList{QStringLiteral("Перемещать можно только полные элементы"),
                      QStringLiteral("     чтобы выделить один полный элемент:"),
                      QStringLiteral("дважды щёлкните на элементе"),
                      QStringLiteral("     чтобы выделить несколько полных элементов:"),
                      QStringLiteral("дважды щёлкните на первом элементе, затем Shift+щелчок на последнем")}
        : QStringList{QStringLiteral("Only complete element(s) can be moved"),
                      QStringLiteral("     to select a single complete element:"),
                      QStringLiteral("double-click on the element"),
                      QStringLiteral("     to select multiple complete elements:"),
                      QStringLiteral("double-click on the first element then Shift+click on the last element")};
    MyMsgBox({.Message = lines.join(CrLf),
              .Caption = QStringLiteral("Leafwright: selection error"),
              .Alignment = QStringLiteral("left")});
}

// Text without markup: no tag, no indent, no escaped angle bracket.
bool IsPlainText(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return !text.contains(u'<') && !text.contains(u'>') && !text.contains(QStringLiteral("&nbsp;"));
}

// The drag's HTML while the selection is still what the drag took; empty otherwise.
QString PayloadOfSelection(const TextRange &selection, int kind, int firstIndex, int lastIndex)
{
    const DragPayload &payload = CurrentDragPayload();
    const bool whole = kind == SpanWholeElement || kind == SpanWholeElements;
    const bool payloadWhole = payload.kind == SpanWholeElement || payload.kind == SpanWholeElements;
    // A whole selection matches by its element indexes, a partial one by its exact HTML; e.g. a
    // drag that took elements 5 to 9 still moves while 5 to 9 are selected, but gives the empty
    // text once the selection is 5 to 8.
    if (whole != payloadWhole || (whole && (payload.firstIndex != firstIndex || payload.lastIndex != lastIndex))
        || (!whole && payload.html != selection.htmlText()))
        return QString();
    return payload.html;
}

void MoveText(const EditingContext &context, const TextRange &drop, const QString &text, int dropX, int dropY)
{
    TextRange target = drop.duplicate();
    target.moveToPoint(dropX, dropY);
    int first = 0, last = 0;
    bool sameTop = false;
    // The text moves only if there is an element span at the drop point itself; a drop where
    // GetSelectedElementSpan finds SpanNone leaves the book untouched.
    if (GetSelectedElementSpan(context, first, last, target, true, sameTop) == SpanNone)
        return;
    const CommandUndoGroup step(context.document);
    // Clearing the selection and writing the text at the drop point happen inside one undo group,
    // so they undo together.
    context.selection.clear();
    target.setText(text);
}

void MoveElements(const EditingContext &context, TextRange drop, TextRange sel, const QString &html, int firstIndex,
                  int lastIndex, int dropX, int dropY)
{
    drop.moveToPoint(dropX, dropY);
    TextRange probe = drop;
    // Probes the drop point for the book element it starts in; an index of 0 or below means there
    // is no element to insert before.
    const int target = GetBookElementAtSelection(context, ProbeFirst, false, false, probe);
    if (target <= 0)
        return;
    // 1 means the selection starts after the drop point, which is a move up; 0 means a drop at the
    // selection's own start, which moves nothing.
    const int side = sel.compareEndPoints(QStringLiteral("StartToStart"), drop);
    if (side == 0)
        return;
    // The index distance between the first and last moved element; the inserted copy keeps this
    // distance, so the last moved element is found by adding it to the first one's new index.
    const int extra = lastIndex - firstIndex;
    const HtmlElement firstMoved = ElementAtIndex(context, firstIndex), lastMoved = ElementAtIndex(context, lastIndex);
    const bool several = firstIndex > 0 && extra > 0;
    const CommandUndoGroup step(context.document);
    // Moving up, the target lies before the selection, so deleting the selection first leaves the
    // target's index unchanged; after the insertion that index names the first moved element.
    if (side == 1) {
        ClearSelectedElements(context, firstMoved, lastMoved);
        ElementAtIndex(context, target).insertAdjacentHTML(QStringLiteral("beforeBegin"), html);
        drop.moveToElementText(ElementAtIndex(context, target));
        if (several) {
            sel.moveToElementText(ElementAtIndex(context, target + extra));
            drop.setEndPoint(QStringLiteral("EndToEnd"), sel);
        }
    } else {
        // Inserted first, so that the selection's indexes still hold when it is deleted.
        ElementAtIndex(context, target).insertAdjacentHTML(QStringLiteral("beforeBegin"), html);
        ClearSelectedElements(context, firstMoved, lastMoved);
        // One character back from the drop point lies inside the last inserted element, whose new
        // index is then probed; the first moved element is at `moved - extra`.
        drop.move(QStringLiteral("character"), -1);
        probe = drop;
        const int moved = GetBookElementAtSelection(context, ProbeFirst, false, false, probe);
        drop.moveToElementText(ElementAtIndex(context, moved));
        if (several) {
            sel.moveToElementText(ElementAtIndex(context, moved - extra));
            drop.setEndPoint(QStringLiteral("StartToStart"), sel);
        }
    }
    drop.select();
}

} // namespace

void MoveCompleteElements(const EditingContext &context, int dropX, int dropY)
{
    // With neither book-format setting on, the drop is not handled; the payload is still cleared
    // so that a later drop cannot reuse it.
    if (!KeepBookFormat && !ReformatHtml) {
        ClearDragPayload();
        return;
    }
    CancelCurrentKeyEvent(context.document);
    TextRange drop = context.selection.createRange();
    TextRange sel = drop.duplicate();
    int firstIndex = 0, lastIndex = 0;
    bool sameTop = false;
    TextRange spanRange = drop.duplicate();
    const int kind = GetSelectedElementSpan(context, firstIndex, lastIndex, spanRange, true, sameTop);
    const QString text = drop.isNull() ? QString() : PayloadOfSelection(drop, kind, firstIndex, lastIndex);
    // The payload is read before it is cleared, and it is cleared on every path from here on, so
    // each drag's HTML is used at most once.
    ClearDragPayload();
    // An empty payload ends the move, and so does a move that MoveTableRows takes.
    if (text.trimmed().isEmpty() || MoveTableRows(text, dropX, dropY)) {
        ElementSelectedByClick = false;
        return;
    }
    // Tests the decimal digits of the span kind: any kind whose number contains a 1 moves as text
    // when the payload has no markup; e.g. kind 10 qualifies and kind 2 does not.
    if (QString::number(kind).contains(u'1') && IsPlainText(text))
        MoveText(context, drop, sel.text(), dropX, dropY);
    else if (kind == SpanWholeElement || kind == SpanWholeElements)
        MoveElements(context, drop, sel, text, firstIndex, lastIndex, dropX, dropY);
    else
        RefuseSelection();
    ElementSelectedByClick = false;
}
