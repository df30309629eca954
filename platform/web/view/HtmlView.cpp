/*
 * Implements an HTML viewer and editor widget on a scroll area. It owns an HtmlDocument and a
 * LayoutEngine built over it, loads local pages, and turns Qt input into selection changes, edit
 * commands and host events. Each loader (Navigate, LoadURL, Load, setDocumentHTML) fills the
 * document and then calls afterLoad, which resets the clean mark, syncs viewport and scroll bars,
 * and queues DocumentComplete and ready-state announcements on zero-delay timers. The caret and
 * selection are held as caret-unit positions, and the anchor field records which end is fixed; the
 * engine maps positions to points and back. Layout runs in slices from a timer, and the scroll
 * bars are rebuilt from the engine's estimates after each slice. Mouse and key events go first to
 * an optional host handler through dispatch, which can veto the built-in behaviour.
 */
#include "HtmlView.h"

#include "CaretUnits.h"
#include "DocumentEditing.h"
#include "EditCommands.h"
#include "HtmlDocument.h"
#include "LayoutPainter.h"
#include "Selection.h"
#include "TextRange.h"
#include "UndoStack.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {

bool isNetworkUrl(const QString &url)
{
    return url.startsWith(u"http:", Qt::CaseInsensitive) || url.startsWith(u"https:", Qt::CaseInsensitive)
        || url.startsWith(u"ftp:", Qt::CaseInsensitive);
}

// A local page named by a raw "file:///" URL or a path. Names may hold blanks,
// "#" and "%": the literal name wins, then the name before a fragment, then
// the percent-decoded form.
QString resolveLocalPath(const QString &url, QString *fragment)
{
    // The fragment is cleared first, so a caller gets an empty one when nothing matched or the
    // match had no '#' part.
    fragment->clear();
    QString raw = url;
    bool isFileUrl = raw.startsWith(u"file:", Qt::CaseInsensitive);
    if (isFileUrl) {
        raw = raw.mid(5);
        while (raw.startsWith(QStringLiteral("//")))
            raw.remove(0, 1);
    }
    // Backslashes become forward slashes, the separator QFileInfo accepts on every platform.
    raw.replace(u'\\', u'/');
    if (QFileInfo(raw).isFile())
        return raw;
    // The last '#' is used, so for "a#b.htm#top" (when that full name is not a file) the name
    // "a#b.htm" is tried with fragment "top". hash > 0 excludes a name that starts with '#'.
    qsizetype hash = raw.lastIndexOf(u'#');
    if (hash > 0 && QFileInfo(raw.left(hash)).isFile()) {
        *fragment = raw.mid(hash + 1);
        return raw.left(hash);
    }
    // Percent-decoding is tried last and only for file: URLs. A literal "50%25.htm" that exists on
    // disk is therefore found before it would be decoded to "50%.htm".
    if (isFileUrl) {
        QUrl parsed(url);
        if (QFileInfo(parsed.toLocalFile()).isFile()) {
            *fragment = parsed.fragment();
            return parsed.toLocalFile();
        }
    }
    // An empty result means no existing file matched, and callers then show an empty page.
    return QString();
}

QString fileUrlOf(const QString &path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:///") + (absolute.startsWith(u'/') ? absolute.mid(1) : absolute);
}

QString plainTextAsHtml(const QString &text)
{
    // Escaping comes before breaks become tags, so the inserted <BR> is not escaped. CRLF is
    // folded first, so "a\r\nb" yields one break, not two.
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(u'\r', u'\n');
    html.replace(QStringLiteral("\n"), QStringLiteral("<BR>"));
    return html;
}

// The fragment of clipboard HTML (between the fragment marks, else the body's content).
QString clipboardFragment(const QString &html)
{
    qsizetype start = html.indexOf(QStringLiteral("<!--StartFragment-->"), 0, Qt::CaseInsensitive);
    qsizetype end = html.indexOf(QStringLiteral("<!--EndFragment-->"), 0, Qt::CaseInsensitive);
    // 20 is the length of "<!--StartFragment-->", so the slice starts just after the start mark
    // and ends just before the end mark.
    if (start >= 0 && end > start)
        return html.mid(start + 20, end - start - 20);
    qsizetype body = html.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
    if (body >= 0) {
        // Content starts after the '>' that closes the body tag. If no closing body tag follows,
        // everything to the end of the string is taken.
        qsizetype open = html.indexOf(u'>', body);
        qsizetype close = html.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
        if (open > 0)
            return html.mid(open + 1, (close > open ? close : html.size()) - open - 1);
    }
    // HTML with neither marks nor a body tag is used as it stands.
    return html;
}

} // namespace

