// Key events with their default editing actions, key codes, posted events,
// and cut, copy and paste through the clipboard.

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/EditingKeys.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/MouseInput.h"
#include "QStringPrinter.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/web/WebClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Each page is in design mode, so key presses run their default edits. caret places a collapsed
// caret at a caret position.
struct EventPage
{
    explicit EventPage(const QString &body)
    {
        doc.loadHtml("<HTML><BODY>" + body + "</BODY></HTML>");
        doc.setDesignMode("On");
    }
    void caret(int position) { selectionOf(doc).moveCaretTo(position, false); }
    QString html() { return doc.body().innerHTML(); }
    HtmlDocument doc;
};

QKeyEvent key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text);
}

// keyCode is what onkeydown must see. edited is the body after an uncancelled default action, or
// null when the key edits nothing.
struct KeyCase
{
    const char *label;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    int keyCode;
    const char16_t *edited; // the body after the default action; null: unchanged
};

// Each key runs twice: once with a handler that returns false, which must leave the body
// unchanged, and once with a handler that returns true. The clipboard is refilled on every run
// because Ctrl+V pastes from it. window.event must point to the event during the handler and be
// null afterwards.
TEST(Events, KeyDownCancelsOrRunsTheDefaultEdit)
{
    const KeyCase cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, u"<P>a</P>\r\n<P>b</P>"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", 46, u"<P>a</P>"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "", 8, u"<P>b</P>"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9, nullptr},
        {"a", Qt::Key_A, Qt::NoModifier, "a", 65, u"<P>aab</P>"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "", 86, u"<P>a<B>x</B>b</P>"},
        {"Alt+T", Qt::Key_T, Qt::AltModifier, "t", 84, nullptr},
        {"AltGr types", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "e", 69, u"<P>aeb</P>"},
    };
    for (const KeyCase &c : cases) {
        // The caret sits between "a" and "b" in every run.
        for (bool cancel : {true, false}) {
            auto *clip = new QMimeData;
            clip->setHtml("<!--StartFragment--><B>x</B><!--EndFragment-->");
            QGuiApplication::clipboard()->setMimeData(clip);
            EventPage page("<P>ab</P>");
            page.caret(1);
            QString before = page.html();
            int seenKeyCode = 0;
            DomWindow::of(page.doc).setDocumentHandler("onkeydown", [&](DomEvent &e) {
                seenKeyCode = e.keyCode;
                EXPECT_EQ(DomWindow::of(page.doc).event(), &e);
                return !cancel;
            });
            QKeyEvent event = key(c.qtKey, c.modifiers, c.text);
            EditingKeys::keyPress(page.doc, event);
            EXPECT_EQ(seenKeyCode, c.keyCode) << c.label;
            EXPECT_EQ(DomWindow::of(page.doc).event(), nullptr);
            QString expected = cancel || !c.edited ? before : QString::fromUtf16(c.edited);
            EXPECT_EQ(page.html(), expected) << c.label << (cancel ? " cancelled" : "");
        }
    }
}

// Letter keys on a Cyrillic layout map to the codes of the Latin keys in the same place: 65 and
// 188 here.
TEST(Events, VirtualKeyCodes)
{
    struct
    {
        int qtKey;
        const char16_t *text;
        int code;
    } cases[] = {
        {Qt::Key_A, u"a", 65},      {Qt::Key_Z, u"Z", 90},          {Qt::Key_5, u"5", 53},
        {Qt::Key_Comma, u",", 188}, {Qt::Key_Period, u".", 190},    {Qt::Key_F5, u"", 116},
        {Qt::Key_Escape, u"", 27},  {Qt::Key_PageDown, u"", 34},    {Qt::Key_Down, u"", 40},
        {0x0424, u"ф", 65}, // Cyrillic layout: the key of A
        {0x0411, u"б", 188},        {Qt::Key_ScrollLock, u"", 145},
    };
    for (const auto &c : cases) {
        QKeyEvent e = key(c.qtKey, Qt::NoModifier, QString::fromUtf16(c.text));
        EXPECT_EQ(VirtualKeyCode(e), c.code) << QString::fromUtf16(c.text).toStdString() << " " << c.qtKey;
    }
    // An AltGr press, carried as the group-switch modifier, is reported to scripts with both
    // ctrlKey and altKey set.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_E, Qt::GroupSwitchModifier, "e");
    DomEvent e = KeyDownEvent(altGr);
    EXPECT_TRUE(e.ctrlKey && e.altKey);
}

