/*
 * A scroll area that shows and edits an HtmlDocument through a LayoutEngine: it loads local pages
 * only, turns Qt input into document events, document edits or form-field typing, paints through
 * LayoutPainter and lays long documents out in small background steps. Loading goes through
 * loadPage and then afterLoad, which resets the saved version, sizes the engine's viewport, starts
 * the background layout and queues the readyState and DocumentComplete notices. In browse mode a
 * clicked text INPUT or TEXTAREA becomes activeField; its text is edited in fieldEditing and
 * written back to the element after each change. In design mode keys and commands go to
 * EditingKeys, and editCount, raised on every content change, tells whether a key edited the
 * document.
 */
#include "platform/webview/HtmlView.h"

#include "platform/forms/ModalSeam.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/EditingKeys.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/FieldTextLayout.h"
#include "platform/webview/LayoutPainter.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/web/WebClipboard.h"
#include "platform/webview/ViewPrinting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {

bool isNetworkUrl(const QString &url)
{
    // A case-insensitive scheme check; every other URL, "file:" and "about:" among them, is
    // treated as local.
    return url.startsWith(u"http:", Qt::CaseInsensitive) || url.startsWith(u"https:", Qt::CaseInsensitive)
        || url.startsWith(u"ftp:", Qt::CaseInsensitive);
}

// A local page named by a raw "file:///" URL or a path. Names may hold blanks,
// "#" and "%": the literal name wins, then the name before a fragment, then
// the percent-decoded form.
QString resolveLocalPath(const QString &url, QString *fragment)
{
    // The fragment is cleared first, so an unresolved URL leaves it empty.
    fragment->clear();
    QString raw = url;
    bool isFileUrl = raw.startsWith(u"file:", Qt::CaseInsensitive);
    if (isFileUrl) {
        raw = raw.mid(5);
        while (raw.startsWith(QStringLiteral("//")))
            raw.remove(0, 1);
    }
    raw.replace(u'\\', u'/');
    if (QFileInfo(raw).isFile())
        return raw;
    qsizetype hash = raw.lastIndexOf(u'#');
    // hash > 0 keeps a name in front of the '#': "/p/a.htm#top" gives the file "/p/a.htm" and the
    // fragment "top" when only that file exists.
    if (hash > 0 && QFileInfo(raw.left(hash)).isFile()) {
        *fragment = raw.mid(hash + 1);
        return raw.left(hash);
    }
    if (isFileUrl) {
        QUrl parsed(url);
        if (QFileInfo(parsed.toLocalFile()).isFile()) {
            *fragment = parsed.fragment();
            return parsed.toLocalFile();
        }
    }
    // An empty path tells the callers that no file was found.
    return QString();
}

QString fileUrlOf(const QString &path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:///") + (absolute.startsWith(u'/') ? absolute.mid(1) : absolute);
}

} // namespace