HtmlView::HtmlView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , doc(new HtmlDocument(this))
    , engine(new LayoutEngine(*doc, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameShape(QFrame::NoFrame);
    viewport()->setCursor(Qt::ArrowCursor);
    // Every scroll, whether from bars, keys, wheel or scrollIntoView, comes back through this
    // signal. onscroll is queued, so the host gets it after the current event finishes.
    connect(engine, &LayoutEngine::scrolled, this, [this] {
        syncScrollBars();
        viewport()->update();
        QMetaObject::invokeMethod(this, &HtmlView::onscroll, Qt::QueuedConnection);
    });
    // Any change restarts incremental layout, so the scroll ranges catch up over later timer
    // ticks.
    connect(engine, &LayoutEngine::changed, this, [this] {
        viewport()->update();
        startBackgroundLayout();
    });
    connect(doc, &HtmlDocument::designModeChanged, this, &HtmlView::designModeSwitched);
    // A selection change restarts the blink cycle, so the caret shows at once at its new place.
    connect(&DocumentEditing::of(*doc), &DocumentEditing::selectionChanged, this, [this] {
        restartCaret();
        viewport()->update();
    });
    syncViewport();
    // Taking the version here makes a freshly built view report IsDirty() as false.
    savedVersion = doc->contentVersion();
}

HtmlView::~HtmlView()
{
    // The engine listens to the document: it goes first.
    delete engine;
    // The null pointer makes syncScrollBars, which checks engine, return early if it is reached
    // during the rest of teardown.
    engine = nullptr;
}

// --- loading and navigation --------------------------------------------------

bool HtmlView::Navigate(const QString &url)
{
    // The early return also skips BeforeNavigate2, so the host is never asked about a network URL
    // and gets no DocumentComplete for it.
    if (isNetworkUrl(url))
        return false; // local pages only
    bool cancel = false;
    emit BeforeNavigate2(url, &cancel);
    if (cancel) {
        // A cancelled navigation still completes asynchronously, so a host waiting on
        // DocumentComplete is released. The current page stays, and true is reported.
        QTimer::singleShot(0, this, [this, url] { emit DocumentComplete(url); });
        return true;
    }
    QString fragment;
    QString path;
    // about:blank and the empty string skip resolution and load an empty page through loadPage
    // with an empty path.
    if (url.compare(u"about:blank", Qt::CaseInsensitive) != 0 && !url.isEmpty()) {
        path = resolveLocalPath(url, &fragment);
        if (path.isEmpty()) {
            // Nothing to show: an empty page, so the host's wait still ends.
            loadPage(url, QString());
            // The requested string, not a resolved file URL, is kept as the reported address for a
            // page that could not be found.
            loadedUrl = url;
            afterLoad(url, true);
            return false;
        }
    }
    bool ok = loadPage(url, path);
    if (!fragment.isEmpty()) {
        loadedUrl += u'#' + fragment;
        if (HtmlElement anchor = doc->getElementById(fragment))
            anchor.scrollIntoView(true);
    }
    afterLoad(url, true);
    return ok;
}

bool HtmlView::loadPage(const QString &url, const QString &path)
{
    // A new page starts outside design mode and in the "loading" state, without events.
    doc->blockSignals(true);
    // With signals blocked, leaving design mode does not reach designModeSwitched. Loading a page
    // therefore never starts that handler's loading/onload/complete sequence.
    doc->setDesignMode(QStringLiteral("Off"));
    doc->setReadyState(QStringLiteral("loading"));
    doc->blockSignals(false);
    if (path.isEmpty()) {
        // Only about:blank is passed on as the document URL. Any other unresolved address loads an
        // empty page with an empty URL.
        doc->loadHtml(QString(), url.compare(u"about:blank", Qt::CaseInsensitive) == 0 ? url : QString());
        loadedUrl = url;
        return true;
    }
    bool ok = doc->loadFile(path);
    // A failed file load still replaces the old content with an empty document, and loadedUrl
    // still names the requested file.
    if (!ok)
        doc->loadHtml(QString());
    loadedUrl = fileUrlOf(path);
    return ok;
}

void HtmlView::afterLoad(const QString &eventUrl, bool announceComplete)
{
    // The new content counts as clean. Setting anchor to -1 drops the old selection's fixed end,
    // which would otherwise index into the previous page's caret units.
    savedVersion = doc->contentVersion();
    anchor = -1;
    syncViewport();
    syncScrollBars();
    startBackgroundLayout();
    viewport()->update();
    if (!announceComplete)
        return;
    // designModeSwitched clears completePending, which suppresses the trailing "complete" when a
    // DocumentComplete handler switches design mode.
    completePending = true;
    // Nested zero-delay timers set the order: DocumentComplete on one event-loop pass, then
    // "complete" on a later pass, after whatever the DocumentComplete handlers queued in between.
    QTimer::singleShot(0, this, [this, eventUrl] {
        emit DocumentComplete(eventUrl);
        // Handlers bound in DocumentComplete see one "complete", unless they
        // switched design mode, whose own sequence then replaces it.
        QTimer::singleShot(0, this, [this] {
            if (!completePending)
                return;
            completePending = false;
            announceReadyState(QStringLiteral("complete"));
        });
    });
}

void HtmlView::announceReadyState(const QString &state)
{
    // When the document already holds this state, the signal is emitted directly, so listeners
    // hear every announcement even when the value does not change.
    if (doc->readyState() == state)
        emit doc->readyStateChanged(state);
    else
        doc->setReadyState(state);
}

void HtmlView::designModeSwitched(bool on)
{
    // Clearing completePending cancels afterLoad's pending "complete", because this handler's own
    // sequence announces it instead. Undo history is cleared at every switch, so Ctrl+Z cannot
    // reach edits made before it.
    completePending = false;
    DocumentEditing::of(*doc).undoStack().clear();
    anchor = -1;
    QPointer<HtmlView> self(this);
    // The sequence spans three event-loop passes: "loading", then onload (only when entering
    // design mode), then "complete".
    QTimer::singleShot(0, this, [this, on] {
        announceReadyState(QStringLiteral("loading"));
        QTimer::singleShot(0, this, [this, on] {
            if (on)
                emit onload();
            QTimer::singleShot(0, this, [this] { announceReadyState(QStringLiteral("complete")); });
        });
    });
    restartCaret();
    viewport()->update();
}

bool HtmlView::Load(const QString &path)
{
    // On failure this returns at once, leaving loadedUrl and the view as they were. Unlike
    // Navigate, it never emits BeforeNavigate2 or DocumentComplete; only the two ready states are
    // announced, each on its own pass.
    if (!doc->loadFile(path))
        return false;
    loadedUrl = fileUrlOf(path);
    afterLoad(loadedUrl, false);
    QTimer::singleShot(0, this, [this] {
        announceReadyState(QStringLiteral("loading"));
        QTimer::singleShot(0, this, [this] { announceReadyState(QStringLiteral("complete")); });
    });
    return true;
}

bool HtmlView::IsDirty() const
{
    // Construction, every load and a successful save store the version compared here.
    return doc->contentVersion() != savedVersion;
}

QString HtmlView::DocumentHTML() const
{
    return doc->documentHTML();
}

void HtmlView::setDocumentHTML(const QString &html)
{
    // Unlike loadPage, design mode is left as it is, so an editing session stays editable after
    // its HTML is replaced.
    doc->blockSignals(true);
    doc->setReadyState(QStringLiteral("loading"));
    doc->blockSignals(false);
    doc->loadHtml(html);
    // The content has no file behind it, so the reported address, and the URL sent with
    // DocumentComplete, is about:blank.
    loadedUrl = QStringLiteral("about:blank");
    afterLoad(loadedUrl, true);
}

bool HtmlView::LoadURL(const QString &url)
{
    QString fragment;
    // Unlike Navigate, there is no network check, no BeforeNavigate2, and no fragment scroll.
    // DocumentComplete carries loadedUrl, the resolved file URL, rather than the requested string.
    QString path = resolveLocalPath(url, &fragment);
    bool ok = loadPage(url, path);
    afterLoad(loadedUrl, true);
    // An unresolved address still loads an empty page but reports false.
    return ok && !path.isEmpty();
}

void HtmlView::setBrowseMode(bool on)
{
    browse = on;
    // Browse mode is the inverse of design mode, and the switch reaches designModeSwitched through
    // the document's signal.
    doc->setDesignMode(on ? QStringLiteral("Off") : QStringLiteral("On"));
    viewport()->update();
}

bool HtmlView::editable() const
{
    return doc->isDesignMode();
}

// --- commands ----------------------------------------------------------------

bool HtmlView::ExecWB(int command, int option, const QVariant &in, QVariant *out)
{
    Q_UNUSED(option);
    switch (command) {
    case SaveCommand:
        if (!doc->saveFile())
            return false;
        // Only a successful save moves the clean mark, so IsDirty stays true after a failed save.
        savedVersion = doc->contentVersion();
        return true;
    case CutCommand:
        if (!editable())
            return false;
        // Cut copies first and then clears the selection, and the result comes from the clearing,
        // not from the copy.
        copySelection();
        return DocumentEditing::of(*doc).selection().clear();
    case CopyCommand:
        copySelection();
        return true;
    case PasteCommand:
        return editable() && pasteClipboard();
    case UndoCommand:
        return EditCommands::undo(*doc);
    case RedoCommand:
        return EditCommands::redo(*doc);
    case ZoomCommand:
        // The input level is optional: without a convertible value, the call only reports the
        // current level through out. The bars are resynced because zoom changes the document size.
        if (in.isValid() && in.canConvert<int>())
            engine->setZoomLevel(in.toInt());
        if (out)
            *out = engine->zoomLevel();
        syncScrollBars();
        return true;
    case DeleteCommand:
        return editable() && EditCommands::deleteSelection(*doc);
    default:
        return false;
    }
}

void HtmlView::copySelection()
{
    Selection &selection = DocumentEditing::of(*doc).selection();
    auto *mime = new QMimeData;
    // A selected control, such as an image, is copied as its outer HTML only, with no plain-text
    // form.
    if (HtmlElement control = selection.controlElement(); control && selection.type() == u"Control") {
        mime->setHtml(control.outerHTML());
    } else {
        TextRange range = selection.createRange();
        // An empty or collapsed selection leaves the clipboard untouched. The data object is
        // deleted here because it was never handed to the clipboard.
        if (range.isNull() || range.isCollapsed()) {
            delete mime;
            return;
        }
        mime->setHtml(range.htmlText());
        mime->setText(range.text());
    }
    // The clipboard takes ownership of mime.
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool HtmlView::pasteClipboard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    QString html;
    // HTML wins over plain text. Text is escaped and its line breaks become <BR>, so it pastes as
    // literal text.
    if (mime->hasHtml())
        html = clipboardFragment(mime->html());
    else if (mime->hasText())
        html = plainTextAsHtml(mime->text());
    else
        return false;
    Selection &selection = DocumentEditing::of(*doc).selection();
    // Pasting over a selected control removes the control first and then inserts at the resulting
    // range.
    if (selection.type() == u"Control")
        selection.clear();
    TextRange &range = selection.liveRange();
    if (range.isNull())
        return false;
    bool ok = range.pasteHTML(html);
    // Collapsing to the end puts the caret after the pasted content, and anchor -1 makes the next
    // Shift-move anchor at that caret.
    range.collapse(false);
    anchor = -1;
    engine->ensureVisible(caretPosition(), caretPosition());
    return ok;
}

void HtmlView::selectAll()
{
    CaretUnits &units = DocumentEditing::of(*doc).units();
    // Caret units run from 0 to length, so this spans the whole document with the caret at the
    // end.
    setSelection(0, units.length());
}

QString HtmlView::selectedText() const
{
    TextRange range = DocumentEditing::of(*doc).selection().createRange();
    return range.isNull() ? QString() : range.text();
}

// --- caret and selection -------------------------------------------------------

int HtmlView::caretPosition() const
{
    TextRange &range = DocumentEditing::of(*doc).selection().liveRange();
    if (range.isNull())
        return 0;
    int start = range.startPosition();
    int end = range.endPosition();
    // The range stores only its two ends, and anchor tells which one is fixed. For a backward
    // selection (anchor 10, range 4..10) the caret is at 4; otherwise, including anchor -1, the
    // caret is the end.
    return anchor == end ? start : end;
}

void HtmlView::setSelection(int anchorPosition, int focusPosition)
{
    CaretUnits &units = DocumentEditing::of(*doc).units();
    // The range is built in ascending order while anchor keeps the caller's order, so
    // setSelection(10, 4) selects 4..10 with the caret at 4.
    int from = std::min(anchorPosition, focusPosition);
    int to = std::max(anchorPosition, focusPosition);
    DomPoint start = units.startPointAt(from);
    // A collapsed selection reuses the start point for both ends; endPointAt is used only for a
    // real span.
    DomPoint end = from == to ? start : units.endPointAt(to);
    DocumentEditing::of(*doc).selection().selectRange(TextRange::fromPoints(*doc, start, end));
    anchor = anchorPosition;
    // Only the focus end is scrolled into view.
    engine->ensureVisible(focusPosition, focusPosition);
    restartCaret();
    viewport()->update();
}

void HtmlView::moveCaret(int position, bool extend)
{
    int length = DocumentEditing::of(*doc).units().length();
    // Targets past either end are clamped, so -1 becomes 0 and length + 5 becomes length.
    position = std::clamp(position, 0, length);
    if (extend) {
        // With no remembered anchor, the current caret becomes the fixed end, so the first
        // Shift-move after typing extends from the caret.
        int fixed = anchor >= 0 ? anchor : caretPosition();
        setSelection(fixed, position);
    } else {
        setSelection(position, position);
    }
}

QRect HtmlView::caretClientRect() const
{
    TextRange range = DocumentEditing::of(*doc).selection().createRange();
    if (range.isNull())
        return {};
    int position = caretPosition();
    // A collapsed query at the caret position yields the caret's box. When the engine returns
    // several rectangles, the first is used.
    std::vector<QRect> rects = engine->clientRects(position, position);
    return rects.empty() ? QRect() : rects.front();
}

void HtmlView::restartCaret()
{
    // Showing the caret and restarting the timer resets the blink phase. Each tick toggles
    // visibility, so half the flash time is used: a 1000 ms flash toggles every 500 ms. The timer
    // runs only while the view is editable and focused.
    caretShown = true;
    if (editable() && hasFocus())
        caretTimer.start(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500, this);
    else
        caretTimer.stop();
}

int HtmlView::lineStep() const
{
    // The line step is 1.2 font heights, so a 15-pixel font gives 18 pixels; it is never below 1.
    return std::max(1, int(QFontMetricsF(font()).height() * 1.2));
}

// --- painting and scrolling ------------------------------------------------------

void HtmlView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    PaintSelection selection;
    Selection &s = DocumentEditing::of(*doc).selection();
    // A control selection is painted by its node. A text selection is painted between its located
    // start and end points, and a collapsed one paints no highlight.
    if (s.type() == u"Control") {
        selection.control = s.controlElement().node();
    } else {
        TextRange &range = s.liveRange();
        if (!range.isNull() && !range.isCollapsed()) {
            selection.from = engine->locate(range.startPoint());
            selection.to = engine->locate(range.endPoint());
        }
    }
    LayoutPainter::paint(painter, *engine, event->rect(), selection);
    // The caret is a one-pixel-wide bar in the text colour, drawn over the layout only while
    // editable, focused, in the visible blink phase and not on a control selection.
    if (editable() && hasFocus() && caretShown && s.type() != u"Control") {
        QRect caret = caretClientRect();
        if (caret.height() > 0)
            painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()), palette().color(QPalette::Text));
    }
}

