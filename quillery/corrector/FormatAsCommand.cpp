/*
 * Runs the "Format as" command. With a bare caret it first selects the element at the last click.
 * A text selection is then formatted as the requested kind, and the body's new scroll height is
 * recorded in DocScrollHeight.
 */
#include "quillery/corrector/FormatAsCommand.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/FormatSelectionAs.h"

#include <QString>

bool FormatSelectionAs(const EditingContext &context, const QPoint &click, const QString &kind, bool emptyBefore,
                       bool emptyAfter, bool emptyAround, bool keepStyles)
{
    const TextRange range = context.selection.createRange();
    // A None selection with zero width is a bare caret, with nothing selected at all.
    if (context.selection.type() == QLatin1String("None") && range.boundingWidth() == 0) {
        // A bare caret: the element at the last click is selected first.
        ShowElementTypeAtCaret(context, click);
    }
    // If the caret lookup selected nothing, or an object is selected, no formatting happens.
    if (context.selection.type() != QLatin1String("Text"))
        return false;
    FormatSelectionAsElement(context, kind, emptyBefore, emptyAfter, emptyAround, keepStyles);
    DocScrollHeight = context.document.body().scrollHeight();
    return true;
}