HtmlView::HtmlView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , doc(new HtmlDocument(this))
    , engine(new LayoutEngine(*doc, this))
    , mouse(*doc)
{
    // The mouse handler finds the element under a point through the engine's hit test.
    mouse.elementAt = [this](QPoint client) { return HtmlElement(engine->elementFromPoint(client)); };
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    // When the engine scrolls by itself, the scroll bars are set to its new position and the
    // window hears of it.
    connect(engine, &LayoutEngine::scrolled, this, [this] {
        syncScrollBars();
        viewport()->update();
        DomWindow::of(*doc).notifyScrolled();
    });
    // Any layout change repaints and resumes the stepwise background layout.
    connect(engine, &LayoutEngine::changed, this, [this] {
        viewport()->update();
        startBackgroundLayout();
    });
    connect(doc, &HtmlDocument::designModeChanged, this, &HtmlView::designModeSwitched);
    connect(doc, &HtmlDocument::contentChanged, this, [this] { ++editCount; });
    connect(&DomWindow::of(*doc), &DomWindow::focusRequested, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(&DocumentEditing::of(*doc), &DocumentEditing::selectionChanged, this, [this] {
        restartCaret();
        viewport()->update();
    });
    syncViewport();
    // The loaded content is the baseline IsDirty compares against.
    savedVersion = doc->contentVersion();
}

HtmlView::~HtmlView()
{
    // The engine listens to the document: it goes first.
    delete engine;
    engine = nullptr;
}

// --- loading and navigation --------------------------------------------------

bool HtmlView::Navigate(const QString &url)
{
    // A network URL is refused without a BeforeNavigate2; a navigation the host cancels still
    // counts as handled.
    if (isNetworkUrl(url))
        return false; // local pages only
    if (navigationCancelled(url))
        return true;
    return loadUrl(url);
}

bool HtmlView::navigationCancelled(const QString &url)
{
    bool cancel = false;
    emit BeforeNavigate2(url, &cancel);
    // A cancelled navigation still gets a DocumentComplete one event-loop turn later, so a host
    // waiting for it is not left waiting.
    if (cancel)
        QTimer::singleShot(0, this, [this, url] { emit DocumentComplete(url); });
    return cancel;
}

void HtmlView::followLink(const QString &href)
{
    const QString url = linkTarget(href);
    if (navigationCancelled(url) || isNetworkUrl(url))
        return; // the host took it, or it is no local page
    const qsizetype hash = url.indexOf(u'#');
    const qsizetype loadedHash = loadedUrl.indexOf(u'#');
    if (hash >= 0 && url.left(hash) == loadedUrl.left(loadedHash)) {
        // A heading of the shown page: scroll to it, no reload.
        loadedUrl = url;
        if (HtmlElement anchor = doc->getElementById(url.mid(hash + 1)))
            anchor.scrollIntoView(true);
        return;
    }
    loadUrl(url);
}

QString HtmlView::linkTarget(const QString &href) const
{
    // indexOf gives -1 when there is no '#', and left(-1) keeps the whole URL.
    const QString current = loadedUrl.left(loadedUrl.indexOf(u'#'));
    if (href.startsWith(u'#'))
        return current + href;
    // A scheme of two letters or more ("C:" is a drive, not a scheme).
    const qsizetype colon = href.indexOf(u':');
    // A colon at index 1 is a drive letter, and a '/' before the colon makes the href a relative
    // path, so neither is returned unchanged as a URL.
    if (colon > 1 && !href.left(colon).contains(u'/'))
        return href;
    // Relative hrefs are resolved only against a file page; otherwise they go back as written.
    if (!current.startsWith(u"file:", Qt::CaseInsensitive))
        return href;
    QString fragment;
    const QString page = resolveLocalPath(current, &fragment);
    const QString folder = QFileInfo(page.isEmpty() ? u'/' + current.mid(8) : page).absolutePath();
    const QString path = href.startsWith(u'/') ? href : folder + u'/' + href;
    return QStringLiteral("file:///") + QDir::cleanPath(path).mid(1);
}

bool HtmlView::loadUrl(const QString &url)
{
    QString fragment;
    QString path;
    // "about:blank" and an empty URL skip resolving and load an empty page with an empty path.
    if (url.compare(u"about:blank", Qt::CaseInsensitive) != 0 && !url.isEmpty()) {
        path = resolveLocalPath(url, &fragment);
        if (path.isEmpty()) {
            // Nothing to show: an empty page, so the host's wait still ends.
            loadPage(url, QString());
            loadedUrl = url;
            afterLoad(url, true);
            return false;
        }
    }
    bool ok = loadPage(url, path);
    // loadPage set loadedUrl to the file URL, so the fragment is put back on it before scrolling
    // to its element.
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
    doc->setDesignMode(QStringLiteral("Off"));
    doc->setReadyState(QStringLiteral("loading"));
    // With signals blocked here, no designModeChanged reaches designModeSwitched and no readyState
    // notice goes out for the new page.
    doc->blockSignals(false);
    if (path.isEmpty()) {
        // Only "about:blank" passes its URL to loadHtml; other pathless loads pass an empty one.
        doc->loadHtml(QString(), url.compare(u"about:blank", Qt::CaseInsensitive) == 0 ? url : QString());
        loadedUrl = url;
        return true;
    }
    bool ok = doc->loadFile(path);
    if (!ok)
        doc->loadHtml(QString());
    loadedUrl = fileUrlOf(path);
    return ok;
}

void HtmlView::afterLoad(const QString &eventUrl, bool announceComplete)
{
    // Freshly loaded content counts as saved, so IsDirty starts false.
    savedVersion = doc->contentVersion();
    syncViewport();
    syncScrollBars();
    startBackgroundLayout();
    viewport()->update();
    if (!announceComplete)
        return;
    // completePending lets designModeSwitched drop the final "complete" if the host switches
    // design mode in DocumentComplete.
    completePending = true;
    QTimer::singleShot(0, this, [this, eventUrl] {
        // The document is complete when its handlers bind it; the event about it follows.
        doc->blockSignals(true);
        doc->setReadyState(QStringLiteral("complete"));
        doc->blockSignals(false);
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
    // A state the document already has is announced again by emitting readyStateChanged directly,
    // so listeners get a notice either way.
    if (doc->readyState() == state)
        emit doc->readyStateChanged(state);
    else
        doc->setReadyState(state);
}

void HtmlView::designModeSwitched(bool on)
{
    // The mode switch replaces any pending "complete" from afterLoad, and the undo history does
    // not cross it.
    completePending = false;
    DocumentEditing::of(*doc).undoStack().clear();
    // Each step runs one event-loop turn after the previous: "loading", then a posted load event
    // when design mode came on, then "complete".
    QTimer::singleShot(0, this, [this, on] {
        announceReadyState(QStringLiteral("loading"));
        QTimer::singleShot(0, this, [this, on] {
            if (on) {
                DomEvent load;
                load.type = QStringLiteral("load");
                DomWindow::of(*doc).post(load);
            }
            QTimer::singleShot(0, this, [this] { announceReadyState(QStringLiteral("complete")); });
        });
    });
    restartCaret();
    viewport()->update();
}

bool HtmlView::Load(const QString &path)
{
    // Load fires no BeforeNavigate2 and no DocumentComplete, only the readyState sequence
    // "loading" then "complete".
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
    return doc->contentVersion() != savedVersion;
}

QString HtmlView::DocumentHTML() const
{
    return doc->documentHTML();
}

void HtmlView::setDocumentHTML(const QString &html)
{
    doc->blockSignals(true);
    doc->setReadyState(QStringLiteral("loading"));
    doc->blockSignals(false);
    doc->loadHtml(html);
    // Content set from a string counts as the blank page, so relative links have no folder to
    // resolve against.
    loadedUrl = QStringLiteral("about:blank");
    afterLoad(loadedUrl, true);
}

bool HtmlView::LoadURL(const QString &url)
{
    QString fragment;
    QString path = resolveLocalPath(url, &fragment);
    bool ok = loadPage(url, path);
    // The completion event names the resolved file URL, not the given one, and the result is true
    // only when a file was found and loaded.
    afterLoad(loadedUrl, true);
    return ok && !path.isEmpty();
}

void HtmlView::setBrowseMode(bool on)
{
    browse = on;
    // Browse mode is design mode switched off; the switch itself goes through designModeSwitched.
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
        savedVersion = doc->contentVersion();
        return true;
    case CutCommand:
    case PasteCommand:
    case DeleteCommand:
        // In browse mode a connected active field takes Cut, Paste and Delete; without one they
        // work only in design mode.
        if (!editable() && activeField && activeField.isConnected())
            return fieldCommand(command);
        return editable() && EditingKeys::execWB(*doc, command);
    case CopyCommand:
        if (!editable() && activeField && activeField.isConnected())
            return fieldCommand(command);
        // Copy without an active field falls through, so the document's selection can be copied in
        // browse mode too.
        [[fallthrough]];
    case UndoCommand:
    case RedoCommand:
        return EditingKeys::execWB(*doc, command);
    case PrintCommand:
    case PrintPreviewCommand:
    case PageSetupCommand:
        return printCommand(command, option);
    case ZoomCommand:
        if (in.isValid() && in.canConvert<int>())
            engine->setZoomLevel(in.toInt());
        if (out)
            *out = engine->zoomLevel();
        syncScrollBars();
        return true;
    default:
        return false;
    }
}

QPrinter &HtmlView::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool HtmlView::printCommand(int command, int option)
{
    // Only option 1 shows the print dialog; any other option prints straight away.
    constexpr int PromptUser = 1;
    QPrinter &target = printer();
    bool done = false;
    if (command == PageSetupCommand) {
        QPageSetupDialog dialog(&target, this);
        done = ShowModal(&dialog, window()) == QDialog::Accepted;
    } else if (command == PrintPreviewCommand) {
        QPrintPreviewDialog dialog(&target, this);
        // Its own size hint is a strip of a toolbar: the pages need most of the screen.
        if (const QScreen *shown = screen())
            dialog.resize(shown->availableGeometry().size() * 3 / 4);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter *preview) { ViewPrinting::print(*engine, *preview); });
        done = ShowModal(&dialog, window()) == QDialog::Accepted;
    } else if (option == PromptUser) {
        QPrintDialog dialog(&target, this);
        // && stops at a cancelled dialog, so nothing is printed then.
        done = ShowModal(&dialog, window()) == QDialog::Accepted && ViewPrinting::print(*engine, target);
    } else {
        done = ViewPrinting::print(*engine, target);
    }
    // Printing laid the document out for the page; the view shows it for its own size again.
    syncViewport();
    viewport()->update();
    return done;
}

