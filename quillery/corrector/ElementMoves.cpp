/*
 * Moves one whole book element past its neighbour, up or down, as one undo step. The element's
 * outer HTML, with an empty marker span in front of it, is inserted next to the neighbour, and the
 * original is deleted. The marker is then looked up to find the element's new index, and removed.
 * The element at that index is selected and stored in the shared CurrentElementIndex, from which
 * element stepping goes on.
 */
#include "quillery/corrector/ElementMoves.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/corrector/CorrectorCommand.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/windows/MsgForm.h"

#include <QString>

namespace {

// The marker span goes in with the moved markup and is found again by this id through
// getElementsByName.
const QString MoveMarkerId = QStringLiteral("MovedElSt");

void MoveElement(const EditingContext &context, bool up)
{
    if (context.selection.type() == QLatin1String("None")) {
        EditorBeep();
        return;
    }
    int first = 0, last = 0;
    bool sameTop = false;
    TextRange range;
    // Only a selection that GetSelectedElementSpan reports as exactly one whole element may be
    // moved.
    if (GetSelectedElementSpan(context, first, last, range, false, sameTop) != SpanWholeElement) {
        EditorBeep();
        MyMsgBox(RussianInterface ? QStringLiteral("Перемещать можно только полные элементы,") + CrLf
                                        + QStringLiteral("выбранные двойным кликом") + CrLf
                                  : QStringLiteral("Only the complete Leafwright elements") + CrLf
                                        + QStringLiteral("selected by the double click can be moved") + CrLf);
        return;
    }
    const int count = context.document.all().length();
    const int neighbour = up ? GetPreviousElementIndex(context, first) : GetNextElementIndex(context, first, false);
    // When there is no neighbour on that side, or the neighbour is at index 0, the command beeps
    // and changes nothing.
    if (neighbour <= 0 || neighbour >= count) {
        EditorBeep();
        return;
    }
    const CommandUndoGroup step(context.document);
    HtmlElement element = ElementAtIndex(context, first);
    // The marker sits directly before the element. Once the marker is removed, the element slides
    // into the marker's index: with the marker at 120 and the element at 121, the element ends at
    // 120.
    const QString moved = QStringLiteral("<SPAN id=") + MoveMarkerId + QStringLiteral("></SPAN>") + element.outerHTML();
    if (up) {
        // The element before keeps its index when the moved one goes first.
        element.setOuterHTML(QString());
        ElementAtIndex(context, neighbour).insertAdjacentHTML(QStringLiteral("beforeBegin"), moved);
    } else {
        // The copy goes in first, while the original still exists, because the neighbour lies
        // after the original and deleting the original first would shift the neighbour's index
        // down by one.
        ElementAtIndex(context, neighbour).insertAdjacentHTML(QStringLiteral("afterEnd"), moved);
        element.setOuterHTML(QString());
    }
    // Every marker goes, so that none can be saved with the book.
    int at = -1;
    // The guard caps the cleanup at ten markers. `at` keeps the index of the last one removed.
    for (int guard = 0; guard < 10; ++guard) {
        HtmlElement marker = context.document.getElementsByName(MoveMarkerId).item(0);
        if (!marker)
            break;
        at = marker.sourceIndex();
        marker.setOuterHTML(QString());
    }
    if (at >= 0) {
        TextRange selected = TextRange::create(context.document);
        if (selected.moveToElementText(ElementAtIndex(context, at)))
            selected.select();
        // The next up or down step starts from the moved element.
        CurrentElementIndex = at;
    }
}

} // namespace

void MoveElementUp(const EditingContext &context)
{
    MoveElement(context, true);
}

void MoveElementDown(const EditingContext &context)
{
    MoveElement(context, false);
}