void HtmlView::syncViewport()
{
    // An unshown view lays out for a default window.
    bool sized = isVisible() || testAttribute(Qt::WA_Resized);
    QSize client = sized ? viewport()->size() : QSize(800, 600);
    QSize outer = sized ? size() : QSize(800, 600);
    QSize before = engine->clientSize();
    engine->setViewport(client, outer);
    // The queued onresize fires only when the client size actually changed, and only after the
    // current call returns.
    if (before != client)
        QMetaObject::invokeMethod(this, &HtmlView::onresize, Qt::QueuedConnection);
}

void HtmlView::syncScrollBars()
{
    // The syncing flag stops recursion: setting bar values calls scrollContentsBy, which must not
    // scroll the engine while ranges are half set. A null engine only occurs during destruction.
    if (syncing || !engine)
        return;
    syncing = true;
    Node *body = doc->body().node();
    // A body attribute scroll="no", in any case, turns both bars off, as does
    // setScrollBarsEnabled(false). setVerticalScrollBarHidden affects only the vertical bar.
    bool allowed = scrollBarsOn && !(body && body->attributeValue(u"scroll").compare(u"no", Qt::CaseInsensitive) == 0);
    setVerticalScrollBarPolicy(allowed && !verticalHidden ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(allowed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QSize client = engine->clientSize();
    int height = engine->estimatedHeight();
    // layoutMore with a zero budget is read as "is layout unfinished". Until layout is done, the
    // horizontal range uses the client width, so a partial width never shows a horizontal bar.
    bool complete = !engine->layoutMore(0);
    int width = complete ? engine->documentSize().width() : client.width();
    // The vertical range is the estimated height minus the client height, floored at 0. A
    // 3000-pixel estimate in a 600-pixel client gives 0..2400.
    verticalScrollBar()->setRange(0, std::max(0, height - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(lineStep());
    verticalScrollBar()->setValue(engine->scrollPos().y());
    horizontalScrollBar()->setRange(0, std::max(0, width - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setValue(engine->scrollPos().x());
    syncing = false;
}

void HtmlView::startBackgroundLayout()
{
    // A zero-interval timer runs layout in slices between events. It is started only when idle, so
    // an active timer is not reset.
    if (!layoutTimer.isActive())
        layoutTimer.start(0, this);
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    syncViewport();
    syncScrollBars();
}

void HtmlView::scrollContentsBy(int, int)
{
    if (syncing)
        return;
    // The base class's own content shift is not used: the engine scrolls to the bar values and the
    // viewport repaints. This is ignored while syncScrollBars writes values.
    engine->scrollTo(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    viewport()->update();
}

void HtmlView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == caretTimer.timerId()) {
        caretShown = !caretShown;
        viewport()->update();
    } else if (event->timerId() == layoutTimer.timerId()) {
        // Each tick asks for a slice of 64, and the timer stops once layoutMore reports nothing
        // left. The bars are resynced every tick as the height estimate improves.
        if (!engine->layoutMore(64))
            layoutTimer.stop();
        syncScrollBars();
    } else {
        // Any other timer belongs to the base class.
        QAbstractScrollArea::timerEvent(event);
    }
}

void HtmlView::setScrollBarsEnabled(bool on)
{
    scrollBarsOn = on;
    syncScrollBars();
}

void HtmlView::setVerticalScrollBarHidden(bool hidden)
{
    verticalHidden = hidden;
    syncScrollBars();
}

void HtmlView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return; // no optical zoom
    // A standard 120-unit notch gives 3 lines, i.e. 54 pixels with an 18-pixel step; the engine's
    // scrolled signal then updates the bars.
    int lines = event->angleDelta().y() / 40; // three lines a notch
    QPoint scroll = engine->scrollPos();
    engine->scrollTo(QPoint(scroll.x(), scroll.y() - lines * lineStep()));
    event->accept();
}

// --- events --------------------------------------------------------------------------

bool HtmlView::dispatch(const QString &type, QInputEvent *event)
{
    // With no handler installed, every event proceeds; a handler returning false cancels the
    // built-in behaviour.
    return !eventHandler || eventHandler(type, event);
}

void HtmlView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Focus is taken before the host sees mousedown, and only the left button goes on to select.
    if (!dispatch(QStringLiteral("mousedown"), event) || event->button() != Qt::LeftButton)
        return;
    QPoint p = event->position().toPoint();
    Node *hit = engine->elementFromPoint(p);
    // In design mode a hit on an image becomes a control selection. If the host rejects
    // controlselect, the press falls through to text placement.
    if (editable() && hit && hit->is(u"IMG")) {
        if (dispatch(QStringLiteral("controlselect"), event)) {
            DocumentEditing::of(*doc).selection().selectControl(HtmlElement(hit));
            anchor = -1;
            viewport()->update();
            return;
        }
    }
    int position = engine->positionAtPoint(p);
    // A negative value means no caret position at that point, so the press is ignored and no drag
    // starts.
    if (position < 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        moveCaret(position, true);
    else
        setSelection(position, position);
    // This flag marks a drag in progress, so mouseMoveEvent extends the selection from the anchor
    // just set.
    selecting = true;
}

void HtmlView::mouseMoveEvent(QMouseEvent *event)
{
    if (!selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Drag moves always extend, keeping the press position as the anchor.
    int position = engine->positionAtPoint(event->position().toPoint());
    if (position >= 0)
        moveCaret(position, true);
}

void HtmlView::mouseReleaseEvent(QMouseEvent *event)
{
    selecting = false;
    dispatch(QStringLiteral("mouseup"), event);
    // mouseup is always delivered. click is offered only for the left button, and a veto stops
    // link following.
    if (event->button() != Qt::LeftButton || !dispatch(QStringLiteral("click"), event))
        return;
    if (editable())
        return; // links are followed by the host in design mode
    Node *hit = engine->elementFromPoint(event->position().toPoint());
    // The walk goes up from the hit node, so clicking text inside a link finds the nearest
    // enclosing A with an href; the first such ancestor ends the search.
    for (Node *n = hit; n; n = n->parent) {
        if (n->is(u"A") && n->attribute(u"href")) {
            QString href = n->attributeValue(u"href");
            // Same-page anchors only scroll. Other links go through Navigate with the element's
            // resolved href, so network links are refused and the host may cancel.
            if (href.startsWith(u'#')) {
                if (HtmlElement target = doc->getElementById(href.mid(1)))
                    target.scrollIntoView(true);
            } else {
                Navigate(HtmlElement(n).href());
            }
            return;
        }
    }
}

void HtmlView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int position = engine->positionAtPoint(event->position().toPoint());
    if (position >= 0 && event->button() == Qt::LeftButton) {
        // A collapsed range at the click is expanded by word. The word's start becomes the anchor,
        // so a following Shift-move extends from there.
        TextRange word = TextRange::create(*doc);
        CaretUnits &units = DocumentEditing::of(*doc).units();
        word.setPoints(units.startPointAt(position), units.startPointAt(position));
        if (word.expand(QStringLiteral("word"))) {
            DocumentEditing::of(*doc).selection().selectRange(word);
            anchor = word.startPosition();
            viewport()->update();
        }
    }
    // dblclick reaches the host after the word is selected and cannot prevent that selection.
    dispatch(QStringLiteral("dblclick"), event);
}

void HtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu of our own: the host opens its menus.
    dispatch(QStringLiteral("contextmenu"), event);
    // Accepting keeps the event from propagating to parent widgets.
    event->accept();
}

void HtmlView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartCaret();
    viewport()->update();
}

void HtmlView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The caret stops blinking on focus loss, and focusInEvent restarts it through restartCaret.
    caretTimer.stop();
    viewport()->update();
    emit focusLost();
}

bool HtmlView::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab therefore arrive as key events here instead of moving focus.
    return false; // Tab belongs to the document
}

