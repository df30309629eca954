// Form1's handlers of the source view's events: the key chain, the mouse rules
// (double and triple click, shift+click, the context menu after a right
// release), the offsets recorded after a press, focus loss and the recording
// of scroll positions once scrolling has ended.
#include "verexa/mainwin/Form1.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "verexa/core/BookChangeKeys.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/EditorKeys.h"
#include "verexa/editor/EditorState.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

#include <QGuiApplication>
#include <QString>
#include <QTimer>

namespace verexa {

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// A right press outside the selection puts the caret there, as a browser does, so that
// the context menu speaks of the tag under the mouse.
void putCaretOutsideSelection(int x, int y)
{
    TextRange point = SelectionRange();
    if (!point.moveToPoint(x, y))
        return;
    const TextRange selection = SelectionRange();
    if (point.compareEndPoints(QStringLiteral("StartToStart"), selection) >= 0
        && point.compareEndPoints(QStringLiteral("EndToEnd"), selection) <= 0 && !selection.isCollapsed())
        return;
    point.select();
}

QTimer *oneShot(QObject *owner, int interval)
{
    auto *timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(interval);
    return timer;
}

} // namespace

void Form1Window::buildTimers()
{
    TimerGetOffset = oneShot(this, 10);
    connect(TimerGetOffset, &QTimer::timeout, this, [this] {
        const TextRange range = SelectionRange();
        CaretOffsetLeft = range.offsetLeft();
        CaretOffsetTop = range.offsetTop();
        const HtmlElement body = HTMLread->document().body();
        ViewScrollLeft = body.scrollLeft();
        ViewScrollTop = body.scrollTop();
    });
    TimerTrOnMouseDown = oneShot(this, 10);
    connect(TimerTrOnMouseDown, &QTimer::timeout, this, [] { MouseDownRange = SelectionRange(); });
    TimerPopUp = oneShot(this, 20);
    connect(TimerPopUp, &QTimer::timeout, this, &Form1Window::PrepareContextMenu);
    TimerTripleClick = oneShot(this, 500);
    connect(TimerTripleClick, &QTimer::timeout, this, [] { DoubleClickSeen = false; });
    // Ticks until the scrolling is over and the left button is up, then records one position.
    TimerScroll = new QTimer(this);
    TimerScroll->setInterval(10);
    connect(TimerScroll, &QTimer::timeout, this, [this] {
        const DomEvent *current = HTW().event();
        if (current && current->type == QLatin1String("scroll"))
            return;
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            PositionJumpPending = false;
            return;
        }
        if (ResizeScrollPending)
            ResizeScrollPending = false;
        else if (!PositionJumpPending)
            TrackScrollPosition(false, false);
        TimerScroll->stop();
        PositionJumpPending = false;
    });
}

void Form1Window::attachViewHandlers()
{
    SetSourceView(HTMLread);
    DomWindow &window = DomWindow::of(HTMLread->document());
    window.setDocumentHandler(QStringLiteral("onkeydown"), [this](DomEvent &e) {
        FileDoc_onkeydown(e);
        return e.returnValue;
    });
    window.setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &e) {
        FileDoc_onmousedown(e);
        return e.returnValue;
    });
    window.setDocumentHandler(QStringLiteral("onmouseup"), [this](DomEvent &e) {
        FileDoc_onmouseup(e);
        return e.returnValue;
    });
    window.setDocumentHandler(QStringLiteral("ondblclick"), [this](DomEvent &e) { return FileDoc_ondblclick(e); });
    window.setDocumentHandler(QStringLiteral("ondragstart"), [](DomEvent &) { return false; });
    // The program's own menu comes through TimerPopUp.
    window.setDocumentHandler(QStringLiteral("oncontextmenu"), [](DomEvent &) { return false; });
    window.setWindowHandler(QStringLiteral("onscroll"), [this](DomEvent &) {
        TimerScroll->start();
        return true;
    });
    connect(HTMLread, &HtmlView::focusLost, this, [] {
        if (SourceView() && !ReselectFragmentForCleaner())
            ReselectSelection();
    });
}

