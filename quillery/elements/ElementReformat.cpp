#include "quillery/elements/ElementReformat.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/UndoStack.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementConverters.h"
#include "quillery/elements/ElementBrowserRules.h"
#include "quillery/elements/ElementCollecting.h"

namespace {
void Reformat(HtmlElement &element, const QString &action, const QString &userHtml, UndoStack &stack)
{
    if (action == QLatin1String("unmark")) {
        // A style change makes no unit of its own, and an empty group would make one.
        if (!element.style().backgroundColor().isEmpty()) {
            const UndoGroup unit(stack);
            element.style().setBackgroundColor(QString());
        }
    } else if (action == QLatin1String("user text/tag")) {
        element.setOuterHTML(userHtml);
    } else if (action == QLatin1String("delete")) {
        element.setOuterHTML(QString());
    } else {
        QString html = element.outerHTML();
        if (action == QLatin1String("title"))
            FormatAsTitle(html);
        else if (action == QLatin1String("subtitle"))
            FormatAsSubtitle(html);
        else if (action == QLatin1String("paragraph"))
            FormatAsParagraph(html);
        else
            FormatAsParagraphKeepStyles(html);
        element.setOuterHTML(html);
    }
}
} // namespace

int ReformatElements(const EditingContext &context, const QString &kind, const QString &action,
                     const std::vector<HtmlElement> &elements, const QString &userHtml)
{
    if (!ElementBrowserActions().contains(action))
        return 0;
    UndoStack &stack = DocumentEditing::of(context.document).undoStack();
    const int start = stack.doneCount();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->isConnected() || it->document() != &context.document)
            continue;
        HtmlElement element = EntryTarget(*it, kind);
        Reformat(element, action, userHtml, stack);
    }
    const int units = stack.doneCount() - start;
    if (units > 0) {
        ElementChangeCount = units;
        BookSaved = false;
        RecordElementChangeDepth(context.document);
    }
    return units;
}