void HtmlView::keyPressEvent(QKeyEvent *event)
{
    // The event is accepted up front, so even unhandled keys do not propagate to parents.
    event->accept();
    if (!dispatch(QStringLiteral("keydown"), event))
        return;
    // Editing keys take precedence, and only keys they decline fall through to caret movement or
    // browse scrolling.
    if (handleEditingKey(event))
        return;
    handleCaretKey(event);
}

bool HtmlView::handleEditingKey(QKeyEvent *event)
{
    // Only Ctrl, Alt and Shift are considered; other modifiers are masked out.
    Qt::KeyboardModifiers m = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    bool ctrl = m & Qt::ControlModifier;
    bool shift = m & Qt::ShiftModifier;
    bool alt = m & Qt::AltModifier;
    int key = event->key();
    // Commands that also work outside design mode.
    if ((ctrl && !alt && key == Qt::Key_C) || (ctrl && key == Qt::Key_Insert)) {
        copySelection();
        return true;
    }
    if (ctrl && !alt && key == Qt::Key_A) {
        selectAll();
        return true;
    }
    // Everything below needs design mode; in browse mode the key falls through to handleCaretKey.
    if (!editable())
        return false;
    if (ctrl && !alt) {
        switch (key) {
        case Qt::Key_Z:
            EditCommands::undo(*doc);
            return true;
        case Qt::Key_Y:
            EditCommands::redo(*doc);
            return true;
        case Qt::Key_X:
            ExecWB(CutCommand);
            return true;
        case Qt::Key_V:
            ExecWB(PasteCommand);
            return true;
        case Qt::Key_B:
            EditCommands::execCommand(*doc, QStringLiteral("Bold"));
            return true;
        case Qt::Key_I:
            EditCommands::execCommand(*doc, QStringLiteral("Italic"));
            return true;
        case Qt::Key_U:
            EditCommands::execCommand(*doc, QStringLiteral("Underline"));
            return true;
        default:
            break;
        }
    }
    // The comma expression runs the command and always reports the key as handled, whatever the
    // command returned.
    if (shift && !ctrl && key == Qt::Key_Delete)
        return ExecWB(CutCommand), true;
    if (shift && !ctrl && key == Qt::Key_Insert)
        return ExecWB(PasteCommand), true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift)
            EditCommands::insertLineBreak(*doc);
        else
            EditCommands::insertParagraph(*doc);
        // EditCommands moves the selection itself, and anchor -1 makes the next Shift-move anchor
        // at the new caret.
        anchor = -1;
        return true;
    case Qt::Key_Backspace:
        EditCommands::deleteBackward(*doc, ctrl);
        anchor = -1;
        return true;
    case Qt::Key_Delete:
        EditCommands::deleteForward(*doc, ctrl);
        anchor = -1;
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Insert:
        return true; // nothing: no overtype mode, no tab characters
    default:
        break;
    }
    QString text = event->text();
    bool typing = !ctrl || (ctrl && alt); // AltGr arrives as Ctrl+Alt
    // Only printable text is typed, so control characters from keys such as Escape are not
    // inserted; the caret is then scrolled into view.
    if (typing && !text.isEmpty() && text[0].isPrint()) {
        EditCommands::typeText(*doc, text);
        anchor = -1;
        engine->ensureVisible(caretPosition(), caretPosition());
        return true;
    }
    return false;
}

