/*
 * Holds the handler tables of a document and of its window, and runs one handler per event, either
 * at once through fire or later through post. It also turns Qt key events into keydown-style
 * events that carry Windows key codes. The window is a QObject child of the document, found or
 * made by of(), and it reports ready-state changes, scrolls and resizes as queued events. While a
 * handler runs, event() points at the event that handler was given. Key codes are looked up by
 * physical key first, then by Qt key, then by the typed Cyrillic letter.
 */
#include "platform/web/DomEvents.h"

#include "platform/web/ElementGeometry.h"
#include "platform/web/HtmlDocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

DomWindow &DomWindow::of(HtmlDocument &document)
{
    // Only a direct child counts; a new window gets the document as its QObject parent, which owns
    // it.
    if (auto *existing = document.findChild<DomWindow *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DomWindow(document);
}

DomWindow::DomWindow(HtmlDocument &document)
    : QObject(&document)
    , doc(document)
{
    // Ready-state changes go through the document table under "onreadystatechange", since only
    // load, scroll and resize are window events.
    connect(&doc, &HtmlDocument::readyStateChanged, this, [this] {
        DomEvent e;
        e.type = QStringLiteral("readystatechange");
        post(e);
    });
}

void DomWindow::setDocumentHandler(const QString &name, Handler handler)
{
    // Keys are stored in lower case, while fire looks up "on" + type as given, so only lower-case
    // event types reach a handler.
    QString key = name.toLower();
    if (handler)
        documentHandlers.insert(key, std::move(handler));
    else
        documentHandlers.remove(key);
}

void DomWindow::setWindowHandler(const QString &name, Handler handler)
{
    QString key = name.toLower();
    if (handler)
        windowHandlers.insert(key, std::move(handler));
    else
        windowHandlers.remove(key);
}

bool DomWindow::isWindowEvent(const QString &type)
{
    return type == u"load" || type == u"scroll" || type == u"resize";
}

bool DomWindow::fire(DomEvent &event)
{
    event.returnValue = true;
    // Callers may fill either pair of coordinates: with x 5, y 7 and both client values 0, clientX
    // and clientY become 5 and 7, and both pairs agree afterwards.
    if (event.clientX == 0 && event.clientY == 0) {
        event.clientX = event.x;
        event.clientY = event.y;
    }
    event.x = event.clientX;
    event.y = event.clientY;
    const auto &handlers = isWindowEvent(event.type) ? windowHandlers : documentHandlers;
    auto it = handlers.constFind(QStringLiteral("on") + event.type);
    if (it == handlers.constEnd())
        return true;
    Handler handler = *it; // the handler may replace itself
    // Saving the outer event lets a handler fire another event and still see its own event in
    // event() once that call returns.
    DomEvent *outer = current;
    current = &event;
    if (!handler(event))
        event.returnValue = false;
    current = outer;
    return event.returnValue;
}

void DomWindow::post(const DomEvent &event)
{
    // The queued call checks that the window still exists; the event is copied because fire needs
    // a mutable event and the captured one is const.
    QPointer<DomWindow> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, event] {
            DomEvent copy = event;
            if (self)
                self->fire(copy);
        },
        Qt::QueuedConnection);
}

void DomWindow::notifyScrolled()
{
    DomEvent e;
    e.type = QStringLiteral("scroll");
    post(e);
}

void DomWindow::notifyResized()
{
    DomEvent e;
    e.type = QStringLiteral("resize");
    post(e);
}

QString DomWindow::getClipboardData(const QString &format) const
{
    // Only the "Text" format, in any letter case, is served; any other format gives a null string.
    if (format.compare(u"Text", Qt::CaseInsensitive) != 0)
        return QString();
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool DomWindow::setClipboardData(const QString &format, const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || format.compare(u"Text", Qt::CaseInsensitive) != 0)
        return false;
    clipboard->setText(text);
    return true;
}

void DomWindow::scrollTo(int x, int y)
{
    ElementGeometry *g = doc.geometry();
    // Without geometry or a body the call does nothing.
    if (HtmlElement body = doc.body(); g && body)
        g->setScrollPosition(*body.node(), QPoint(x, y));
}

void DomWindow::scrollBy(int dx, int dy)
{
    ElementGeometry *g = doc.geometry();
    if (HtmlElement body = doc.body(); g && body)
        g->setScrollPosition(*body.node(), g->scrollPosition(*body.node()) + QPoint(dx, dy));
}

void DomWindow::focus()
{
    emit focusRequested();
}

namespace {

// X11/evdev key codes of the US layout's keys (evdev code + 8).
int keyCodeByPosition(quint32 scanCode)
{
    // The table is built once, on first use; for example, scan code 24 gives 'Q' (81) and scan
    // code 26 gives 'E'.
    static const QHash<quint32, int> table = [] {
        QHash<quint32, int> t;
        const char *row1 = "1234567890";
        for (int i = 0; i < 10; ++i)
            t.insert(10 + i, row1[i]);
        const char *rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const int starts[] = {24, 38, 52};
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; rows[r][i]; ++i)
                t.insert(quint32(starts[r] + i), rows[r][i]);
        }
        t.insert(59, 188); // comma
        t.insert(60, 190); // full stop
        return t;
    }();
    return table.value(scanCode, 0);
}

// The US key under a Cyrillic letter of the standard Russian layout.
int keyCodeOfCyrillic(QChar c)
{
    static const QString letters = QString::fromUtf16(u"йцукенгшщзфывапролдячсмитьбюхъжэё");
    static const int codes[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'A', 'S', 'D', 'F', 'G', 'H', 'J',
                                'K', 'L', 'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190, 219, 221, 186, 222, 192};
    // The index of the lower-cased character picks the code, so 'й' at index 0 gives 'Q'; a
    // character outside the string gives 0.
    qsizetype i = letters.indexOf(c.toLower());
    return i < 0 ? 0 : codes[i];
}

int keyCodeOfQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // F1 to F12 map onto 112 to 123, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    default:
        return 0;
    }
}

} // namespace

int VirtualKeyCode(const QKeyEvent &event)
{
    // The physical key wins, so a letter key gives the same code under any layout; a 0 from each
    // lookup falls through to the next one.
    if (int byPosition = keyCodeByPosition(event.nativeScanCode()))
        return byPosition;
    if (int byKey = keyCodeOfQtKey(event.key()))
        return byKey;
    // Only the first typed character is looked at.
    return event.text().isEmpty() ? 0 : keyCodeOfCyrillic(event.text().at(0));
}

DomEvent KeyDownEvent(const QKeyEvent &event, const QString &type)
{
    DomEvent e;
    e.type = type;
    e.keyCode = VirtualKeyCode(event);
    e.text = event.text();
    Qt::KeyboardModifiers m = event.modifiers();
    bool altGr = m & Qt::GroupSwitchModifier;
    e.ctrlKey = (m & Qt::ControlModifier) || altGr;
    e.altKey = (m & Qt::AltModifier) || altGr;
    e.shiftKey = m & Qt::ShiftModifier;
    return e;
}
