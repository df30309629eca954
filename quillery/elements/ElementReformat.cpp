/*
 * Applies one element browser action to a list of elements inside a single undo group, and returns
 * how many changed. Reformat picks the change by action name. "unmark" clears the background
 * colour, "user text/tag" puts the user's HTML in place of the element, and "delete" removes it.
 * "title", "subtitle" and "paragraph" rewrite its outer HTML through the converters, and any other
 * allowed action rewrites it as a paragraph that keeps its styles.
 */
#include "quillery/elements/ElementReformat.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementConverters.h"
#include "quillery/elements/ElementBrowserRules.h"
#include "quillery/elements/ElementCollecting.h"

#include <QString>

namespace {
// True when the element changed.
bool Reformat(HtmlElement &element, const QString &action, const QString &userHtml)
{
    if (action == QLatin1String("unmark")) {
        // Unmarking an element with no background colour is not counted as a change.
        if (element.style().backgroundColor().isEmpty())
            return false;
        element.style().setBackgroundColor(QString());
        return true;
    }
    if (action == QLatin1String("user text/tag"))
        return element.setOuterHTML(userHtml);
    if (action == QLatin1String("delete"))
        return element.setOuterHTML(QString());
    QString html = element.outerHTML();
    if (action == QLatin1String("title"))
        FormatAsTitle(html);
    else if (action == QLatin1String("subtitle"))
        FormatAsSubtitle(html);
    else if (action == QLatin1String("paragraph"))
        FormatAsParagraph(html);
    else
        FormatAsParagraphKeepStyles(html);
    return element.setOuterHTML(html);
}
} // namespace

int ReformatElements(const EditingContext &context, const QString &kind, const QString &action,
                     const std::vector<HtmlElement> &elements, const QString &userHtml)
{
    // The check comes before the undo group is opened, so an unknown action opens no undo step.
    if (!ElementBrowserActions().contains(action))
        return 0;
    // The group stays open until the function returns, so every change in the loop falls into this
    // one step.
    const CommandUndoGroup step(context.document);
    int changed = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // Elements detached from the book, for example by an earlier change in this same loop, are
        // passed over. So are elements of another document.
        if (!it->isConnected() || it->document() != &context.document)
            continue;
        // For picture kinds a lone picture in an otherwise empty DIV acts through that DIV.
        HtmlElement element = EntryTarget(*it, kind);
        if (Reformat(element, action, userHtml))
            ++changed;
    }
    return changed;
}