bool HtmlView::handleCaretKey(QKeyEvent *event)
{
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool shift = event->modifiers() & Qt::ShiftModifier;
    int key = event->key();
    QPoint scroll = engine->scrollPos();
    QSize client = engine->clientSize();
    if (!editable()) {
        // Browse mode: the keys scroll.
        int y = scroll.y();
        switch (key) {
        case Qt::Key_Up:
            y -= lineStep();
            break;
        case Qt::Key_Down:
            y += lineStep();
            break;
        case Qt::Key_PageUp:
            // A page keeps one line of overlap, so a 600-pixel client with an 18-pixel step
            // scrolls by 582.
            y -= client.height() - lineStep();
            break;
        case Qt::Key_PageDown:
            y += client.height() - lineStep();
            break;
        case Qt::Key_Home:
            y = 0;
            break;
        case Qt::Key_End:
            y = engine->documentSize().height();
            break;
        default:
            return false;
        }
        engine->scrollTo(QPoint(scroll.x(), y));
        return true;
    }
    CaretUnits &units = DocumentEditing::of(*doc).units();
    int position = caretPosition();
    QRect caret = caretClientRect();
    // middle is the caret's vertical centre, used to hit the same line for Home, End and page
    // moves.
    int middle = caret.top() + caret.height() / 2;
    int target = position;
    switch (key) {
    case Qt::Key_Left:
        target = ctrl ? units.previousWordStart(position) : units.stepCharacters(position, -1);
        break;
    case Qt::Key_Right:
        target = ctrl ? units.nextWordStart(position) : units.stepCharacters(position, 1);
        break;
    case Qt::Key_Up:
        // Up and Down probe just above the caret's top or just below its bottom at the same x,
        // landing on the adjacent line.
        target = engine->positionAtPoint(QPoint(caret.left(), caret.top() - 1));
        break;
    case Qt::Key_Down:
        target = engine->positionAtPoint(QPoint(caret.left(), caret.bottom() + 2));
        break;
    case Qt::Key_Home:
        // Home probes far left of the visible area on the caret's line. Ctrl+Home and Ctrl+End
        // jump to unit 0 or the last unit.
        target = ctrl ? 0 : engine->positionAtPoint(QPoint(-scroll.x() - 1000, middle));
        break;
    case Qt::Key_End:
        target = ctrl ? units.length() : engine->positionAtPoint(QPoint(engine->documentSize().width(), middle));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        int step = (client.height() - lineStep()) * (key == Qt::Key_PageUp ? -1 : 1);
        engine->scrollTo(QPoint(scroll.x(), scroll.y() + step));
        // If scrolling was blocked at a document end (moved is 0), the probe itself goes a page
        // away. Otherwise the view moved under the caret, so probing the same client position
        // lands a page further.
        int moved = engine->scrollPos().y() - scroll.y();
        target = engine->positionAtPoint(QPoint(caret.left(), middle + (moved == 0 ? step : 0)));
        break;
    }
    default:
        return false;
    }
    // A failed probe (negative) leaves the caret in place, but the key is still consumed.
    if (target >= 0)
        moveCaret(target, shift);
    return true;
}

