// Mouse, selection, drag and focus events of the book view: the last click
// the editing commands work at, context menus, the triple click,
// the own drag selection and the drag of whole book elements.
#include "quillery/mainwin/Form1.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/MouseState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/IndentAndTextCopy.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QLabel>
#include <QString>
#include <QTimer>

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int DragScrollMarginPx = 10;

// Pictures, rules, line breaks and tables and their parts keep the view's own selection.
bool KeepsViewSelection(const HtmlElement &element)
{
    const QString name = element ? element.nodeName() : QString();
    return name == QLatin1String("IMG") || name == QLatin1String("HR") || name == QLatin1String("BR")
        || name.startsWith(QLatin1Char('T'));
}

bool EditorShown()
{
    return !ReaderMode;
}

} // namespace

void Form1Window::BindMouseHandlers()
{
    const auto on = [this](const char *name, bool (Form1Window::*handler)(DomEvent &)) {
        HTW->setDocumentHandler(QLatin1String(name), [this, handler](DomEvent &e) { return (this->*handler)(e); });
    };
    on("onmousedown", &Form1Window::FileDoc_onmousedown);
    on("onmouseup", &Form1Window::FileDoc_onmouseup);
    on("onmousemove", &Form1Window::FileDoc_onmousemove);
    on("ondblclick", &Form1Window::FileDoc_ondblclick);
    on("onselectstart", &Form1Window::FileDoc_onselectstart);
    on("ondragstart", &Form1Window::FileDoc_ondragstart);
    on("ondragend", &Form1Window::FileDoc_ondragend);
    on("oncontrolselect", &Form1Window::FileDoc_oncontrolselect);
    HTW->setDocumentHandler(QStringLiteral("oncontextmenu"), [](DomEvent &) { return false; });
}

bool Form1Window::FileDoc_onmousedown(DomEvent &e)
{
    if (e.button == LeftButton) {
        leftButtonDown_ = true;
        leftPress_ = QPoint(e.x, e.y);
        if (e.altKey)
            return false; // Alt+click shows the element's properties at the release; the caret stays
        if (!e.shiftKey) {
            // A plain press ends the element selection: the next Shift+click begins a new one.
            ElemSelActive = ElemSelPending = ElemSelShift = ElemSelDone = false;
            StoredRangeValid = false;
        } else {
            ElemSelPending = true;
        }
        if (QLabel *panel = StatusPanel(QStringLiteral("SymNum")))
            panel->clear();
        // The name shown is that of an element clicked before; this press may land on another.
        if (ShowToolFloat && ToolFloatFLoaded())
            ToolFloatF()->ElNameL->clear();
    }
    TimerChangeScrollHeight->start();
    return true;
}

bool Form1Window::FileDoc_onmouseup(DomEvent &e)
{
    dragSelecting_ = false;
    leftButtonDown_ = false;
    if (DragInProgress) {
        // The element drag ends wherever the release is delivered.
        CurDragP_MouseUp();
        return false;
    }
    if (e.button == RightButton) {
        const QPoint at(e.x, e.y);
        TripleClickPending = false;
        if (!EditorShown())
            RunCommand(Entries::ShowReaderContextMenu);
        else if (CallEntry(Entries::GetTableUnderMouse, at).taken())
            RunCommand(Entries::ShowTableContextMenu, at);
        else
            RunCommand(Entries::ShowEditorContextMenu);
        return true;
    }
    if (e.button != LeftButton)
        return true;
    if (e.altKey) {
        RunCommand(Entries::GetElementProperties, leftPress_.x(), leftPress_.y());
        return false;
    }
    CallEntry(Entries::SyncSelectionToFragmentEditor);
    CallEntry(Entries::EnableFindButtonAfterSelection);
    leftRelease_ = QPoint(e.x, e.y);
    const bool singleClickLinks = LinkFollowMode == QLatin1String("single click");
    const auto followedLink = [&e] {
        if (!CallEntry(Entries::FollowLinkUnderMouse, e.x, e.y).taken())
            return false;
        CallEntry(Entries::SyncSelectionToFragmentEditor);
        return true;
    };
    if (singleClickLinks && !EditorShown() && followedLink())
        return true;
    if (!e.shiftKey && TripleClickPending) {
        if ((!singleClickLinks || EditorShown()) && followedLink())
            return true;
        TimerTripleClick->stop();
        // The view's own release puts the caret at the point after this handler; the word comes back after it.
        QTimer::singleShot(0, this, [this, word = tripleClickRange_] {
            if (FileDoc && !word.isNull())
                TextRange(word).select();
        });
        tripleClickRange_ = TextRange();
        TripleClickPending = ElemSelShift = ElemSelPending = ElemSelDone = false;
        CallEntry(Entries::ShowSymNumStatus, QStringLiteral("word"));
        CallEntry(Entries::SyncSelectionToFragmentEditor);
        return true;
    }
    if (e.shiftKey && (ElemSelPending || ElemSelDone)) {
        CallEntry(Entries::ShowElementTypeAtCaret, leftPress_);
        CallEntry(Entries::SyncSelectionToFragmentEditor);
        return false;
    }
    CallEntry(Entries::ShowSelectionCharCodes, QStringLiteral("utf-16"), false, true);
    return true;
}