void HtmlView::selectAll()
{
    Selection &selection = selectionOf(*doc);
    selection.moveCaretTo(0, false);
    // The first move sets the anchor at 0 and the second extends the focus to the end of the
    // document's units.
    selection.moveCaretTo(DocumentEditing::of(*doc).units().length(), true);
}

QString HtmlView::selectedText() const
{
    TextRange range = DocumentEditing::of(*doc).selection().createRange();
    return range.isNull() ? QString() : range.text();
}

// --- caret and selection -------------------------------------------------------

QRect HtmlView::caretClientRect() const
{
    int position = selectionOf(*doc).focusPosition();
    // A collapsed range at the focus gives the caret's rectangle; with none the result is an empty
    // QRect.
    std::vector<QRect> rects = engine->clientRects(position, position);
    return rects.empty() ? QRect() : rects.front();
}

void HtmlView::restartCaret()
{
    caretShown = true;
    if ((editable() || activeField) && hasFocus())
        caretTimer.start(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500, this);
    else
        caretTimer.stop();
}

int HtmlView::lineStep() const
{
    // One line is 1.2 times the widget font's height, at least 1 px.
    return std::max(1, int(QFontMetricsF(font()).height() * 1.2));
}

// --- painting and scrolling ------------------------------------------------------

void HtmlView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    PaintSelection selection;
    Selection &s = DocumentEditing::of(*doc).selection();
    // A control selection paints a frame around its element; a text selection paints its range
    // located in the layout; a collapsed range paints nothing here.
    if (s.type() == u"Control") {
        selection.control = s.controlElement().node();
    } else {
        TextRange &range = s.liveRange();
        if (!range.isNull() && !range.isCollapsed()) {
            selection.from = engine->locate(range.startPoint());
            selection.to = engine->locate(range.endPoint());
        }
    }
    if (!editable() && activeField && activeField.isConnected()) {
        // The value is synced first, so the painted text matches the element even after the host
        // changed it.
        syncField();
        selection.field = activeField.node();
        selection.fieldCaret = fieldEditing.caret();
        selection.fieldAnchor = fieldEditing.anchor();
        selection.fieldCaretShown = hasFocus() && caretShown;
    }
    LayoutPainter::paint(painter, *engine, event->rect(), selection);
    if (editable() && hasFocus() && caretShown && s.type() != u"Control") {
        QRect caret = caretClientRect();
        // The design-mode caret is a 1 px wide bar in the palette's text colour.
        if (caret.height() > 0)
            painter.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()), palette().color(QPalette::Text));
    }
}

