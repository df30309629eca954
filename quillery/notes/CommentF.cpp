/*
 * Places, fills and times the note pop-up. commentWindow holds at most one CommentWindow, made on
 * the first CommentF call. ShowCommentWin converts the link's box to screen twips, picks a place
 * with NotePopupPosition, wraps NotePopup().html in a page and watches the book's viewport.
 * Leaving the book or the pop-up clears the shared mouseOver flag and starts a 300 ms single-shot
 * timer. A mouse move over the note sets the flag again, and the timer closes the pop-up only if
 * the flag is still clear. Closing resets the shared state.
 */
#include "quillery/notes/CommentF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/notes/LinkFunctions.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

#include <QString>
#include <algorithm>

namespace {
SingleWindow<CommentWindow> commentWindow;
// These are the pop-up's size in twips, converted to pixels when the window is made.
constexpr double PopupDesignWidth = 6540, PopupDesignHeight = 2850;
constexpr int PopupWaitMs = 300;
} // namespace

QPointF NotePopupPosition(const QRectF &link, const QSizeF &popup, const QSizeF &screen, double twipsPerPixelX,
                          double twipsPerPixelY)
{
    // The gap is 4 pixels, in twips. With 15 twips per pixel and a 6540-wide pop-up, a link from x
    // 13400 to 14000 gives left 14060. 14060 + 6540 reaches a 19200-wide screen, so left becomes
    // 14060 - 6540 - 600 - 120 = 6800, which ends 60 twips before the link.
    const double mx = 4 * twipsPerPixelX, my = 4 * twipsPerPixelY;
    double left = link.right() + mx;
    if (left + popup.width() >= screen.width())
        left -= popup.width() + link.width() + 2 * mx;
    double top = link.bottom() + my;
    if (top + popup.height() >= screen.height())
        top -= popup.height() + link.height() + 2 * my;
    // The result is kept at least one pixel from the screen's top-left corner.
    return {std::max(left, twipsPerPixelX), std::max(top, twipsPerPixelY)};
}

QString NotePopupPage(const QString &noteHtml, bool readerMode)
{
    // Reader mode uses the reader's font settings; otherwise the view's are used.
    const QString face = readerMode ? ReaderFontFace : ViewFontFace;
    const QString size = readerMode ? ReaderFontSize : ViewFontSize;
    const QString weight = readerMode ? ReaderFontWeight : ViewFontWeight;
    return QStringLiteral("<HTML><BODY STYLE=\"font-family:") + face + QStringLiteral("; font-size:") + size
         + QStringLiteral("; font-weight:") + weight
         + QStringLiteral("; margin-top:3px; margin-bottom:10px; margin-left:5px; margin-right:5px\" bgColor=#F5F5F5>")
         + noteHtml + QStringLiteral("</BODY></HTML>");
}

CommentWindow::CommentWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("CommentF"));
    // The window is deleted when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(TwipsToPixelsX(PopupDesignWidth), TwipsToPixelsY(PopupDesignHeight));
    DhCom = new HtmlView(this);
    DhCom->setBrowseMode(true);
    // The view is inset 4 pixels at the top and 4 at the bottom.
    DhCom->setGeometry(0, TwipsToPixelsY(4), width(), height() - TwipsToPixelsY(8));
    // Links clicked in the note go nowhere.
    connect(DhCom, &HtmlView::BeforeNavigate2, this, [](const QString &, bool *cancel) { *cancel = true; });
    DomWindow &events = DomWindow::of(DhCom->document());
    events.setDocumentHandler(QStringLiteral("oncontextmenu"), [](DomEvent &) { return false; });
    // The close is deferred to the event loop, so the window is not deleted while the page's event
    // is still being handled.
    events.setDocumentHandler(QStringLiteral("ondblclick"), [this](DomEvent &) {
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    });
    // Any move over the note marks the pointer as over the pop-up, which makes a pending timeout
    // keep the pop-up open.
    events.setDocumentHandler(QStringLiteral("onmousemove"), [](DomEvent &) {
        NotePopup().mouseOver = true;
        return true;
    });
    // A single 300 ms wait, restarted by each leave.
    TimerWaitUnload = new QTimer(this);
    TimerWaitUnload->setSingleShot(true);
    TimerWaitUnload->setInterval(PopupWaitMs);
    connect(TimerWaitUnload, &QTimer::timeout, this, &CommentWindow::TimerWaitUnload_Timer);
}

