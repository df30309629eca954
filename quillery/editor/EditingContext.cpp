/*
 * Builds a view's context from its document and that document's selection.
 */
#include "quillery/editor/EditingContext.h"

#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"

EditingContext EditingContextOf(HtmlView &view)
{
    HtmlDocument &document = view.document();
    return {view, document, selectionOf(document)};
}