void HtmlView::syncViewport()
{
    // An unshown view lays out for a default window.
    bool sized = isVisible() || testAttribute(Qt::WA_Resized);
    // A view never shown or resized lays out for 800 × 600 instead of its unset size.
    QSize client = sized ? viewport()->size() : QSize(800, 600);
    QSize outer = sized ? size() : QSize(800, 600);
    QSize before = engine->clientSize();
    engine->setViewport(client, outer);
    if (before != client)
        DomWindow::of(*doc).notifyResized();
}

void HtmlView::syncScrollBars()
{
    // syncing stops re-entry: setting a bar's value below calls scrollContentsBy, which must not
    // scroll the engine back. engine is null once destruction has begun.
    if (syncing || !engine)
        return;
    syncing = true;
    Node *body = doc->body().node();
    // BODY scroll="no" turns off both bars; overflow-x: hidden on BODY also turns off the
    // horizontal one.
    bool allowed = scrollBarsOn && !(body && body->attributeValue(u"scroll").compare(u"no", Qt::CaseInsensitive) == 0);
    setVerticalScrollBarPolicy(allowed && !verticalHidden ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    bool horizontalAllowed = allowed
        && !(body && HtmlStyle(HtmlElement(body)).getPropertyValue(QStringLiteral("overflow-x")) == u"hidden");
    setHorizontalScrollBarPolicy(horizontalAllowed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QSize client = engine->clientSize();
    int height = engine->estimatedHeight();
    bool complete = !engine->layoutMore(0);
    // While layout is unfinished the width is the client width, so the horizontal bar does not
    // appear part-way through the layout; the height is the engine's estimate.
    int width = complete ? engine->documentSize().width() : client.width();
    // The range is what doesn't fit: a 5000 px document in a 600 px client scrolls from 0 to 4400.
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
    // A zero-interval timer runs a layout step each time the event loop is free; an active one is
    // left running.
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
    // The scroll deltas are ignored: the bars' values are the new scroll position.
    engine->scrollTo(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    viewport()->update();
}

void HtmlView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == caretTimer.timerId()) {
        // Each caret tick flips the caret and repaints it.
        caretShown = !caretShown;
        viewport()->update();
    } else if (event->timerId() == layoutTimer.timerId()) {
        // A step is a few entries or a few milliseconds, whichever ends first: one entry may hold a
        // paragraph of 20,000 characters, and 64 of those would freeze the window for a second.
        QElapsedTimer step;
        step.start();
        bool done = false;
        // Up to 64 single-entry steps, but no step starts after 20 ms.
        for (int entries = 0; entries < 64 && !done && step.elapsed() < 20; ++entries)
            done = !engine->layoutMore(1);
        if (done)
            layoutTimer.stop();
        syncScrollBars();
        // The scroll area shows or hides its bars for the final width in a queued call; the
        // notice follows it, so a listener reads the page height those bars leave. A document
        // loaded or changed meanwhile is not laid out yet: its own last step gives the notice.
        if (done) {
            QMetaObject::invokeMethod(
                this, [this] {
                    // The check is repeated in the queued call, because the document may have
                    // changed after the last step.
                    if (!engine->layoutMore(0))
                        emit layoutCompleted();
                },
                Qt::QueuedConnection);
        }
    } else {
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
    // A notch of 120 gives 3 lines; a smaller delta from a fine-grained wheel can give 0.
    int lines = event->angleDelta().y() / 40; // three lines a notch
    QPoint scroll = engine->scrollPos();
    engine->scrollTo(QPoint(scroll.x(), scroll.y() - lines * lineStep()));
    event->accept();
}

// --- events --------------------------------------------------------------------------

namespace {

int buttonCode(Qt::MouseButton button)
{
    // Left, right and middle map to 1, 2 and 4; any other button gives 0.
    return button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
}

} // namespace

void HtmlView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    fieldDrag = false;
    if (event->button() == Qt::LeftButton && !editable()) {
        const QPoint point = event->position().toPoint();
        // A drag selects text only when the press landed in an editable text field; a checkbox or
        // radio press returns true but leaves no active field.
        fieldDrag = pressField(engine->elementFromPoint(point), point, event->modifiers() & Qt::ShiftModifier)
                    && activeField;
    }
    // The document's mouse handler gets every press, field or not.
    mouse.press(event->position().toPoint(), buttonCode(event->button()), event->modifiers());
}

void HtmlView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mouse.press(event->position().toPoint(), buttonCode(event->button()), event->modifiers(), true);
}

