/*
 * Keeps the installed view in a QPointer, which becomes null once the view is destroyed. FileDoc
 * dereferences it without a test, and HTW, SelectionRange and CancelViewEvent go through FileDoc,
 * so they need a living, installed view.
 */
#include "verexa/editor/SourceViewAccess.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "verexa/core/VerexaDefinition.h"

#include <QPointer>

namespace verexa {

namespace {
QPointer<HtmlView> sourceView;
} // namespace

void SetSourceView(HtmlView *view)
{
    sourceView = view;
}

HtmlView *SourceView()
{
    return sourceView.data();
}

HtmlDocument &FileDoc()
{
    return sourceView->document();
}

DomWindow &HTW()
{
    return DomWindow::of(FileDoc());
}

TextRange SelectionRange()
{
    return selectionOf(FileDoc()).createRange();
}

void CancelViewEvent()
{
    if (DomEvent *event = HTW().event())
        event->returnValue = false;
}

void MarkBookChanged(int steps)
{
    // Undo reads UndoStepCount, and the book counts as unsaved.
    UndoStepCount = steps;
    BookSaved = false;
}

} // namespace verexa
