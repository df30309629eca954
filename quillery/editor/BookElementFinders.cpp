/*
 * Finds the book element at a range's first or last point, near a client point, or above a given
 * element, and returns it as a source index or -1. ElementAtRangeEnd turns a range end into a
 * caret unit and then into the innermost element there. WalkUp climbs from that element through
 * inline elements to the nearest block, and on to the element just under the page, with the
 * exact-mode stops at special spans. The public finders share Select, which can select the result
 * through a working range copied from the caller's range or made from the selection.
 */
#include "quillery/editor/BookElementFinders.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "platform/webview/LayoutEngine.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/editor/EditingContext.h"

#include <QString>

namespace {

// Bounds every climb, so that a long parent chain ends with null; WalkUp counts both of its loops
// against one budget.
constexpr int MaxClimbSteps = 1000;

bool IsRuleTag(const QString &tag)
{
    return RuleTags.contains(tag);
}

// The range to work on: a copy of the caller's, or the selection's range,
// whose copy goes back to the caller.
TextRange WorkingRange(const EditingContext &context, TextRange &range)
{
    // Without a caller's range, the selection's range is made and a copy of it is written back, so
    // Select's moves of the working range never reach the caller's copy.
    if (range.isNull()) {
        TextRange made = context.selection.createRange();
        range = made.duplicate();
        return made;
    }
    return range.duplicate();
}

// The element just inside a point that stands before a unit: a line break or
// picture the point stands beside (before it, else after it) counts itself,
// otherwise the element holding the point.
HtmlElement ElementAtPoint(const DomPoint &point)
{
    Node *node = point.node.get();
    if (!node)
        return {};
    if (node->isText())
        return HtmlElement(node->parent);
    const auto &children = node->children;
    // The child just after the point is tried first, then the one just before it; an offset at
    // either end of the children skips the side that does not exist.
    for (const int at : {point.offset, point.offset - 1}) {
        if (at < 0 || at >= int(children.size()))
            continue;
        Node *child = children[size_t(at)].get();
        if (child->isElement() && (child->is(u"BR") || HtmlTags::isReplaced(child->tag())))
            return HtmlElement(child);
    }
    return HtmlElement(node);
}

int Select(const EditingContext &context, TextRange &work, const HtmlElement &element, bool selectElement)
{
    // Without selectElement, or when the range cannot take the element, nothing is selected, but
    // the index is still returned.
    if (selectElement && work.moveToElementText(element))
        work.select();
    return element.sourceIndex();
}

// The last page break lying wholly inside `range`, null when there is none.
HtmlElement LastPageBreakIn(const TextRange &range)
{
    // Rules are tried from the document's last HR backwards, so the first one that fits is the
    // last one in the range.
    const ElementCollection rules = range.document()->getElementsByTagName(QStringLiteral("HR"));
    for (int i = rules.length() - 1; i >= 0; --i) {
        TextRange rule = range.duplicate();
        // Wholly inside means that the range starts at or before the rule and ends at or after it.
        if (rule.moveToElementText(rules.item(i)) && range.compareEndPoints(QStringLiteral("StartToStart"), rule) <= 0
            && range.compareEndPoints(QStringLiteral("EndToEnd"), rule) >= 0)
            return rules.item(i);
    }
    return {};
}

// Climbs from `start` to the book element; see GetBookElementAtSelection.
HtmlElement WalkUp(HtmlElement element, bool exact, bool preferParagraph)
{
    int steps = 0;
    HtmlElement innerParagraph;
    HtmlElement block;
    for (;;) {
        if (++steps > MaxClimbSteps)
            return {};
        const HtmlElement parent = element.parentElement();
        if (!parent || !element)
            return {};
        // Exact mode remembers the first DIV met on the way up, which is the innermost paragraph
        // around the point.
        if (exact && !innerParagraph && element.tagName() == QLatin1String("DIV"))
            innerParagraph = element;
        const QString parentTag = parent.tagName();
        // An element whose parent is a page tag is already top-level and is returned as it is.
        if (IsPageTag(parentTag))
            return element;
        // A tag in the inline table is climbed through even when the block table lists it too.
        if (!InlineTags.contains(parentTag) && BlockTags.contains(parentTag)) {
            block = parent;
            break;
        }
        element = parent;
    }
    // When the first block reached is a DIV, it is kept as the paragraph that encloses the point.
    HtmlElement enclosingParagraph;
    if (exact && block.tagName() == QLatin1String("DIV"))
        enclosingParagraph = block;
    for (;;) {
        if (++steps > MaxClimbSteps)
            return {};
        // In exact mode, a text-author span ends the climb at any height.
        if (exact && block.tagName() == QLatin1String("SPAN") && block.id() == QLatin1String("txtaut"))
            return block;
        const HtmlElement grand = block.parentElement();
        if (!grand)
            return {};
        if (IsPageTag(grand.tagName()))
            break;
        block = grand;
    }
    if (exact && block.tagName() == QLatin1String("SPAN")) {
        const QString id = block.id();
        // In a NoteBlock span, the enclosing block paragraph stands in for the inner DIV.
        if (id == QLatin1String("NoteBlock") && enclosingParagraph)
            innerParagraph = enclosingParagraph;
        // Only spans whose id is in SpecialElementIds give a paragraph. Example: a paragraph at
        // top 140 inside a span at top 100 is returned itself, while a paragraph at top 100 gives
        // the span.
        if (innerParagraph && !id.isEmpty() && SpecialElementIds.contains(id)) {
            // A paragraph on the span's first line stands for the whole span.
            if (innerParagraph.offsetTop() > block.offsetTop() || preferParagraph)
                return innerParagraph;
            return block;
        }
    }
    return block;
}

// The table twin's climb: through parents of any tag to the top-level element.
HtmlElement ClimbToTop(HtmlElement element)
{
    // Unlike WalkUp, no tag stops this climb; it ends only beside a page tag, or with null when no
    // parent is left.
    for (int steps = 1; steps <= MaxClimbSteps; ++steps) {
        const HtmlElement parent = element.parentElement();
        if (!parent)
            return {};
        if (IsPageTag(parent.tagName()))
            return element;
        element = parent;
    }
    return {};
}

} // namespace