void HtmlView::mouseMoveEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    Node *hit = engine->elementFromPoint(p);
    // The hand comes from the computed style of the element under the pointer; otherwise an I-beam
    // in design mode and an arrow in browse mode.
    bool hand = hit && engine->cascade().styleOf(*hit).pointingCursor;
    viewport()->setCursor(hand ? Qt::PointingHandCursor : editable() ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (fieldDrag && (event->buttons() & Qt::LeftButton) && activeField && activeField.isConnected()) {
        syncField();
        fieldEditing.moveTo(fieldPositionAt(p), true);
        viewport()->update();
    }
    mouse.move(p, event->modifiers());
}

void HtmlView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // A release mouse.release rejects, or any release in design mode, follows no link.
    if (!mouse.release(point, buttonCode(event->button()), event->modifiers()) || editable())
        return;
    // Browse mode follows a clicked link.
    for (Node *node = engine->elementFromPoint(point); node; node = node->parentElement()) {
        if (node->is(u"A")) {
            const QString href = node->attributeValue(u"href").trimmed();
            if (!href.isEmpty())
                followLink(href);
            return;
        }
    }
}

void HtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // no menu of our own: the host opens its menus from the events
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
    caretTimer.stop();
    viewport()->update();
    emit focusLost();
}

bool HtmlView::focusNextPrevChild(bool)
{
    // Returning false keeps Tab and Shift+Tab from moving the focus out of the view.
    return false; // Tab belongs to the document
}