bool Form1Window::FileDoc_ondblclick(DomEvent &e)
{
    if (FileDoc)
        tripleClickRange_ = selectionOf(*FileDoc).createRange();
    const QString nodeName = e.srcElement ? e.srcElement.nodeName() : QString();
    for (const Entry<QString> *taker : {&Entries::EditPictureOnDblClick, &Entries::SelectTableOnDoubleClick}) {
        if (CallEntry(*taker, nodeName).taken())
            return false;
    }
    if (CallEntry(Entries::SelectClickedControl, leftPress_, nodeName).taken())
        return false;
    CallEntry(Entries::ShowElementTypeAtCaret, leftPress_);
    TripleClickPending = true;
    TimerTripleClick->start();
    return false;
}

void Form1Window::TimerTripleClick_Timer()
{
    TripleClickPending = false;
    tripleClickRange_ = TextRange();
}

bool Form1Window::FileDoc_onselectstart(DomEvent &)
{
    if (leftButtonDown_ && !dragSelecting_ && !AdvancedMouseSelection)
        TimerSel->start();
    else if (!leftButtonDown_ || AdvancedMouseSelection)
        dragSelecting_ = false;
    return true;
}

void Form1Window::TimerSel_Timer()
{
    if (leftButtonDown_ && FileDoc) {
        dragSelecting_ = true;
        dragSelectAnchor_ = selectionOf(*FileDoc).createRange();
    } else {
        dragSelecting_ = false;
        dragSelectAnchor_ = TextRange();
    }
}

bool Form1Window::FileDoc_onmousemove(DomEvent &e)
{
    if (DragInProgress) {
        MoveDragMarker(e.x, e.y);
        return true;
    }
    if (!AdvancedMouseSelection && e.button == LeftButton && dragSelecting_) {
        if (KeepsViewSelection(e.srcElement) || !FileDoc || dragSelectAnchor_.isNull())
            return true;
        // The selection runs from the anchor to the pointer, on whichever side the pointer is.
        TextRange range = selectionOf(*FileDoc).createRange();
        range.moveToPoint(e.x, e.y);
        if (range.compareEndPoints(QStringLiteral("StartToStart"), dragSelectAnchor_) == 1)
            range.setEndPoint(QStringLiteral("StartToStart"), dragSelectAnchor_);
        else
            range.setEndPoint(QStringLiteral("EndToEnd"), dragSelectAnchor_);
        range.select();
        return false;
    }
    const QString nodeName = e.srcElement ? e.srcElement.nodeName() : QString();
    if (!CallEntry(Entries::ShowTableResizeHandle, nodeName).taken())
        CallEntry(Entries::CheckBookLinks, e.x, e.y);
    return true;
}

bool Form1Window::FileDoc_ondragstart(DomEvent &e)
{
    DragInProgress = false;
    if (!KeepBookFormat && !ReformatHtml)
        return true;
    // Until the element move exists, the view drags by itself.
    if (!CallEntry(Entries::CopyCutSelectionToClipboard, false, true).taken())
        return true;
    CurDragP->setGeometry(e.x, HTMLread->y() + e.y, 1, 1);
    CurDragP->setStyleSheet(QStringLiteral("background:#") + ViewBackColor);
    CurDragP->show();
    CurDragP->raise();
    DragInProgress = true;
    return false;
}

// The view's own drag of a clicked picture is over: its move is still one undo step.
bool Form1Window::FileDoc_ondragend(DomEvent &)
{
    CallEntry(Entries::RemoveParagraphLeftByDraggedPicture);
    return true;
}

void Form1Window::MoveDragMarker(int x, int y)
{
    CurDragP->move(x, HTMLread->y() + y);
    if (!FileDoc)
        return;
    HtmlElement body = FileDoc->body();
    // Near the view's top or bottom edge the book scrolls under the marker.
    if (CurDragP->y() - HTMLread->y() < DragScrollMarginPx)
        body.setScrollTop(body.scrollTop() - DragScrollMarginPx);
    else if (HTMLread->y() + HTMLread->height() - CurDragP->y() < DragScrollMarginPx)
        body.setScrollTop(body.scrollTop() + DragScrollMarginPx);
}

void Form1Window::CurDragP_MouseUp()
{
    DragInProgress = false;
    CurDragP->hide();
    RunCommand(Entries::MoveCompleteElements, CurDragP->x(), CurDragP->y() - HTMLread->y());
}

bool Form1Window::FileDoc_oncontrolselect(DomEvent &e)
{
    const EntryAnswer answer
        = CallEntry(Entries::CancelTableControlSelect, e.srcElement ? e.srcElement.nodeName() : QString());
    return answer.available ? answer.value : true;
}

void Form1Window::FileDoc_onfocusout()
{
    // The highlighted selection stays visible while another window has the focus,
    // and the view stays where the user scrolled it.
    if (FileDoc && selectionOf(*FileDoc).type() == QLatin1String("Text"))
        RestoreSelectionKeepScroll(EditingContextOf(*HTMLread), false);
}

void Form1Window::Form_Deactivate()
{
    if (FileDoc)
        RestoreSelectionKeepScroll(EditingContextOf(*HTMLread), false);
}
