/*
 * Reads the selection's whole book elements as HTML, tells whether a range starts in a special
 * span, and passes the selection to the fragment editor held in a file-wide pointer. That pointer
 * is null until InstallFragmentEditor sets it, and SyncSelectionToFragmentEditor does nothing
 * while it is null.
 */
#include "quillery/editor/SelectionHtml.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/text/StringOperations.h"

#include <QString>

namespace {
EditHtmlWbF *fragmentEditor = nullptr;
} // namespace

QString GetSelectedHtml(const EditingContext &context, int &firstIndex, int &lastIndex)
{
    HtmlElement body = context.document.body();
    // The scroll position is read before GetSelectionElements, which may reselect whole elements
    // and so scroll the view; it is put back only when the first index was adjusted.
    const int scrollTop = body ? body.scrollTop() : 0;
    const SelectionElements elements = GetSelectionElements(context, true, true, false);
    firstIndex = elements.firstIndex;
    lastIndex = elements.lastIndex;
    if (elements.firstAdjusted && body) {
        body.setScrollLeft(0);
        body.setScrollTop(scrollTop);
    }
    QString html = elements.html;
    // The contains check spares the regular expression a pass over HTML that has no BASEFONT start
    // tag.
    if (html.contains(QLatin1String("<BASEFONT"))) {
        html = RegExpReplace(html, QStringLiteral("<BASEFONT[^>]*>"), QString(), true);
        html.remove(QLatin1String("</BASEFONT>"));
    }
    return html;
}

bool GetSpecialElementAtSelection(const EditingContext &context, TextRange &range, int &spanIndex, QString &spanId,
                                  bool &onSpanItself)
{
    if (range.isNull())
        range = context.selection.createRange();
    const int top = GetBookElementAtSelection(context, ProbeFirst, false, false, range);
    if (top <= 0)
        return false;
    const int inner = GetBookElementAtSelection(context, ProbeFirst, true, false, range);
    if (inner <= 0)
        return false;
    // spanId is filled before the special-span check, so a false result can still leave a
    // non-special id in it.
    spanId = ElementAtIndex(context, top).getAttribute(QStringLiteral("id"), 2);
    if (spanId.isEmpty() || !SpecialElementIds.contains(spanId))
        return false;
    spanIndex = top;
    if (inner == top)
        onSpanItself = true;
    return true;
}

void InstallFragmentEditor(EditHtmlWbF *editor)
{
    fragmentEditor = editor;
}

void SyncSelectionToFragmentEditor(const EditingContext &context)
{
    if (!fragmentEditor)
        return;
    fragmentEditor->ResetSecondValue();
    if (context.selection.type() == QLatin1String("None"))
        fragmentEditor->SetBookSelectionRange(TextRange());
    else
        fragmentEditor->SetBookSelectionRange(context.selection.createRange());
}
