/*
 * Steps the selection through the book one element at a time, and trims the last element out of a
 * selection. Stepping walks document.all() from the shared CurrentElementIndex. When the body's
 * scroll offset differs from CurrentElementScrollTop (the offset saved at the last step), the
 * index is first reset to the element at the view's top-left corner. UnselectLastElement pulls the
 * selection's end back to the start of the last element it reaches, and tries earlier elements
 * when that would leave the selection unchanged.
 */
#include "quillery/corrector/ElementStepping.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/SelectionSpan.h"

#include <QString>
#include <QStringList>

namespace {

bool IsSteppedElement(const HtmlElement &element)
{
    // Only these tags stop the walk. Inline tags outside the list, such as B or FONT, are passed
    // over.
    static const QStringList blockTags = {"DIV", "SPAN", "H2", "HR", "BR", "IMG", "P", "TABLE"};
    if (!element || !blockTags.contains(element.tagName()))
        return false;
    // A centred DIV is passed over, so a title is selected through its SPAN rather than its inner
    // line.
    return !(element.tagName() == QLatin1String("DIV")
             && element.getAttribute(QStringLiteral("align")).compare(QLatin1String("center"), Qt::CaseInsensitive) == 0);
}

// One index further; false (with a beep) when that passes an end of the book.
bool StepIndex(bool down, int count)
{
    // The index is clamped at the end and a beep is given. With count 500, stepping down from 499
    // gives 500, which is kept at 500 and returns false. Stepping up from 1 gives 0 and returns
    // false.
    if (down) {
        if (++CurrentElementIndex >= count) {
            CurrentElementIndex = count;
            EditorBeep();
            return false;
        }
    } else if (--CurrentElementIndex <= 0) {
        CurrentElementIndex = 0;
        EditorBeep();
        return false;
    }
    return true;
}

} // namespace

void SelectElementUpDown(const EditingContext &context, const QString &direction)
{
    const bool down = direction == QLatin1String("down");
    const ElementCollection all = context.document.all();
    const int count = all.length();
    HtmlElement body = context.document.body();
    // The view was scrolled since the last step, so the walk restarts at the element under the
    // point (0, 0).
    if (body.scrollTop() != CurrentElementScrollTop) {
        TextRange top = context.selection.createRange();
        if (top.moveToPoint(0, 0))
            CurrentElementIndex = top.parentElement().sourceIndex();
    }
    // The walk ends at an element or at an end of the book.
    for (;;) {
        const HtmlElement element = all.item(CurrentElementIndex);
        if (IsSteppedElement(element)) {
            TextRange range = context.selection.createRange();
            if (range.moveToElementText(element))
                range.select();
            CurrentElementScrollTop = body.scrollTop();
            break;
        }
        if (!StepIndex(down, count))
            break;
    }
    // The index moves past the element just selected, so the next call starts beyond it in the
    // same direction.
    StepIndex(down, count);
}

void UnselectLastElement(const EditingContext &context)
{
    if (context.selection.type() == QLatin1String("None")) {
        EditorBeep();
        return;
    }
    TextRange probe;
    // When no element is found at the selection's end, the selection stays as it is.
    int last = GetBookElementAtSelection(context, ProbeLast, false, false, probe);
    if (last < 0)
        return;
    const TextRange selected = context.selection.createRange();
    TextRange shortened = selected.duplicate();
    // The element found can lie just beyond the selection's end; a few earlier
    // elements are tried before the selection is left as it is.
    for (int tries = 0; tries < 10; ++tries) {
        TextRange element = selected.duplicate();
        element.moveToElementText(ElementAtIndex(context, last));
        // The copy's end is moved to the start of the candidate element.
        shortened.setEndPoint(QStringLiteral("EndToStart"), element);
        // An unchanged range means the candidate starts at or beyond the selection's end, so the
        // previous element is tried next.
        if (!shortened.isEqual(selected)) {
            shortened.select();
            shortened.scrollIntoView(false);
            // In the PM scroll mode the page masks are redrawn for the new scroll position.
            if (ScrollMode == QLatin1String("PM"))
                if (EditorHost *host = InstalledEditorHost())
                    host->UpdatePageMasks();
            // The next step starts just before the element that was taken out.
            CurrentElementIndex = last - 1;
            return;
        }
        // Running back to index 0 or below ends the attempt with the selection untouched.
        last = GetPreviousElementIndex(context, last - 1);
        if (last <= 0)
            return;
    }
}