// From position 0, Ctrl+Right stops at 4, the start of "two". Shift+Right then selects "t".
// Ctrl+Shift+End extends the selection to the end of the document, and Ctrl+A selects everything.
TEST(Events, CaretKeysAndSelectAll)
{
    EventPage page("<P>one two</P><P>x</P>");
    page.caret(0);
    QKeyEvent ctrlRight = key(Qt::Key_Right, Qt::ControlModifier);
    QKeyEvent shiftRight = key(Qt::Key_Right, Qt::ShiftModifier);
    QKeyEvent ctrlEnd = key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EditingKeys::keyPress(page.doc, ctrlRight);
    EXPECT_EQ(selectionOf(page.doc).focusPosition(), 4);
    EditingKeys::keyPress(page.doc, shiftRight);
    EXPECT_EQ(selectionOf(page.doc).createRange().text(), "t");
    EditingKeys::keyPress(page.doc, ctrlEnd);
    EXPECT_EQ(selectionOf(page.doc).createRange().text(), "two\r\nx");
    QKeyEvent ctrlA = key(Qt::Key_A, Qt::ControlModifier);
    EditingKeys::keyPress(page.doc, ctrlA);
    EXPECT_EQ(selectionOf(page.doc).createRange().text(), "one two\r\nx");
}