bool Form1Window::insideClientArea(const DomEvent &event) const
{
    const HtmlElement body = HTMLread->document().body();
    return event.clientX <= body.clientWidth() && event.clientY <= body.clientHeight();
}

// The key chain: the find window's keys, F12, the caret and space commands, then change tracking and the key table.
void Form1Window::FileDoc_onkeydown(DomEvent &event)
{
    const int key = event.keyCode;
    if (HandleFindKeys(key, event.shiftKey, event.ctrlKey, event.altKey))
        return;
    switch (key) {
    case 123: ToolEntry(QStringLiteral("uLoadNewSchema")); return;
    case 37: MoveCaretByCharacter(QStringLiteral("left")); return;
    case 39: MoveCaretByCharacter(QStringLiteral("right")); return;
    case 32: InsertSingleSpace(event.ctrlKey); return;
    default: break;
    }
    TakeBareAmpersandBeforeTyping(event.text);
    MarkBookChangedByKey(key, event.ctrlKey, event.altKey, event.shiftKey);
    switch (EditorKeyCommand(key, event.ctrlKey, event.altKey, event.shiftKey)) {
    case FileKeyCommand::Open: uOpenFile_Click(); break;
    case FileKeyCommand::Save: uSaveFile_Click(); break;
    case FileKeyCommand::SaveAs: uSaveFileAs_Click(); break;
    case FileKeyCommand::None: break;
    }
}

void Form1Window::FileDoc_onmousedown(DomEvent &event)
{
    if (!insideClientArea(event))
        return;
    TimerGetOffset->start();
    if (event.button == RightButton)
        putCaretOutsideSelection(event.clientX, event.clientY);
    if (event.button == LeftButton && event.shiftKey)
        return;
    if (event.clientX < HTMLread->document().body().clientWidth())
        WholeLineSelection = false;
    if (event.button == LeftButton && !DoubleClickSeen)
        TimerTrOnMouseDown->start();
}

void Form1Window::FileDoc_onmouseup(DomEvent &event)
{
    if (!insideClientArea(event))
        return;
    if (event.button == RightButton) {
        TimerPopUp->start();
        return;
    }
    if (event.button != LeftButton)
        return;
    if (event.shiftKey && ExtendSelectionByShiftClick())
        return;
    WholeLineSelection = false;
    if (DoubleClickSeen) {
        // The third click: the tag under it, or the double-clicked text without its outer blanks. The
        // view puts the caret at a click inside a selection after this handler, so the selection waits.
        DoubleClickSeen = false;
        QMetaObject::invokeMethod(this, [this] {
            if (IsCaretInsideTag())
                return;
            TimerTripleClick->stop();
            TextRange range = DoubleClickRange.duplicate();
            const QString text = range.text();
            if (text.startsWith(u' '))
                range.moveStart(CharacterUnit, 1);
            if (text.endsWith(u' '))
                range.moveEnd(CharacterUnit, -1);
            range.select();
        }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(this, &Form1Window::ShowCaretPositionInStatus, Qt::QueuedConnection);
}

bool Form1Window::FileDoc_ondblclick(DomEvent &event)
{
    Q_UNUSED(event);
    DoubleClickSeen = true;
    DoubleClickRange = SelectionRange();
    int first = -1, last = -1;
    (void)ExpandSelectionToNodes(first, last, true, false, true, true);
    TimerTripleClick->start();
    return false;
}

void Form1Window::MarkBookChangedByKey(int keyCode, bool ctrl, bool alt, bool shift)
{
    Q_UNUSED(alt);
    if (BookSaved && KeyChangesBook(keyCode, ctrl, shift))
        BookSaved = false;
}

} // namespace verexa
