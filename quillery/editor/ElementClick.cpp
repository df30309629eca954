/*
 * Handles a click in the book view. It finds the book element under the click through the body and
 * selection probes, and checks that the click's document height lies on that element or on its
 * neighbour on that side. It then selects the element and names it in the status panel; a
 * Shift+click instead stretches StoredRange to cover the new element. Globals carry state from one
 * click to the next: the special span a plain click hit, the stored range and its validity, and
 * the flags the element commands read later. Every failure goes through one reset of those
 * globals.
 */
#include "quillery/editor/ElementClick.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/SymNumStatus.h"

#include <QString>
#include <QPoint>

TextRange StoredRange;

namespace {

// The band is inclusive at both ends, top through top plus height, in document coordinates; a null
// element is never in it.
bool InBand(const HtmlElement &element, int documentY)
{
    return element && element.offsetTop() <= documentY && documentY <= element.offsetTop() + element.offsetHeight();
}

// The empty id is ruled out before the table lookup, and the text-author span is excluded by name.
bool IsSpecialSpanOtherThanTextAuthor(const HtmlElement &element)
{
    const QString id = element.id();
    return element.tagName() == QLatin1String("SPAN") && !id.isEmpty() && id != QLatin1String("txtaut")
           && SpecialElementIds.contains(id);
}

// The element index the click finds (step by step as the selection by click
// describes), -1 when none.
int ClickedElementIndex(const EditingContext &context, const QPoint &click, int bodyLineBreak)
{
    const HtmlElement clicked = ElementFromPoint(context, click.x(), click.y());
    auto rangeOnClicked = [&] {
        TextRange range = context.selection.createRange();
        if (!range.isNull() && clicked)
            range.moveToElementText(clicked);
        return range;
    };
    // A plain click starts afresh: the special-span record of an earlier click is cleared here and
    // set again further on.
    if (!ShiftClickActive) {
        SpecialElementHit = false;
        SpecialElementIndex = -1;
        SpecialElementId.clear();
        TextRange range = rangeOnClicked();
        return GetBookElementAtSelection(context, ProbeFirst, true, false, range, bodyLineBreak);
    }
    // With Shift and a body line break found, the probe gets an empty range and works from that
    // line-break index alone.
    if (bodyLineBreak >= 1) {
        TextRange none;
        return GetBookElementAtSelection(context, ProbeFirst, false, false, none, bodyLineBreak);
    }
    TextRange range = rangeOnClicked();
    int index = GetBookElementAtSelection(context, ProbeFirst, true, false, range);
    // An index below 1 counts as no element; without a special span hit earlier, the plain result
    // stands.
    if (index < 1 || !SpecialElementHit)
        return index;
    // The earlier click was in a special span: a click into another one takes its whole top-level element.
    TextRange onElement = range.duplicate();
    onElement.moveToElementText(ElementAtIndex(context, index));
    int spanIndex = -1;
    QString spanId;
    bool onSpan = false;
    // Only a span other than the earlier one and other than the element itself makes the probe run
    // again, with its third flag off.
    if (GetSpecialElementAtSelection(context, onElement, spanIndex, spanId, onSpan) && spanIndex != SpecialElementIndex
        && spanIndex != index)
        index = GetBookElementAtSelection(context, ProbeFirst, false, false, range);
    return index;
}

// Clears every click-state global, so that the next Shift+click has nothing to extend from; the
// caller shows the emptied status.
void FailClick(const EditingContext &context, QString &status)
{
    status.clear();
    ElementSelectedByClick = false;
    EditorBeep();
    context.selection.empty();
    StoredRangeValid = false;
    ShiftClickActive = false;
    ElementClickDone = false;
    ElemSelPending = ElemSelDone = false;
}

} // namespace

// A DIV is named by its align attribute in lower case, so "Center" and "center" both give "div:
// centred". A SPAN is named by its id, except txtaut. Any other tag falls back to its lower-case
// name, for example "td".
QString ElementTypeStatusText(const HtmlElement &element)
{
    const QString tag = element.tagName();
    const QString id = element.id();
    if (tag == QLatin1String("DIV")) {
        const QString align = element.align().toLower();
        if (align == QLatin1String("justify"))
            return QStringLiteral("paragraph");
        if (align == QLatin1String("center"))
            return QStringLiteral("div: centred");
        if (align == QLatin1String("right") || align == QLatin1String("left"))
            return QStringLiteral("div: ") + align;
        return QStringLiteral("div");
    }
    if (tag == QLatin1String("SPAN"))
        return id == QLatin1String("txtaut") ? QStringLiteral("text author") : id;
    if (tag == QLatin1String("P"))
        return QStringLiteral("<p>");
    if (tag == QLatin1String("TABLE"))
        return QStringLiteral("table");
    if (tag == QLatin1String("HR"))
        return QStringLiteral("page break");
    if (tag == QLatin1String("H2")) {
        if (id == QLatin1String("BookAuthor"))
            return QStringLiteral("book author");
        if (id == QLatin1String("BookTitle"))
            return QStringLiteral("book title");
        return QStringLiteral("header");
    }
    if (tag == QLatin1String("BR"))
        return QStringLiteral("line break");
    if (tag == QLatin1String("IMG"))
        return QStringLiteral("picture");
    return tag.toLower();
}

