#pragma once

// Events of the old object model: the event object (window.event) and the
// handlers a host attaches to a document and to its window. There is no
// scripting: handlers are C++ functions. A handler cancels the event's
// default action by returning false or by setting returnValue to false.
//
// The view turns input into events and calls fire() before any default
// action; asynchronous events (scroll, resize, load, ready-state changes) are
// posted to the event loop. DOM calls never dispatch events.

#include "platform/web/HtmlElement.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class HtmlDocument;
class QKeyEvent;

struct DomEvent
{
    QString type; // "keydown", "mousedown", "scroll", ... (without "on")
    int keyCode = 0; // Windows virtual-key code
    QString text; // what the key typed under the active layout; empty for a key that types nothing
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    int button = 0; // 1 left, 2 right, 4 middle
    int x = 0; // client coordinates; x == clientX, y == clientY
    int y = 0;
    int clientX = 0;
    int clientY = 0;
    int offsetX = 0; // relative to the target element's box
    int offsetY = 0;
    HtmlElement srcElement;
    bool returnValue = true;
};

// The window object of one document (HTW): its events, its clipboard data,
// scrolling and focus. Made on first use as a child object of the document.
class DomWindow : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(DomEvent &)>;

    static DomWindow &of(HtmlDocument &document);

    HtmlDocument &document() { return doc; }
    // The event being handled; null outside handlers.
    DomEvent *event() const { return current; }

    // "onkeydown", "onmouseup", ... on the document; "onload", "onscroll",
    // "onresize" on the window. An empty handler detaches.
    void setDocumentHandler(const QString &name, Handler handler);
    void setWindowHandler(const QString &name, Handler handler);

    // Runs the handler for event.type and gives whether the default action
    // runs (returnValue). Document events go to the document's handler;
    // load, scroll and resize to the window's.
    bool fire(DomEvent &event);
    // Queues the event for the event loop.
    void post(const DomEvent &event);
    // The layout tells these once per change of the scroll position and of the view's client size.
    void notifyScrolled();
    void notifyResized();

    // clipboardData.getData("Text") / setData("Text", s): the plain-text clipboard.
    QString getClipboardData(const QString &format) const;
    bool setClipboardData(const QString &format, const QString &text);

    // Scrolling of the document (body), through the document's geometry.
    void scrollTo(int x, int y);
    void scrollBy(int dx, int dy);
    // Asks the view for the keyboard focus.
    void focus();

signals:
    void focusRequested();

private:
    explicit DomWindow(HtmlDocument &document);
    static bool isWindowEvent(const QString &type);

    HtmlDocument &doc;
    QHash<QString, Handler> documentHandlers;
    QHash<QString, Handler> windowHandlers;
    DomEvent *current = nullptr;
};

// The Windows virtual-key code of a key: by the physical key, so that letters
// give 65-90 under any layout, else by the Qt key (or the typed Cyrillic letter).
int VirtualKeyCode(const QKeyEvent &event);
// A keydown event for a Qt key event (AltGr arrives as Ctrl+Alt).
DomEvent KeyDownEvent(const QKeyEvent &event, const QString &type = QStringLiteral("keydown"));
