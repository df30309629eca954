/*
 * Finds which book elements a range touches and how its ends sit against them, then turns that
 * into HTML or neighbouring elements. Every lookup goes through GetBookElementAtSelection, exact
 * for the innermost book element or not for the top-level one. GetSelectedElementSpan fixes the
 * first and last index and a kind by comparing the range with a range over those elements;
 * GetSelectionElements builds on it, optionally widening to whole elements and rebuilding the
 * HTML. The only select calls sit in GetSelectionElements, under its reselect flag.
 */
#include "quillery/editor/SelectionSpan.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"

namespace {

const QString Character = QStringLiteral("character");

// The fourth flag is always false and the index 0, so the element is found from the range alone.
int ElementAt(const EditingContext &context, const QString &which, bool exact, TextRange &range,
              bool preferParagraph = false)
{
    return GetBookElementAtSelection(context, which, exact, false, range, 0, preferParagraph);
}

int ElementFromSelection(const EditingContext &context, const QString &which, bool exact)
{
    TextRange none;
    return ElementAt(context, which, exact, none);
}

// A range over the elements from `first` to `last`.
TextRange ElementsRange(const EditingContext &context, const TextRange &like, int first, int last)
{
    TextRange elements = like.duplicate();
    elements.moveToElementText(ElementAtIndex(context, first));
    if (last != first) {
        TextRange end = like.duplicate();
        end.moveToElementText(ElementAtIndex(context, last));
        elements.setEndPoint(QStringLiteral("EndToEnd"), end);
    }
    return elements;
}

// s and e are compareEndPoints results: s 0 for the same start, 1 for a start inside; e 0 for the
// same end, -1 for an end inside. Any other pair gives SpanNone. Example: s 1 and e 0 give
// SpanInsideToElementEnd (12) for one element, SpanInsideFirstToLastEnd (22) for several.
int KindOf(int s, int e, bool several)
{
    if (s == 0 && e == 0)
        return several ? SpanWholeElements : SpanWholeElement;
    if (s == 1 && e == -1)
        return several ? SpanInsideFirstToInsideLast : SpanInsideElement;
    if (s == 0 && e == -1)
        return several ? SpanFirstStartToInsideLast : SpanElementStartToInside;
    if (s == 1 && e == 0)
        return several ? SpanInsideFirstToLastEnd : SpanInsideToElementEnd;
    return SpanNone;
}

// The blank-and-line-end pair goes first so a wrapped line keeps one blank: "a \r\nb" becomes "a
// b", while "a\r\nb" becomes "ab".
QString WithoutLineEnds(QString text)
{
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    text.remove(QLatin1String("\r\n"));
    return text;
}

// The candidate when it is a book element (above 0, not a page tag), else -1.
int BookElementOrNone(const EditingContext &context, int candidate)
{
    if (candidate <= 0)
        return -1;
    const HtmlElement element = ElementAtIndex(context, candidate);
    return element && !IsPageTag(element.tagName()) ? candidate : -1;
}

} // namespace

int GetSelectedElementSpan(const EditingContext &context, int &firstIndex, int &lastIndex, TextRange &range,
                           bool exact, bool &sameTopElement)
{
    if (range.isNull())
        range = context.selection.createRange();
    const int first = ElementAt(context, ProbeFirst, exact, range);
    if (first == -1)
        return SpanNone;
    int last = ElementAt(context, ProbeLast, exact, range);
    if (last == -1)
        return SpanNone;
    // In exact mode a range from a special span's first line gives the span as first but a
    // paragraph inside it as last; when the top-level probe of the last end gives that same span,
    // the range counts as the span alone.
    if (last != first && exact) {
        const int topLast = ElementAt(context, ProbeLast, false, range);
        if (topLast > 0 && topLast == first) {
            last = first;
            sameTopElement = true;
        }
    }
    if (last < first)
        return SpanNone;
    firstIndex = first;
    lastIndex = last;
    const TextRange work = range.duplicate();
    const TextRange elements = ElementsRange(context, work, first, last);
    const int s = work.compareEndPoints(QStringLiteral("StartToStart"), elements);
    const int e = work.compareEndPoints(QStringLiteral("EndToEnd"), elements);
    return KindOf(s, e, last != first);
}

