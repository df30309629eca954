#include "quillery/editor/ElementClipboard.h"

#include "platform/clipboard/LwClipboard.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/web/WebClipboard.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorHost.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/PicturePaths.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/StructureDelete.h"

#include <QString>

namespace {
constexpr int DoNotPrompt = 2;

DragPayload &Payload()
{
    static DragPayload payload;
    return payload;
}

// The paragraph of the picture under way in the view's own drag.
HtmlElement &DraggedPictureParagraph()
{
    static HtmlElement paragraph;
    return paragraph;
}

// The paragraph a picture stands in, which goes with it when nothing else is
// left there; none for another object, or a picture in a cell or the body.
HtmlElement ParagraphOfPicture(const HtmlElement &object)
{
    if (!object || object.tagName() != QLatin1String("IMG"))
        return {};
    const HtmlElement parent = object.parentElement();
    const QString tag = parent ? parent.tagName() : QString();
    return tag == QLatin1String("DIV") || tag == QLatin1String("P") ? parent : HtmlElement();
}

void RemoveIfLeftEmpty(HtmlElement element)
{
    if (element && element.isConnected() && element.innerHTML().isEmpty())
        element.setOuterHTML(QString());
}

// The own format beside the view's copy of the selection (text/html, text/plain).
void PutOnClipboard(HtmlDocument &document, const QString &html)
{
    ScopedChange<std::function<void()>> browserCopy(LwClipboardBrowserCopy,
                                                    [&document] { WebClipboard::copy(document); });
    SetLwClipboardData(QStringLiteral("LW"), html, true, true);
}

// After a cut the tool window's element name names nothing any more.
void ForgetShownElementName()
{
    if (EditorHost *host = InstalledEditorHost())
        host->SetToolWindowElementName(QString());
}

// A clicked picture is selected as an object, which has no text range: it goes
// on the clipboard whole, its tag as the copy of text gives it, and a cut removes
// it as the Delete key does.
void CopyCutSelectedObject(const EditingContext &context, const HtmlElement &object, bool cut)
{
    QString html = object.outerHTML();
    FixImageSourcePaths(html);
    PutOnClipboard(context.document, html);
    if (!cut)
        return;
    const CommandUndoGroup step(context.document);
    if (context.selection.clear())
        ForgetShownElementName();
}
} // namespace

bool ClearSelectedElements(const EditingContext &context, const HtmlElement &first, const HtmlElement &last)
{
    const UndoGroup oneUnit(DocumentEditing::of(context.document).undoStack());
    if (!context.selection.clear())
        return false;
    for (const HtmlElement &element : {first, last})
        RemoveIfLeftEmpty(element);
    return true;
}

void RemoveParagraphLeftByDraggedPicture()
{
    RemoveIfLeftEmpty(DraggedPictureParagraph());
    DraggedPictureParagraph() = HtmlElement();
}

const DragPayload &CurrentDragPayload()
{
    return Payload();
}

void ClearDragPayload()
{
    Payload() = DragPayload();
}

bool CopyCutSelectionToClipboard(const EditingContext &context, bool cut, bool forDrag)
{
    if (!KeepBookFormat && !ReformatHtml) {
        context.view.ExecWB(cut ? HtmlView::CutCommand : HtmlView::CopyCommand, DoNotPrompt);
        return true;
    }
    const HtmlElement object = context.selection.controlElement();
    // The view moves a clicked picture to the drop point itself: the element move
    // knows only text and whole book elements.
    if (forDrag)
        DraggedPictureParagraph() = ParagraphOfPicture(object);
    if (object && forDrag)
        return false;
    CancelCurrentKeyEvent(context.document);
    if (object) {
        CopyCutSelectedObject(context, object, cut);
        return true;
    }
    TextRange range = context.selection.createRange();
    SelectionElements selected = GetSelectionElements(context, true, false, false);
    // An empty selection has nothing to copy, and a cut of it would change nothing.
    if (range.isNull() || selected.html.isEmpty())
        return true;
    if (CopyTableRowsToClipboard(range.duplicate(), selected.html, cut, forDrag))
        return true;
    if (forDrag) {
        Payload() = {selected.html, selected.kind, selected.firstIndex, selected.lastIndex};
        return true;
    }
    FixImageSourcePaths(selected.html);
    PutOnClipboard(context.document, selected.html);
    if (!cut)
        return true;
    const CommandUndoGroup step(context.document);
    if (selected.kind == SpanWholeElement || selected.kind == SpanWholeElements) {
        const HtmlElement last = ElementAtIndex(context, selected.lastIndex);
        ElementAtIndex(context, selected.firstIndex).setOuterHTML(QString());
        if (selected.kind == SpanWholeElements)
            ClearSelectedElements(context, HtmlElement(), last);
        SkipIndentAfterDelete(range, selected.kind);
    } else {
        DeleteRangeKeepingBlanks(context, range, true);
    }
    ForgetShownElementName();
    return true;
}