void HtmlView::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (activeField && !editable() && activeField.isConnected()) {
        DomEvent keydown = KeyDownEvent(*event);
        // The key goes to the field only when firing keydown returns true.
        if (DomWindow::of(*doc).fire(keydown))
            typeIntoField(event);
        return;
    }
    // No built-in shortcuts beyond the editing keys: the document's events and defaults decide.
    const quint64 editsBefore = editCount;
    const bool taken = EditingKeys::keyPress(*doc, *event);
    // editCount moving means the key changed the document, whoever handled it, so the caret is
    // brought into view.
    if (editCount != editsBefore)
        showCaret();
    if (!taken && !editable())
        scrollByKey(event);
}

// A key that changed the book shows where the change left the caret, whoever made it (the
// default action or the host's handler) and however the host had paged the view before:
// the typed letter is never out of sight.
void HtmlView::showCaret()
{
    const int at = selectionOf(*doc).focusPosition();
    engine->ensureVisible(at, at);
}

bool HtmlView::pressField(Node *hit, QPoint clientPoint, bool extend)
{
    // Shift+click in the field being edited extends its selection.
    const bool sameField = activeField && activeField.node() == hit;
    activeField = HtmlElement();
    if (!hit || !(hit->is(u"INPUT") || hit->is(u"TEXTAREA")))
        return false;
    HtmlElement field(hit);
    QString type = hit->attributeValue(u"type").toLower();
    if (type == u"checkbox") {
        // A checkbox toggles and a radio is set checked; neither becomes the active field.
        field.setChecked(!field.checked());
    } else if (type == u"radio") {
        field.setChecked(true);
    } else if ((type.isEmpty() || type == u"text" || type == u"password" || hit->is(u"TEXTAREA"))
               && hit->attributeValue(u"readonly").isNull()) {
        activeField = field;
        // Editing restarts on the element's value unless this is the same field with unchanged
        // text, so Shift+click keeps the old anchor.
        if (!sameField || fieldEditing.text() != field.value())
            fieldEditing.start(field.value(), 0);
        // The selection is extended only on a Shift+click in the field already being edited.
        fieldEditing.moveTo(fieldPositionAt(clientPoint), sameField && extend);
        restartCaret();
    }
    viewport()->update();
    return true;
}