SelectionElements GetSelectionElements(const EditingContext &context, bool selectWhole, bool extendToElements,
                                       bool stopWhenNone)
{
    SelectionElements result;
    TextRange range = context.selection.createRange();
    if (range.isNull())
        return result;
    bool sameTop = false;
    result.kind = GetSelectedElementSpan(context, result.firstIndex, result.lastIndex, range, true, sameTop);
    bool reselect = false;
    bool indexesTaken = false;
    // The first element exact, the last and the adjusted first as top-level elements.
    auto takeIndexesFromSelection = [&]() {
        // firstIndex is overwritten before its check, so a failed retake can leave it changed
        // while lastIndex keeps the earlier value.
        result.firstIndex = ElementFromSelection(context, ProbeFirst, true);
        if (result.firstIndex < 1)
            return false;
        result.lastIndex = ElementFromSelection(context, ProbeLast, false);
        if (result.lastIndex < 1)
            return false;
        const int topFirst = ElementFromSelection(context, ProbeFirst, false);
        if (topFirst != result.firstIndex && topFirst >= 1) {
            result.firstIndex = topFirst;
            result.firstAdjusted = true;
            reselect = reselect || selectWhole;
        }
        return true;
    };
    // On success a partly covered selection becomes whole elements, one or several by whether the
    // retaken indexes differ.
    if (extendToElements && result.kind != SpanWholeElement && result.kind != SpanWholeElements) {
        indexesTaken = true;
        if (!takeIndexesFromSelection()) {
            // With stopWhenNone the result leaves with empty HTML and the kind
            // GetSelectedElementSpan found; without it the range's own HTML is returned as kind 0
            // below.
            if (stopWhenNone)
                return result;
        } else {
            reselect = reselect || selectWhole;
            result.kind = result.firstIndex != result.lastIndex ? SpanWholeElements : SpanWholeElement;
        }
    }
    if (result.kind != SpanWholeElement && result.kind != SpanWholeElements) {
        result.kind = 0;
        result.html = range.htmlText();
        return result;
    }
    if (result.firstIndex != result.lastIndex) {
        result.kind = SpanWholeElements;
        if (!indexesTaken)
            takeIndexesFromSelection();
        // The retake can make first and last meet; with selectWhole that case falls through to the
        // single-element branch below.
        if (!(result.firstIndex == result.lastIndex && selectWhole)) {
            TextRange elements = ElementsRange(context, range, result.firstIndex, result.lastIndex);
            QString html = elements.htmlText();
            if (reselect)
                elements.select();
            // A caret one character past the first element's text lies in the following element,
            // whose outerHTML marks where the first element ends inside the range's HTML.
            TextRange after = range.duplicate();
            after.moveToElementText(ElementAtIndex(context, result.firstIndex));
            after.collapse(false);
            after.move(Character, 1);
            const int next = ElementAt(context, ProbeFirst, false, after);
            if (next == -1) {
                result.html = html;
                return result;
            }
            // The range's HTML begins inside the first element: put its start tag back.
            const QString firstOuter = ElementAtIndex(context, result.firstIndex).outerHTML();
            const QString nextOuter = WithoutLineEnds(ElementAtIndex(context, next).outerHTML());
            // Built in place: the HTML of a whole book is megabytes long.
            result.html = WithoutLineEnds(std::move(html));
            // When nextOuter is not found the HTML stays without line ends and without the
            // restored tag. Example: html "ext.</DIV><DIV>Two</DIV>" with nextOuter
            // "<DIV>Two</DIV>" at 10 loses its first 10 characters and gets the first element's
            // whole outerHTML in front.
            const qsizetype at = result.html.indexOf(nextOuter);
            if (at >= 0)
                result.html.remove(0, at).prepend(firstOuter);
            return result;
        }
    }
    result.kind = SpanWholeElement;
    const HtmlElement element = ElementAtIndex(context, result.firstIndex);
    if (reselect && range.moveToElementText(element))
        range.select();
    result.html = element.outerHTML();
    return result;
}

int GetNextElementIndex(const EditingContext &context, int elementIndex, bool exact)
{
    TextRange range = context.selection.createRange();
    if (range.isNull() || !range.moveToElementText(ElementAtIndex(context, elementIndex)))
        return -1;
    if (exact) {
        int first = 0, last = 0;
        bool sameTop = false;
        TextRange probe = range.duplicate();
        GetSelectedElementSpan(context, first, last, probe, true, sameTop);
        // sameTop means the element's text starts at a special span and ends in a paragraph of it;
        // the exact probe with preferParagraph then picks the paragraph rather than the span.
        if (sameTop) {
            TextRange span = range.duplicate();
            return BookElementOrNone(context, ElementAt(context, ProbeFirst, true, span, true));
        }
    }
    range.collapse(false);
    if (range.move(Character, 1) == 0)
        return -1;
    return BookElementOrNone(context, ElementAt(context, ProbeFirst, false, range));
}

int GetPreviousElementIndex(const EditingContext &context, int elementIndex)
{
    TextRange range = context.selection.createRange();
    if (range.isNull() || !range.moveToElementText(ElementAtIndex(context, elementIndex)))
        return -1;
    range.collapse(true);
    if (range.move(Character, -1) == 0)
        return -1;
    return BookElementOrNone(context, ElementAt(context, ProbeFirst, false, range));
}
