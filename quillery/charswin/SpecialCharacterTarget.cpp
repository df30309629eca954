/*
 * Sends the window's insertions to the document of the view that book returns. book may be empty
 * or return null, and the view's window is reactivated only when there is a view.
 */
#include "quillery/charswin/SpecialCharacterTarget.h"

#include "platform/webview/HtmlView.h"
#include "quillery/charswin/SpecialCharacterInsertion.h"

void BookCharacterTarget::InsertSpecialCharacters(const QString &kind, const QString &codeList)
{
    HtmlView *view = book ? book() : nullptr;
    CorrectorInsertSpecialCharacters(view ? &view->document() : nullptr, kind, codeList);
    if (view)
        view->activateWindow();
}

void BookCharacterTarget::InsertSpecialSingleCharacter(int code)
{
    HtmlView *view = book ? book() : nullptr;
    CorrectorInsertSpecialSingleCharacter(view ? &view->document() : nullptr, code);
    if (view)
        view->activateWindow();
}