// Handlers are set for key, mouse, readystatechange and scroll events. Neither the pastes nor the
// outer-HTML write nor the select fire any of them.
TEST(Events, NothingIsDispatchedInsideDomCallsAndPostedEventsWait)
{
    EventPage page("<P id=p>ab</P>");
    int fired = 0;
    QString types;
    for (const char *name : {"onkeydown", "onmousedown", "onclick", "onreadystatechange"}) {
        DomWindow::of(page.doc).setDocumentHandler(name, [&](DomEvent &e) {
            ++fired;
            types += e.type;
            return true;
        });
    }
    DomWindow::of(page.doc).setWindowHandler("onscroll", [&](DomEvent &e) {
        ++fired;
        types += e.type;
        return true;
    });
    TextRange r = TextRange::create(page.doc);
    r.pasteHTML("<B>x</B>");
    page.doc.getElementById("p").setOuterHTML("<P>y</P>");
    r.select();
    EXPECT_EQ(fired, 0);
    // The ready-state change and the scroll are posted, not dispatched. They fire only when the
    // event loop runs, in the order they were posted.
    page.doc.setReadyState("loading");
    DomWindow::of(page.doc).notifyScrolled();
    EXPECT_EQ(fired, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(types, "readystatechangescroll");
}

// One unit every 10 px of x; a picture under x 30..39.
class StripGeometry : public RangeGeometry
{
public:
    // The geometry registers itself with the document and unregisters in its destructor, so the
    // object must outlive every use the document makes of it.
    explicit StripGeometry(HtmlDocument &doc)
        : doc(doc)
    {
        DocumentEditing::of(doc).setRangeGeometry(this);
    }
    ~StripGeometry() override { DocumentEditing::of(doc).setRangeGeometry(nullptr); }
    // Maps x to x / 10, clamped to [0, length]. For example, x 25 gives position 2.
    int positionAtPoint(QPoint p) override
    {
        return std::clamp(p.x() / 10, 0, DocumentEditing::of(doc).units().length());
    }
    std::vector<QRect> clientRects(int, int) override { return {}; }
    void ensureVisible(int, int) override { }
    void scrollIntoView(int, int, bool) override { }
    HtmlDocument &doc;
};

struct MousePage : EventPage
{
    // The base class is built first, so doc exists when geometry and mouse are constructed from
    // it.
    explicit MousePage(const QString &body)
        : EventPage(body)
        , geometry(doc)
        , mouse(doc)
    {
        // A point with x in [30, 40) hits the element with id i when there is one; any other point
        // hits the body.
        mouse.elementAt = [this](QPoint p) {
            HtmlElement img = doc.getElementById("i");
            return p.x() >= 30 && p.x() < 40 && img ? img : doc.body();
        };
        for (const char *name : {"onmousedown", "onmouseup", "onclick", "ondblclick", "oncontextmenu",
                                 "oncontrolselect", "ondragstart", "onmousemove", "onselectstart"}) {
            // Every handler appends its event type to log and cancels the event only when that
            // type is listed in cancelled.
            DomWindow::of(doc).setDocumentHandler(name, [this](DomEvent &e) {
                log += (log.isEmpty() ? "" : ",") + e.type;
                return !cancelled.contains(e.type);
            });
        }
    }
    QString selected() { return selectionOf(doc).createRange().text(); }
    StripGeometry geometry;
    MouseInput mouse;
    QString log;
    QStringList cancelled;
};

TEST(Events, MouseSequencesAndTheirDefaults)
{
    MousePage dbl("<P>quick brown</P>");
    QString selectedInDblClick;
    // This handler replaces the logging one for dblclick, so it logs the type itself. It records
    // the selection at the moment dblclick fires, and the word is already selected then.
    DomWindow::of(dbl.doc).setDocumentHandler("ondblclick", [&](DomEvent &e) {
        dbl.log += "," + e.type;
        selectedInDblClick = dbl.selected();
        return true;
    });
    dbl.mouse.press({25, 5}, 1, Qt::NoModifier);
    dbl.mouse.release({25, 5}, 1, Qt::NoModifier);
    // The fourth argument marks this press as a double-click. The log shows it adds no mousedown
    // of its own.
    dbl.mouse.press({25, 5}, 1, Qt::NoModifier, true);
    dbl.mouse.release({25, 5}, 1, Qt::NoModifier);
    EXPECT_EQ(dbl.log, "mousedown,selectstart,mouseup,click,mouseup,dblclick");
    EXPECT_EQ(selectedInDblClick, "quick ");

    MousePage drag("<P>quick brown</P>");
    // A press at x 10 gives position 1 and a move to x 40 gives position 4, which selects "uic". A
    // Shift press at x 70 extends the selection to position 7.
    drag.mouse.press({10, 5}, 1, Qt::NoModifier);
    drag.mouse.move({40, 5}, Qt::NoModifier);
    drag.mouse.release({40, 5}, 1, Qt::NoModifier);
    EXPECT_EQ(drag.selected(), "uic");
    drag.mouse.press({70, 5}, 1, Qt::ShiftModifier);
    drag.mouse.release({70, 5}, 1, Qt::ShiftModifier);
    EXPECT_EQ(drag.selected(), "uick b");
    // A press inside the selection and a move: ondragstart; cancelled, the moves go on and nothing moves.
    drag.cancelled = QStringList {"dragstart"};
    drag.log.clear();
    drag.mouse.press({30, 5}, 1, Qt::NoModifier);
    drag.mouse.move({60, 5}, Qt::NoModifier);
    drag.mouse.move({80, 5}, Qt::NoModifier);
    EXPECT_EQ(drag.log, "mousedown,mousemove,dragstart,mousemove");
    EXPECT_EQ(drag.selected(), "uick b");
    EXPECT_EQ(drag.html(), "<P>quick brown</P>");

    // Not cancelled, the drag moves the selection to the drop point, as one undo unit; ondragend follows
    // the move, and what its handler changes belongs to that unit.
    for (bool copy : {false, true}) {
        MousePage move("<P>abc def</P><P id=e></P>");
        QString movedAtEnd;
        DomWindow::of(move.doc).setDocumentHandler("ondragend", [&move, &movedAtEnd](DomEvent &) {
            movedAtEnd = move.doc.getElementsByTagName("P").item(0).outerHTML();
            move.doc.getElementById("e").setOuterHTML(QString());
            return true;
        });
        // This selects "abc" (0 to 3). A press at x 15 lies inside it, and dropping at x 60 puts
        // it at position 6. Without Ctrl the text is moved; with Ctrl it is copied.
        move.mouse.press({0, 5}, 1, Qt::NoModifier);
        move.mouse.move({30, 5}, Qt::NoModifier);
        move.mouse.release({30, 5}, 1, Qt::NoModifier);
        ASSERT_EQ(move.selected(), "abc");
        Qt::KeyboardModifiers modifiers = copy ? Qt::ControlModifier : Qt::NoModifier;
        move.mouse.press({15, 5}, 1, modifiers);
        move.mouse.move({60, 5}, modifiers);
        move.mouse.release({60, 5}, 1, modifiers);
        EXPECT_EQ(move.html(), copy ? "<P>abc deabcf</P>" : "<P> deabcf</P>");
        // ondragend sees the result of the move. The paragraph its handler removes is already gone
        // from the checked body, and the undo count of 1 shows that removal joined the drag's
        // unit.
        EXPECT_EQ(movedAtEnd, move.html());
        EXPECT_EQ(DocumentEditing::of(move.doc).undoStack().undoCount(), 1);
    }

    MousePage noSelect("<P>quick brown</P>");
    noSelect.cancelled = QStringList {"selectstart"};
    noSelect.mouse.press({10, 5}, 1, Qt::NoModifier);
    noSelect.mouse.move({40, 5}, Qt::NoModifier);
    EXPECT_EQ(noSelect.selected(), "");

    // A press at x 35 hits the element with id i. When controlselect is cancelled, nothing is
    // selected; for the picture, selectstart then follows as for a text press.
    for (bool allow : {false, true}) {
        MousePage table("<P>ab</P><TABLE id=i><TR><TD>x</TD></TR></TABLE>");
        if (!allow)
            table.cancelled = QStringList {"controlselect"};
        table.mouse.press({35, 5}, 1, Qt::NoModifier);
        EXPECT_EQ(selectionOf(table.doc).type(), allow ? "Control" : "None");

        MousePage pic("<P>ab<IMG id=i src=x.png>cd</P>");
        if (!allow)
            pic.cancelled = QStringList {"controlselect"};
        pic.mouse.press({35, 5}, 1, Qt::NoModifier);
        EXPECT_EQ(selectionOf(pic.doc).type(), allow ? "Control" : "None");
        EXPECT_EQ(pic.log, allow ? "mousedown,controlselect" : "mousedown,controlselect,selectstart");
    }

    MousePage menu("<P>ab</P>");
    // A press with button 2 logs contextmenu after mouseup, and no click.
    menu.mouse.press({10, 5}, 2, Qt::NoModifier);
    menu.mouse.release({10, 5}, 2, Qt::NoModifier);
    EXPECT_EQ(menu.log, "mousedown,mouseup,contextmenu");
}

// Each block one line of 10 px, each unit 10 px wide.
class LineGeometry : public RangeGeometry
{
public:
    explicit LineGeometry(HtmlDocument &doc)
        : doc(doc)
    {
        DocumentEditing::of(doc).setRangeGeometry(this);
    }
    ~LineGeometry() override { DocumentEditing::of(doc).setRangeGeometry(nullptr); }
    // Returns the first position whose block number is at least block, found by a linear scan from
    // 0.
    int blockStart(int block)
    {
        CaretUnits &u = DocumentEditing::of(doc).units();
        int p = 0;
        while (p < u.length() && u.blockNumberAt(p) < block)
            ++p;
        return p;
    }
    // The row is y / 10, clamped to the last block. The column is x / 10, clamped to the positions
    // of that row.
    int positionAtPoint(QPoint p) override
    {
        CaretUnits &u = DocumentEditing::of(doc).units();
        int block = std::clamp(p.y() / 10, 0, u.blockNumberAt(u.length()));
        int start = blockStart(block);
        int end = start;
        while (end < u.length() && u.blockNumberAt(end + 1) == block)
            ++end;
        return std::clamp(start + p.x() / 10, start, end);
    }
    // Returns a zero-width rectangle at the position's column and row, which the line keys use as
    // the caret's point.
    std::vector<QRect> clientRects(int from, int) override
    {
        int block = DocumentEditing::of(doc).units().blockNumberAt(from);
        return {QRect(10 * (from - blockStart(block)), 10 * block, 0, 10)};
    }
    void ensureVisible(int, int) override { ++shown; }
    void scrollIntoView(int, int, bool) override { }
    HtmlDocument &doc;
    int shown = 0;
};

// The blocks start at positions 0, 7 and 10. Down from 4 is clamped to 9, the end of "gh". The
// next Down keeps column 2 and reaches 12, then Up returns to 9. PageUp reaches 2, and
// Shift+PageDown selects up to 12.
TEST(Events, LineKeysProbeTheLayout)
{
    EventPage page("<P>abcdef</P><P>gh</P><P>ijklm</P>");
    LineGeometry lines(page.doc);
    page.caret(4);
    struct
    {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int focus;
    } steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 9},         {Qt::Key_Down, Qt::NoModifier, 12},
        {Qt::Key_Up, Qt::NoModifier, 9},           {Qt::Key_Home, Qt::NoModifier, 7},
        {Qt::Key_End, Qt::NoModifier, 9},          {Qt::Key_PageUp, Qt::NoModifier, 2},
        {Qt::Key_PageDown, Qt::ShiftModifier, 12},
    };
    for (const auto &step : steps) {
        QKeyEvent e = key(step.qtKey, step.modifiers);
        EXPECT_TRUE(EditingKeys::keyPress(page.doc, e));
        EXPECT_EQ(selectionOf(page.doc).focusPosition(), step.focus) << step.qtKey;
    }
    EXPECT_EQ(selectionOf(page.doc).createRange().text(), "cdef\r\ngh\r\nij");
    // The 7 equals the number of key presses in steps.
    EXPECT_EQ(lines.shown, 7);
}

