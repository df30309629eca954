/*
 * Decides what a double click on a picture, or on an object selected whole, does. Each function
 * returns false to leave the click to other handlers. The in-line picture is selected through its
 * element's text range. Other pictures are first reselected from the selection's control element,
 * then opened or passed to the export window.
 */
#include "quillery/editor/PictureClicks.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/ElementClick.h"

namespace {
const QString Img = QStringLiteral("IMG");
} // namespace

bool EditPictureOnDblClick(const EditingContext &context, const QString &nodeName, const HtmlElement &element)
{
    if (nodeName != Img || !element || element.id() != QLatin1String("_InLineImg_"))
        return false;
    TextRange range = context.selection.createRange();
    if (!range.isNull() && range.moveToElementText(element))
        range.select();
    Picture_EditDblClick();
    return true;
}

bool SelectClickedControl(const EditingContext &context, const QString &nodeName, const QString &selectionType,
                          bool ctrl, const QPoint &click)
{
    // An IMG gets through here even when the selection type is not "Control".
    if (nodeName != Img && selectionType != QLatin1String("Control"))
        return false;
    const HtmlElement control = context.selection.controlElement();
    if (nodeName != Img) {
        ShowElementTypeAtCaret(context, click);
        return true;
    }
    // Without a control element this reselection is skipped, and the steps below still run.
    if (control) {
        TextRange range = TextRange::create(context.document);
        if (range.moveToElementText(control))
            range.select();
    }
    if (ctrl) {
        PassSelectedPictureToFb2Export();
        return true;
    }
    SelectPictureUnderMouse(context, click);
    Picture_EditDblClick();
    return true;
}