// The character boundary of the active field nearest to a point of the view, found
// on the text as it is painted (wrapped lines, an input scrolled to its caret).
int HtmlView::fieldPositionAt(QPoint clientPoint)
{
    Node &node = *activeField.node();
    const FieldTextLayout text(fieldEditing.text(), FieldTextLayout::textBox(*engine, node),
                               FieldTextLayout::fontOf(*engine, node), node.is(u"TEXTAREA"), fieldEditing.caret());
    // Adding the scroll position turns the view point into document coordinates, the ones textBox
    // uses.
    return text.positionAt(QPointF(clientPoint + engine->scrollPos()));
}

// The host may set the field's value while it is being edited: the editing follows it.
void HtmlView::syncField()
{
    const QString value = activeField.value();
    // When the host changed the value, editing restarts with the caret at the end and no
    // selection.
    if (value != fieldEditing.text())
        fieldEditing.start(value, int(value.size()));
}

bool HtmlView::fieldCommand(int command)
{
    syncField();
    DomWindow &window = DomWindow::of(*doc);
    switch (command) {
    case CopyCommand:
        // Copy with nothing selected still reports success but leaves the clipboard as it is.
        if (fieldEditing.hasSelection())
            window.setClipboardData(QStringLiteral("Text"), fieldEditing.selectedText());
        return true;
    case CutCommand:
        // Cut with nothing selected fails and changes nothing.
        if (!fieldEditing.hasSelection())
            return false;
        window.setClipboardData(QStringLiteral("Text"), fieldEditing.cut());
        break;
    case PasteCommand: {
        QString pasted = window.getClipboardData(QStringLiteral("Text"));
        if (!activeField.node()->is(u"TEXTAREA"))
            pasted.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        fieldEditing.insert(pasted);
        break;
    }
    case DeleteCommand:
        fieldEditing.deleteForward();
        break;
    default:
        return false;
    }
    // Cut, paste and delete write the edited text back to the element.
    activeField.setValue(fieldEditing.text());
    viewport()->update();
    return true;
}