HtmlElement ElementAtRangeEnd(const TextRange &work, const QString &which)
{
    if (work.isNull())
        return {};
    CaretUnits &units = DocumentEditing::of(*work.document()).units();
    const int start = work.startPosition();
    int position = start;
    if (which != QLatin1String("first")) {
        // An end before the start is treated as a caret at the start.
        const int end = std::max(start, work.endPosition());
        const bool caret = end - start < 2 && (end == start || units.isBreakUnit(start));
        // Example: a caret at 5 after a break unit at 4 stays at 5, its own unit; a caret at 5 in
        // mid-line reads unit 4; a selection from 3 to 8 reads unit 7.
        position = caret && (end == 0 || units.isBreakUnit(end - 1)) ? end : end - 1;
    }
    return ElementAtPoint(units.startPointAt(position));
}

bool IsPageTag(const QString &tagName)
{
    return PageTags.contains(tagName);
}

HtmlElement ElementFromPoint(const EditingContext &context, int x, int y)
{
    return HtmlElement(context.view.layout().elementFromPoint(QPoint(x, y)));
}

HtmlElement ElementAtIndex(const EditingContext &context, int index)
{
    return index < 0 ? HtmlElement() : context.document.all().item(index);
}

int GetBookElementAtSelection(const EditingContext &context, const QString &which, bool exact, bool selectElement,
                              TextRange &range, int elementIndex, bool preferParagraph)
{
    TextRange work = WorkingRange(context, range);
    // Given an index, exact mode takes that element unchanged, while other modes climb from it
    // without the exact-mode stops.
    auto byIndex = [&](int index) {
        const HtmlElement element = ElementAtIndex(context, index);
        if (!element)
            return -1;
        const HtmlElement found = exact ? element : WalkUp(element, false, preferParagraph);
        return found ? Select(context, work, found, selectElement) : -1;
    };
    // An index of 0 or less lets the range decide, and a null working range then gives -1.
    if (elementIndex >= 1)
        return byIndex(elementIndex);
    if (work.isNull())
        return -1;
    const HtmlElement at = ElementAtRangeEnd(work, which);
    if (!at)
        return -1;
    const QString tag = at.tagName();
    // A page tag at the range end yields an element only for "last", and only when the range's
    // HTML holds an HR.
    if (IsPageTag(tag)) {
        if (which != QLatin1String("last"))
            return -1;
        // A selected page break: the range's end lies beside it.
        if (!work.htmlText().contains(QLatin1String("<HR>")))
            return -1;
        const HtmlElement rule = LastPageBreakIn(work);
        return rule ? Select(context, work, rule, selectElement) : -1;
    }
    // Rule tags are book elements of their own and are taken without climbing.
    if (IsRuleTag(tag))
        return Select(context, work, at, selectElement);
    const HtmlElement found = WalkUp(at, exact, preferParagraph);
    return found ? Select(context, work, found, selectElement) : -1;
}

