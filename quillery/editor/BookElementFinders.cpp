#include "quillery/editor/BookElementFinders.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/view/HtmlView.h"
#include "platform/web/view/LayoutEngine.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/editor/EditingContext.h"

#include <cmath>
#include <optional>

namespace {

constexpr int MaxClimbSteps = 1000;

bool IsRuleTag(const QString &tag)
{
    return RuleTags.contains(tag);
}

// The range to work on: a copy of the caller's, or the selection's range,
// whose copy goes back to the caller.
TextRange WorkingRange(const EditingContext &context, TextRange &range)
{
    if (range.isNull()) {
        TextRange made = context.selection.createRange();
        range = made.duplicate();
        return made;
    }
    return range.duplicate();
}

std::optional<QRect> FirstClientRect(const TextRange &range)
{
    const std::vector<QRect> rects = range.getClientRects();
    if (rects.empty())
        return std::nullopt;
    return rects.front();
}

// The point probed for `which`: the middle of the first line for "first";
// for the last point the character before the end, or, for a caret at the
// start of a line, the caret itself. None when the probed places lie below
// the view, where no element is hit: that is known without laying out the
// book down to them.
std::optional<QPoint> ProbePoint(const EditingContext &context, const TextRange &work, const QString &which)
{
    LayoutEngine &layout = context.view.layout();
    if (which == QLatin1String("first")) {
        if (layout.isBelowViewport(work.startPosition()))
            return std::nullopt;
        TextRange start = work.duplicate();
        start.collapse(true);
        const std::optional<QRect> r = FirstClientRect(start);
        if (!r)
            return std::nullopt;
        return QPoint(r->left(), int(std::lround(r->top() + r->height() / 2.0)));
    }
    TextRange atEnd = work.duplicate();
    atEnd.collapse(false);
    TextRange beforeEnd = work.duplicate();
    beforeEnd.collapse(false);
    beforeEnd.move(QStringLiteral("character"), -1);
    if (layout.isBelowViewport(atEnd.startPosition()) && layout.isBelowViewport(beforeEnd.startPosition()))
        return std::nullopt;
    // A range of two caret positions or more holds something to show; only a
    // shorter one can have no width (the bounding box of a whole book is costly).
    const bool caret = work.endPosition() - work.startPosition() < 2 && work.boundingWidth() <= 0;
    const std::optional<QRect> a = FirstClientRect(atEnd);
    const std::optional<QRect> b = FirstClientRect(beforeEnd);
    if (!a && !b)
        return std::nullopt;
    if (!b || (a && caret && a->top() > b->top()))
        return a->topLeft();
    return b->topLeft();
}

int Select(const EditingContext &context, TextRange &work, const HtmlElement &element, bool selectElement)
{
    if (selectElement && work.moveToElementText(element))
        work.select();
    return element.sourceIndex();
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
        if (exact && !innerParagraph && element.tagName() == QLatin1String("DIV"))
            innerParagraph = element;
        const QString parentTag = parent.tagName();
        if (IsPageTag(parentTag))
            return element;
        if (!InlineTags.contains(parentTag) && BlockTags.contains(parentTag)) {
            block = parent;
            break;
        }
        element = parent;
    }
    HtmlElement enclosingParagraph;
    if (exact && block.tagName() == QLatin1String("DIV"))
        enclosingParagraph = block;
    for (;;) {
        if (++steps > MaxClimbSteps)
            return {};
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
        if (id == QLatin1String("NoteBlock") && enclosingParagraph)
            innerParagraph = enclosingParagraph;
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
    auto byIndex = [&](int index) {
        const HtmlElement element = ElementAtIndex(context, index);
        if (!element)
            return -1;
        const HtmlElement found = exact ? element : WalkUp(element, false, preferParagraph);
        return found ? Select(context, work, found, selectElement) : -1;
    };
    if (elementIndex >= 1)
        return byIndex(elementIndex);
    if (work.isNull())
        return -1;
    const std::optional<QPoint> point = ProbePoint(context, work, which);
    if (!point)
        return -1;
    const HtmlElement at = ElementFromPoint(context, point->x(), point->y());
    if (!at)
        return -1;
    const QString tag = at.tagName();
    if (IsPageTag(tag)) {
        const int lineBreak = GetBodyElementAtPosition(context, point->x(), point->y(), which, false, false, false);
        if (lineBreak >= 1)
            return byIndex(lineBreak);
        if (which != QLatin1String("last"))
            return -1;
        // A selected page break: the probe falls beside it, the mouse was on it.
        if (!range.duplicate().htmlText().contains(QLatin1String("<HR>")))
            return -1;
        const HtmlElement clicked = ElementFromPoint(context, MouseDownX, MouseDownY);
        if (clicked && clicked.tagName() == QLatin1String("HR"))
            return Select(context, work, clicked, selectElement);
        return -1;
    }
    if (IsRuleTag(tag))
        return Select(context, work, at, selectElement);
    const HtmlElement found = WalkUp(at, exact, preferParagraph);
    return found ? Select(context, work, found, selectElement) : -1;
}

int GetBodyElementAtPosition(const EditingContext &context, int x, int y, const QString &which, bool selectElement,
                             bool requireBody, bool bothDirections)
{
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
        const int documentY = y + context.document.body().scrollTop();
        const ElementCollection all = context.document.all();
        const int count = all.length();
        int index = other.sourceIndex();
        for (int n = 0; n < Neighbours && !found; ++n) {
            index += direction;
            if (index < 1 || index > count)
                return -1;
            const HtmlElement candidate = all.item(index);
            if (candidate && candidate.tagName() == QLatin1String("BR") && candidate.offsetTop() <= documentY
                && candidate.offsetTop() + candidate.offsetHeight() >= documentY)
                found = candidate;
        }
    }
    if (!found)
        return -1;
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
        const std::optional<QPoint> point = ProbePoint(context, work, which);
        if (!point)
            return -1;
        start = ElementFromPoint(context, point->x(), point->y());
        if (!start)
            return -1;
        if (IsPageTag(start.tagName())) {
            const int lineBreak = GetBodyElementAtPosition(context, point->x(), point->y(), which, false, false, false);
            if (lineBreak < 1)
                return -1;
            start = ElementAtIndex(context, lineBreak);
        } else if (IsRuleTag(start.tagName())) {
            return Select(context, work, start, selectElement);
        }
    }
    if (!start)
        return -1;
    // Every parent is climbed, a `tagName` element included, to the top level.
    Q_UNUSED(tagName);
    const HtmlElement top = ClimbToTop(start);
    return top ? Select(context, work, top, selectElement) : -1;
}