void HtmlView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is inserted; preedit text is not displayed.
    if (editable() && !event->commitString().isEmpty()) {
        EditCommands::typeText(*doc, event->commitString());
        anchor = -1;
    }
    event->accept();
}

// --- drag and drop ---------------------------------------------------------------

void HtmlView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // URLs are accepted in both modes, for navigation; HTML or text is accepted only while
    // editable.
    if (mime->hasUrls() || (editable() && (mime->hasHtml() || mime->hasText())))
        event->acceptProposedAction();
}

void HtmlView::dragMoveEvent(QDragMoveEvent *event)
{
    // Every move is accepted here, and dropEvent decides what the drop does.
    event->acceptProposedAction();
}

void HtmlView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        // A dropped file is a navigation the host may cancel (and then insert the picture itself).
        for (const QUrl &u : mime->urls()) {
            // Only the first local file is used. Non-local URLs are skipped, and when none is
            // local the drop falls through to content insertion.
            if (!u.isLocalFile())
                continue;
            // The URL is built like fileUrlOf but from the path as given, without making it
            // absolute.
            QString url = QStringLiteral("file:///") + u.toLocalFile().mid(u.toLocalFile().startsWith(u'/') ? 1 : 0);
            bool cancel = false;
            emit BeforeNavigate2(url, &cancel);
            if (cancel) {
                QTimer::singleShot(0, this, [this, url] { emit DocumentComplete(url); });
            } else {
                loadPage(url, u.toLocalFile());
                afterLoad(url, true);
            }
            event->acceptProposedAction();
            return;
        }
    }
    if (!editable())
        return;
    // The drop point becomes a collapsed selection first, so the content is inserted there without
    // replacing anything.
    int position = engine->positionAtPoint(event->position().toPoint());
    if (position < 0)
        return;
    setSelection(position, position);
    QString html = mime->hasHtml() ? clipboardFragment(mime->html()) : plainTextAsHtml(mime->text());
    DocumentEditing::of(*doc).selection().liveRange().pasteHTML(html);
    event->acceptProposedAction();
}