int GetBodyElementAtPosition(const EditingContext &context, int x, int y, const QString &which, bool selectElement,
                             bool requireBody, bool bothDirections)
{
    // Example for "first" at y 100: probes run at 100, 104 and so on up to 216, and the
    // source-order neighbours are then searched backwards.
    constexpr int Probes = 30, Neighbours = 30, Step = 4;
    if (requireBody) {
        const HtmlElement at = ElementFromPoint(context, x, y);
        if (!at || at.tagName() != QLatin1String("BODY"))
            return -1;
    }
    const bool first = which == QLatin1String("first");
    int step = first ? Step : -Step;
    int direction = first ? -1 : 1;
    HtmlElement found;
    HtmlElement other;
    // The second pass runs only when the first pass hit nothing but the body, and it then searches
    // the other way both on screen and in source order.
    for (int pass = 0; pass < 2 && !found && !other; ++pass) {
        if (pass == 1) {
            if (!bothDirections)
                return -1;
            step = -step;
            direction = -direction;
        }
        for (int i = 0; i < Probes; ++i) {
            const HtmlElement at = ElementFromPoint(context, x, y + i * step);
            if (!at || at.tagName() == QLatin1String("BODY"))
                continue;
            (at.tagName() == QLatin1String("BR") ? found : other) = at;
            break;
        }
    }
    if (!found && other) {
        // The body's scroll is added to turn the client y into document coordinates, which
        // offsetTop uses.
        const int documentY = y + context.document.body().scrollTop();
        const ElementCollection all = context.document.all();
        const int count = all.length();
        int index = other.sourceIndex();
        for (int n = 0; n < Neighbours && !found; ++n) {
            index += direction;
            if (index < 1 || index > count)
                return -1;
            const HtmlElement candidate = all.item(index);
            // Only a line break whose vertical extent covers the point counts.
            if (candidate && candidate.tagName() == QLatin1String("BR") && candidate.offsetTop() <= documentY
                && candidate.offsetTop() + candidate.offsetHeight() >= documentY)
                found = candidate;
        }
    }
    if (!found)
        return -1;
    // A fresh range is made from the selection, since no caller range takes part here.
    TextRange work = context.selection.createRange();
    return Select(context, work, found, selectElement);
}

int GetTableElementAtSelection(const EditingContext &context, const QString &which, const QString &tagName,
                               bool selectElement, TextRange &range, int elementIndex)
{
    TextRange work = WorkingRange(context, range);
    HtmlElement start;
    if (elementIndex >= 1) {
        start = ElementAtIndex(context, elementIndex);
    } else {
        if (work.isNull())
            return -1;
        start = ElementAtRangeEnd(work, which);
        if (!start || IsPageTag(start.tagName()))
            return -1;
        if (IsRuleTag(start.tagName()))
            return Select(context, work, start, selectElement);
    }
    if (!start)
        return -1;
    // Every parent is climbed, a `tagName` element included, to the top level.
    Q_UNUSED(tagName);
    const HtmlElement top = ClimbToTop(start);
    return top ? Select(context, work, top, selectElement) : -1;
}