TEST(Clipboard, CopyCutAndPaste)
{
    EventPage page("<P>ab<B>cd</B>e</P>");
    // The range covers positions 1 to 3, "bc", across the start of the B element.
    TextRange r = TextRange::create(page.doc);
    r.collapse(true);
    r.moveEnd("character", 3);
    r.moveStart("character", 1);
    r.select();
    // The asserts that follow show what each execWB call does: the first leaves the selection on
    // the clipboard, the second removes it as one undo unit, and the third inserts it back.
    ASSERT_TRUE(EditingKeys::execWB(page.doc, 12));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), "bc");
    EXPECT_EQ(WebClipboard::fragmentOf(data->html()), "b<B>c</B>");
    ASSERT_TRUE(EditingKeys::execWB(page.doc, 11));
    EXPECT_EQ(page.html(), "<P>a<B>d</B>e</P>");
    EXPECT_EQ(DocumentEditing::of(page.doc).undoStack().undoCount(), 1);
    ASSERT_TRUE(EditingKeys::execWB(page.doc, 13));
    // The pasted B element stays separate from the B that follows it; the two are not merged.
    EXPECT_EQ(page.html(), "<P>ab<B>c</B><B>d</B>e</P>");
    EXPECT_EQ(DocumentEditing::of(page.doc).undoStack().undoCount(), 2);

    // A paste buffer: an empty body, then the clipboard, read back in capitals.
    EventPage buffer("");
    auto *web = new QMimeData;
    // This page has no fragment markers, so what is inserted is its body's content, which the
    // serialiser writes in capitals.
    web->setHtml("<html><body><p class=x>one<br>two</p><img src=\"pic/a.png\"></body></html>");
    QGuiApplication::clipboard()->setMimeData(web);
    ASSERT_TRUE(EditingKeys::execWB(buffer.doc, 13));
    EXPECT_EQ(buffer.html(), "<P class=x>one<BR>two</P><IMG src=\"pic/a.png\">");

    EventPage plain("<P>ab</P>");
    plain.caret(1);
    QMimeData text;
    // With only plain text, CR LF becomes a BR inside the paragraph.
    text.setText("x\r\ny");
    ASSERT_TRUE(WebClipboard::paste(plain.doc, &text));
    EXPECT_EQ(plain.html(), "<P>ax<BR>yb</P>");
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    // Picture-only data fails and adds no undo unit, so the count stays at the text paste's 1.
    EXPECT_FALSE(WebClipboard::paste(plain.doc, &picture));
    EXPECT_EQ(DocumentEditing::of(plain.doc).undoStack().undoCount(), 1);

    // clipboardData: plain text, read and replace.
    EXPECT_TRUE(DomWindow::of(plain.doc).setClipboardData("Text", "plain"));
    EXPECT_EQ(DomWindow::of(plain.doc).getClipboardData("Text"), "plain");
}

// Cutting a selected picture deletes it, and the clipboard fragment is the picture's own markup.
TEST(Clipboard, CutOfAControlSelectionRemovesThePicture)
{
    EventPage page("<P>a<IMG id=i src=\"x.png\">b</P>");
    selectionOf(page.doc).selectControl(page.doc.getElementById("i"));
    ASSERT_TRUE(EditingKeys::execWB(page.doc, 11));
    EXPECT_EQ(page.html(), "<P>ab</P>");
    EXPECT_EQ(WebClipboard::fragmentOf(QGuiApplication::clipboard()->mimeData()->html()), "<IMG id=i src=\"x.png\">");
}

} // namespace
