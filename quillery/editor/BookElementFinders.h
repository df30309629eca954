// Which book element (paragraph, heading, special span, line break, page
// break, picture, table) lies at the first or last point of a range, under a
// point, or above an element. Results are source indexes (the position in the
// document's `all`), -1 when none. The finders never change the document; with
// `selectElement` they select the element found.
#pragma once

#include <QString>

class HtmlElement;
class TextRange;
struct EditingContext;

// The element under a client point of the book view (the view's hit test),
// BODY beside the content; null outside the view.
HtmlElement ElementFromPoint(const EditingContext &context, int x, int y);
// The element with that source index, null when there is none.
HtmlElement ElementAtIndex(const EditingContext &context, int index);

// The innermost element at the first (`which` "first") or last point of a
// range, read from its caret positions, so that it does not matter whether
// that point is in the view: for "first" the unit after the start; for the
// last point the unit before the end, but the caret's own unit for a caret
// (or a lone break) that starts a line. A position on a block boundary belongs
// to the block that ends there; a line break or picture counts itself.
HtmlElement ElementAtRangeEnd(const TextRange &range, const QString &which);

// The book element at the first point of `range` ("first") or its last point
// (any other `which`). A null `range` is made from the selection, and a copy of
// it is handed back; a given range is not changed. With `elementIndex` of 1 or
// more the walk starts from that element (taken unchanged in exact mode).
// Exact mode stops at a text-author span and, in a special span, gives the
// paragraph that holds the point unless it is on the span's first line (or
// with `preferParagraph` always).
int GetBookElementAtSelection(const EditingContext &context, const QString &which, bool exact, bool selectElement,
                              TextRange &range, int elementIndex = 0, bool preferParagraph = false);

// A line break standing directly in the body near a client point, where the
// hit test finds only the body: 30 probes 4 pixels apart ("first" downwards),
// then up to 30 neighbours in source order ("first" backwards) from the first
// other element probed.
int GetBodyElementAtPosition(const EditingContext &context, int x, int y, const QString &which, bool selectElement,
                             bool requireBody, bool bothDirections);

// The top-level element at the first or last point of `range`, climbing
// through every parent (a `tagName` element on the way included).
int GetTableElementAtSelection(const EditingContext &context, const QString &which, const QString &tagName,
                               bool selectElement, TextRange &range, int elementIndex = 0);

// The values of `which`.
inline const QString ProbeFirst = QStringLiteral("first");
inline const QString ProbeLast = QStringLiteral("last");

// True when the tag is one of the page tags (BASEFONT, BODY, HTML).
bool IsPageTag(const QString &tagName);