void ShowElementTypeAtCaret(const EditingContext &context, const QPoint &click)
{
    // Shift is read once from the document's key state, and it is cleared again when the click has
    // been handled.
    ShiftClickActive = IsShiftKeyDown(context.document);
    HtmlElement body = context.document.body();
    // The scroll offset is read before anything is selected: it turns the click's y into document
    // y, and it restores the view after a Shift extension.
    const int scrollTop = body ? body.scrollTop() : 0;
    QString status;
    const int bodyLineBreak = GetBodyElementAtPosition(context, click.x(), click.y(), ProbeFirst, false, true, true);
    int index = ClickedElementIndex(context, click, bodyLineBreak);
    // Index 0 fails as well as -1.
    if (index < 1) {
        FailClick(context, status);
        ShowSymNumStatus(status);
        return;
    }
    // The click must lie on the element found, or on its neighbour on that side.
    const int documentY = click.y() + scrollTop;
    const HtmlElement found = ElementAtIndex(context, index);
    if (!InBand(found, documentY)) {
        // A click above the found element's top tries the previous element; a click below its
        // bottom tries the next one.
        const int neighbour = documentY < found.offsetTop() ? GetPreviousElementIndex(context, index)
                                                             : GetNextElementIndex(context, index, false);
        if (neighbour >= 1 && InBand(ElementAtIndex(context, neighbour), documentY)) {
            index = neighbour;
        } else {
            EditorBeep();
            FailClick(context, status);
            ShowSymNumStatus(status);
            return;
        }
    }
    const HtmlElement element = ElementAtIndex(context, index);
    // Page tags are never selected as elements.
    if (!element || IsPageTag(element.tagName())) {
        FailClick(context, status);
        ShowSymNumStatus(status);
        return;
    }
    status = ElementTypeStatusText(element);

    TextRange range = context.selection.createRange();
    if (!range.isNull())
        range.moveToElementText(element);
    // A plain click records the special span it lies in, for the next Shift+click to compare
    // against.
    if (!ShiftClickActive) {
        bool onSpan = false;
        SpecialElementHit
            = GetSpecialElementAtSelection(context, range, SpecialElementIndex, SpecialElementId, onSpan);
    } else if (StoredRangeValid) {
        // The probe works on a copy, so StoredRange only moves when an element is found.
        TextRange stored = StoredRange;
        // A special span other than a text author passes false as the third flag.
        index = GetBookElementAtSelection(context, ProbeFirst, !IsSpecialSpanOtherThanTextAuthor(element), false, stored);
        if (index > 0)
            StoredRange.moveToElementText(ElementAtIndex(context, index));
        // startOrder 1 means the new element starts after the stored selection, so the range's
        // start is pulled back to the stored start. Otherwise the range's end is pushed out to the
        // stored end. Either way the selection covers both.
        const int startOrder = range.compareEndPoints(QStringLiteral("StartToStart"), StoredRange);
        if (startOrder != 0 && !range.isEqual(StoredRange)) {
            if (startOrder == 1)
                range.setEndPoint(QStringLiteral("StartToStart"), StoredRange);
            else
                range.setEndPoint(QStringLiteral("EndToEnd"), StoredRange);
            status = QStringLiteral("mixture");
        }
    }
    range.select();
    // The stored range is read back from the selection, so it holds what the view actually
    // selected.
    StoredRange = context.selection.createRange();
    StoredRangeValid = true;
    if (ShiftClickActive && body) {
        // The extension must not move the view.
        body.setScrollLeft(0);
        body.setScrollTop(scrollTop);
    }
    // In the PM scroll mode the host redraws its page masks, but only while the view is not
    // scrolled to its bottom.
    if (body && ScrollMode == QLatin1String("PM") && body.scrollTop() + VScrollPageSize < body.scrollHeight()) {
        if (EditorHost *host = InstalledEditorHost())
            host->UpdatePageMasks();
    }
    CurrentElementIndex = index;
    // Only a plain click counts as an element selected by click.
    ElementSelectedByClick = !ShiftClickActive;
    CurrentElementScrollTop = body ? body.scrollTop() : 0;
    ElementClickDone = true;
    // The next Shift+click extends this selection.
    ElemSelPending = false;
    ElemSelDone = true;
    ShowSymNumStatus(status);
    ShiftClickActive = false;
}