void CommentWindow::ShowCommentWin(const HtmlElement &link, HtmlView &book)
{
    const HtmlElement body = book.document().body();
    // The link's box on the screen, in twips.
    const QPoint origin = book.viewport()->mapToGlobal(QPoint(0, 0));
    // The link's offsets plus the body's client offset, minus its vertical scroll, give the link's
    // place in the viewport. Adding the viewport's global origin makes it a screen point, then
    // everything is converted to twips.
    const QRectF box(PixelsToTwipsX(origin.x() + link.offsetLeft() + body.clientLeft()),
                     PixelsToTwipsY(origin.y() + link.offsetTop() + body.clientTop() - body.scrollTop()),
                     PixelsToTwipsX(link.offsetWidth()), PixelsToTwipsY(link.offsetHeight()));
    // When the view has no known screen, a 1280x900 area is assumed.
    const QRect screenArea = book.screen() ? book.screen()->geometry() : QRect(0, 0, 1280, 900);
    const QPointF at = NotePopupPosition(box, QSizeF(WidthTw(this), HeightTw(this)),
                                         QSizeF(PixelsToTwipsX(screenArea.width()), PixelsToTwipsY(screenArea.height())),
                                         TwipsPerPixelX, TwipsPerPixelY);
    MoveTw(this, at.x(), at.y());
    KeepClearOfToolWindows(this);
    // NotePopup().html is rewritten to the whole pop-up page before it is loaded.
    NotePopup().html = NotePopupPage(NotePopup().html, ReaderMode);
    DhCom->setDocumentHTML(NotePopup().html);
    // The view's zoom setting is applied to the pop-up too.
    DhCom->ExecWB(HtmlView::ZoomCommand, 2, ViewZoom);
    // The filter is installed only when the viewport changes, so showing the pop-up again over the
    // same book adds no second filter.
    if (bookViewport != book.viewport()) {
        bookViewport = book.viewport();
        bookViewport->installEventFilter(this);
    }
    show();
}

void CommentWindow::StartWaitAfterLeaving()
{
    // A move over the pop-up within the wait keeps it, as after a move over the book.
    NotePopup().mouseOver = false;
    TimerWaitUnload->start();
}

void CommentWindow::leaveEvent(QEvent *event)
{
    StartWaitAfterLeaving();
    QWidget::leaveEvent(event);
}

bool CommentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bookViewport && event->type() == QEvent::Leave)
        StartWaitAfterLeaving();
    return QWidget::eventFilter(watched, event);
}

void CommentWindow::TimerWaitUnload_Timer()
{
    // If the pointer moved over the note during the wait, the flag is consumed and the pop-up
    // stays; the next leave starts a new wait.
    TimerWaitUnload->stop();
    NotePopupState &popup = NotePopup();
    if (popup.mouseOver) {
        popup.mouseOver = false;
        return;
    }
    popup.shown = false;
    close();
}

void CommentWindow::closeEvent(QCloseEvent *event)
{
    NotePopupState &popup = NotePopup();
    // Clearing href and shown lets CheckBookLinks offer a pop-up for any link again.
    popup.href.clear();
    popup.shown = false;
    popup.mouseOver = false;
    QWidget::closeEvent(event);
}

CommentWindow *CommentF(QWidget *owner)
{
    return commentWindow.instance([&] { return new CommentWindow(owner); });
}

CommentWindow *OpenCommentF()
{
    return commentWindow.existing();
}

void CloseCommentF()
{
    // Only an existing window is closed; none is made here.
    if (auto *window = commentWindow.existing())
        window->close();
}
