#pragma once

// The browser control of the suite: one view shows one document, laid out by
// a LayoutEngine. It scrolls, zooms text, shows the caret and the selection,
// hands mouse and keys to the document's events and default actions
// (EditingKeys, MouseInput; the host's handlers hang on the DomWindow), and
// navigates to local files with the control's events:
//   BeforeNavigate2 (inside Navigate; cancel keeps the old document and
//   posts one DocumentComplete with the cancelled URL), DocumentComplete
//   (posted after the load), then one posted ready state "complete" - or, when
//   the host switches designMode before that, the switch sequence "loading",
//   onload, "complete" (ready states reach the window's onreadystatechange).
// The document object stays the same across loads; its content is replaced.

#include "platform/webview/FieldEditing.h"
#include "platform/webview/LayoutEngine.h"
#include "platform/web/MouseInput.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QVariant>
#include <memory>

class HtmlDocument;
class QMimeData;
class QPrinter;

class HtmlView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The control's command ids (ExecWB).
    enum Command {
        SaveCommand = 3,
        CutCommand = 11,
        CopyCommand = 12,
        PasteCommand = 13,
        UndoCommand = 15,
        RedoCommand = 16,
        PrintCommand = 6,
        PrintPreviewCommand = 7,
        PageSetupCommand = 8,
        ZoomCommand = 19,
        DeleteCommand = 33
    };

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    HtmlDocument &document() { return *doc; }
    HtmlDocument &DOM() { return *doc; }
    LayoutEngine &layout() { return *engine; }

    // Navigation. Navigate fires BeforeNavigate2 before it returns; the
    // load (unless cancelled) happens in the call, DocumentComplete is posted.
    bool Navigate(const QString &url);
    bool Navigate2(const QString &url) { return Navigate(url); }
    // "file:///" + the absolute path (not percent-encoded) + any fragment.
    QString LoadedDocumentUrl() const { return loadedUrl; }
    // In-place reload (persist-file Load): same document object, events and
    // design mode; ready states run again, no DocumentComplete.
    bool Load(const QString &path);
    bool IsDirty() const;
    // The editing control's loads: DocumentComplete without BeforeNavigate2.
    QString DocumentHTML() const;
    void setDocumentHTML(const QString &html);
    bool LoadURL(const QString &url);
    bool LoadDocument(const QString &path) { return LoadURL(path); }
    // Browse mode shows no caret and follows a clicked link (after BeforeNavigate2, which may
    // cancel it; web addresses are the host's to open); edit mode is design mode.
    void setBrowseMode(bool browse);

    // ExecWB: `in` carries the zoom level to set (19), `out` receives it.
    // Print (6) asks with the print dialog when `option` is 1 (prompt the user), else prints at once;
    // print preview (7) and page setup (8) show their dialogs. Dialogs are modal through the modal seam.
    bool ExecWB(int command, int option = 0, const QVariant &in = {}, QVariant *out = nullptr);

    // Scroll bars: automatic; the host may turn them off, or keep the
    // vertical one but hide it beyond the right edge (the view grows by its width).
    void setScrollBarsEnabled(bool on);
    void setVerticalScrollBarHidden(bool hidden);

    // What a drop does: files go through BeforeNavigate2 as "file:///" + path
    // (a cancelled one posts DocumentComplete); HTML or text is inserted at
    // the point in design mode. True when the drop was taken.
    bool dropMimeData(const QMimeData &mime, QPoint client);
    // Where the last drop happened (client coordinates), for a host that inserts a dropped picture.
    QPoint lastDropPoint() const { return dropPoint; }

    // The printer that page setup, print and print preview share (its page layout, its output file).
    QPrinter &printer();

    // Selects all content (the editing control's command).
    void selectAll();
    // The plain text of the selection.
    QString selectedText() const;

signals:
    void BeforeNavigate2(const QString &url, bool *cancel);
    void DocumentComplete(const QString &url);
    // The control lost the keyboard focus.
    void focusLost();
    // The background layout reached the end of the document: its height is exact now.
    void layoutCompleted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Fires BeforeNavigate2; a cancelled navigation posts DocumentComplete with the URL.
    bool navigationCancelled(const QString &url);
    bool loadUrl(const QString &url);
    // A clicked link: through BeforeNavigate2, then a heading of this page, or another local page.
    void followLink(const QString &href);
    // The address a link's href names, against the shown page.
    QString linkTarget(const QString &href) const;
    bool loadPage(const QString &url, const QString &path);
    void afterLoad(const QString &eventUrl, bool announceComplete);
    void designModeSwitched(bool on);
    void announceReadyState(const QString &state);
    void syncViewport();
    void syncScrollBars();
    void startBackgroundLayout();
    void restartCaret();
    bool editable() const;
    int lineStep() const;
    QRect caretClientRect() const;
    bool scrollByKey(const QKeyEvent *event);
    void showCaret();
    // Form fields of a browse-mode page take clicks, typing, the caret keys and the clipboard.
    bool pressField(Node *hit, QPoint clientPoint, bool extend);
    int fieldPositionAt(QPoint clientPoint);
    bool typeIntoField(const QKeyEvent *event);
    bool fieldCommand(int command);
    void syncField();
    bool printCommand(int command, int option);

    HtmlDocument *doc;
    LayoutEngine *engine;
    MouseInput mouse;
    QString loadedUrl;
    QPoint dropPoint;
    HtmlElement activeField; // the text field being typed into (browse mode)
    FieldEditing fieldEditing;
    bool fieldDrag = false; // the left button went down in the active field
    quint64 savedVersion = 0;
    quint64 editCount = 0; // the book's edits so far: a key that adds to them changed the book
    bool browse = true;
    bool scrollBarsOn = true;
    bool verticalHidden = false;
    bool syncing = false;
    bool completePending = false;
    bool caretShown = true;
    QBasicTimer caretTimer;
    QBasicTimer layoutTimer;
    std::unique_ptr<QPrinter> printer_;
};
