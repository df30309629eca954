// The first and last book element a selection touches, how it covers them,
// their HTML, and the elements beside a given one.
#pragma once

#include <QString>

class TextRange;
struct EditingContext;

// How a range covers its first and last book element.
enum SpanKind {
    SpanNone = 0, // no element, or the range reaches outside them
    SpanWholeElement = 1,
    SpanInsideElement = 10,
    SpanElementStartToInside = 11,
    SpanInsideToElementEnd = 12,
    SpanWholeElements = 2,
    SpanInsideFirstToInsideLast = 20,
    SpanFirstStartToInsideLast = 21,
    SpanInsideFirstToLastEnd = 22,
};

// The span kind of `range` (a null one is made from the selection and handed
// back). `firstIndex` and `lastIndex` are set only when a kind is found;
// `sameTopElement` is set (never cleared) when, in exact mode, a range from a
// special span's first line into a later paragraph of it counts as the span.
int GetSelectedElementSpan(const EditingContext &context, int &firstIndex, int &lastIndex, TextRange &range,
                           bool exact, bool &sameTopElement);

struct SelectionElements
{
    int firstIndex = 0;
    int lastIndex = 0;
    int kind = 0; // 0 a part of the text, 1 one whole element, 2 several
    bool firstAdjusted = false; // the first index was replaced by its top-level element
    QString html;
};

// The HTML of the selection, or of the whole elements it covers (starting with
// the first element's complete start tag). With `extendToElements` a selection
// that does not cover whole elements counts as the elements it touches; with
// `selectWhole` the whole elements are reselected when the selection was
// extended or its first element adjusted; with `stopWhenNone` an extension that
// finds no element gives the empty text at once.
SelectionElements GetSelectionElements(const EditingContext &context, bool selectWhole, bool extendToElements,
                                       bool stopWhenNone);

// The book element after (before) the element with that source index; -1 when
// none or a page tag. In exact mode the element after a special span's first
// line is the span's first paragraph. The selection is not changed.
int GetNextElementIndex(const EditingContext &context, int elementIndex, bool exact);
int GetPreviousElementIndex(const EditingContext &context, int elementIndex);