bool HtmlView::typeIntoField(const QKeyEvent *event)
{
    syncField();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Control held with Alt is not treated as a shortcut, so such keys type their text.
    const bool control = (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
    const int caret = fieldEditing.caret();
    const QString &text = fieldEditing.text();
    switch (event->key()) {
    case Qt::Key_Left:
        // Left and Right step over a CR LF as one character.
        fieldEditing.moveTo(caret - (caret > 1 && text.mid(caret - 2, 2) == QLatin1String("\r\n") ? 2 : 1), shift);
        break;
    case Qt::Key_Right:
        fieldEditing.moveTo(caret + (text.mid(caret, 2) == QLatin1String("\r\n") ? 2 : 1), shift);
        break;
    case Qt::Key_Home:
        // Home goes to just after the last '\n' before the caret; Ctrl+Home to the start.
        fieldEditing.moveTo(control ? 0 : int(text.lastIndexOf(u'\n', caret - 1) + 1), shift);
        break;
    case Qt::Key_End: {
        const qsizetype lineEnd = text.indexOf(u'\r', caret);
        // End stops at the next '\r', the start of the line's CR LF, or at the end of the text
        // when there is none or with Ctrl.
        fieldEditing.moveTo(control || lineEnd < 0 ? int(text.size()) : int(lineEnd), shift);
        break;
    }
    case Qt::Key_Backspace:
        fieldEditing.deleteBackward();
        break;
    case Qt::Key_Delete:
        // Shift+Delete cuts; plain Delete deletes forward.
        return fieldCommand(shift ? CutCommand : DeleteCommand);
    case Qt::Key_Insert:
        // Shift+Insert pastes, Ctrl+Insert copies, and plain Insert is not handled.
        return shift ? fieldCommand(PasteCommand) : control && fieldCommand(CopyCommand);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter adds a CR LF in a textarea; an input leaves it unhandled.
        if (!activeField.node()->is(u"TEXTAREA"))
            return false;
        fieldEditing.insert(QStringLiteral("\r\n"));
        break;
    default:
        if (control) {
            switch (event->key()) {
            case Qt::Key_A: fieldEditing.selectAll(); break;
            case Qt::Key_C: return fieldCommand(CopyCommand);
            case Qt::Key_X: return fieldCommand(CutCommand);
            case Qt::Key_V: return fieldCommand(PasteCommand);
            default: return false;
            }
            break;
        }
        // Keys without printable text, such as function keys, are not handled.
        if (event->text().isEmpty() || !event->text()[0].isPrint())
            return false;
        fieldEditing.insert(event->text());
    }
    // The element's value is set only when the text changed, so caret moves don't write it.
    if (fieldEditing.text() != activeField.value())
        activeField.setValue(fieldEditing.text());
    restartCaret();
    viewport()->update();
    return true;
}

bool HtmlView::scrollByKey(const QKeyEvent *event)
{
    QPoint scroll = engine->scrollPos();
    // A page is the client height less one line, so one line stays in view across a page step.
    int page = engine->clientSize().height() - lineStep();
    int y = scroll.y();
    switch (event->key()) {
    case Qt::Key_Up:
        y -= lineStep();
        break;
    case Qt::Key_Down:
        y += lineStep();
        break;
    case Qt::Key_PageUp:
        y -= page;
        break;
    case Qt::Key_PageDown:
        y += page;
        break;
    case Qt::Key_Home:
        y = 0;
        break;
    case Qt::Key_End:
        // End scrolls by the whole document height.
        y = engine->documentSize().height();
        break;
    default:
        return false;
    }
    engine->scrollTo(QPoint(scroll.x(), y));
    return true;
}

void HtmlView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is applied, as the default action of a keydown made up for it, and only
    // in design mode; preedit text is ignored.
    if (editable() && !event->commitString().isEmpty()) {
        DomEvent typed;
        typed.type = QStringLiteral("keydown");
        const quint64 editsBefore = editCount;
        EditingKeys::applyDefault(*doc, typed, event->commitString());
        if (editCount != editsBefore)
            showCaret();
    }
    event->accept();
}

// --- drag and drop ---------------------------------------------------------------

void HtmlView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Files are accepted in either mode; HTML and text only in design mode.
    if (mime->hasUrls() || (editable() && (mime->hasHtml() || mime->hasText())))
        event->acceptProposedAction();
}

void HtmlView::dragMoveEvent(QDragMoveEvent *event)
{
    // Every move is accepted; dropMimeData decides on the drop.
    event->acceptProposedAction();
}

void HtmlView::dropEvent(QDropEvent *event)
{
    if (dropMimeData(*event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
}

bool HtmlView::dropMimeData(const QMimeData &mime, QPoint client)
{
    dropPoint = client;
    if (mime.hasUrls()) {
        // A dropped file is a navigation the host may cancel (and then insert the picture itself).
        for (const QUrl &u : mime.urls()) {
            if (!u.isLocalFile())
                continue;
            QString path = u.toLocalFile();
            QString url = QStringLiteral("file:///") + path.mid(path.startsWith(u'/') ? 1 : 0);
            bool cancel = false;
            emit BeforeNavigate2(url, &cancel);
            if (cancel) {
                QTimer::singleShot(0, this, [this, url] { emit DocumentComplete(url); });
            } else {
                loadPage(url, path);
                afterLoad(url, true);
            }
            return true;
        }
    }
    if (!editable() || !(mime.hasHtml() || mime.hasText()))
        return false;
    int position = engine->positionAtPoint(client);
    // A point with no text position (negative) rejects the drop; otherwise the caret moves there
    // and the data is pasted at it.
    if (position < 0)
        return false;
    selectionOf(*doc).moveCaretTo(position, false);
    return WebClipboard::paste(*doc, &mime);
}
