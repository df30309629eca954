// The browser control: the event order of navigation, loading and design-mode
// switches as a recording host sees it, drops, saving, zoom, the unshown
// viewport, and keys reaching the default editing actions.

#include "platform/webview/HtmlView.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/FieldTextLayout.h"
#include "platform/webview/LayoutPainter.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/TextRange.h"
#include "ViewEvents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records the control's events and the document's ready states and loads.
struct Host
{
    // Handlers go on the window of the document the view holds when the Host is made, and the
    // signals are connected at the same moment, so nothing from before construction is ever
    // logged.
    explicit Host(HtmlView &view)
        : view(view)
    {
        // BeforeNavigate2 is answered synchronously: the URL is logged and cancelNext is written
        // through the pointer. The Host never resets the flag, so it applies to every later
        // navigation until a test clears it.
        QObject::connect(&view, &HtmlView::BeforeNavigate2, [this](const QString &url, bool *cancel) {
            log << "before:" + url;
            *cancel = cancelNext;
        });
        QObject::connect(&view, &HtmlView::DocumentComplete, [this](const QString &url) {
            log << "complete:" + url;
            // The document already reports "complete" when DocumentComplete fires, yet the
            // matching readystatechange entry is logged after the "complete:" entry.
            EXPECT_EQ(this->view.document().readyState(), "complete");
            // onComplete is empty unless a test sets it, and calling an empty std::function would
            // throw.
            if (onComplete)
                onComplete();
        });
        DomWindow &window = DomWindow::of(view.document());
        // Logs each ready-state change with the state read as the handler runs. The design-mode
        // test registers its own handler under this name and expects each state only once.
        window.setDocumentHandler("onreadystatechange", [this](DomEvent &) {
            log << "state:" + this->view.document().readyState();
            return true;
        });
        window.setWindowHandler("onload", [this](DomEvent &) {
            log << QStringLiteral("load");
            return true;
        });
    }

    HtmlView &view;
    QStringList log;
    // Read at every BeforeNavigate2, including navigations started by drops and link clicks.
    bool cancelNext = false;
    // Runs inside DocumentComplete, after the "complete:" entry is logged.
    std::function<void()> onComplete;
};

// A temporary folder with one page whose name holds a blank and a "#". The page is declared as
// windows-1251 and holds the DIVs p ("first") and q ("second") that the tests read back.
struct Folder
{
    Folder()
    {
        page = dir.path() + "/a book#1.htm";
        writeBytes(page,
                   "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=windows-1251\"></HEAD>"
                   "<BODY><DIV id=p>first</DIV><DIV id=q>second</DIV></BODY></HTML>");
        url = "file:///" + page.mid(1);
    }
    QTemporaryDir dir;
    QString page;
    QString url;
};

TEST(HtmlView, NavigateFiresBeforeInsideTheCallAndCompleteAfter)
{
    Folder folder;
    HtmlView view;
    Host host(view);
    EXPECT_TRUE(view.Navigate(folder.url)); // a blank and "#" in the name
    // When Navigate returns, only the before entry is logged, yet the page is already parsed and
    // readable; DocumentComplete and the ready-state change wait for settle().
    EXPECT_EQ(host.log, QStringList {"before:" + folder.url});
    EXPECT_EQ(view.document().getElementById("q").innerText(), "second");
    EXPECT_EQ(view.LoadedDocumentUrl(), folder.url);
    settle();
    // Completion is logged before the readystatechange to "complete", and a freshly loaded page is
    // not dirty.
    EXPECT_EQ(host.log, (QStringList {"before:" + folder.url, "complete:" + folder.url, "state:complete"}));
    EXPECT_FALSE(view.IsDirty());

    // A fragment stays on the loaded URL.
    host.log.clear();
    // Navigating to a fragment of the loaded page succeeds, and the fragment becomes part of
    // LoadedDocumentUrl.
    EXPECT_TRUE(view.Navigate(folder.url + "#q"));
    EXPECT_EQ(view.LoadedDocumentUrl(), folder.url + "#q");
    settle();
}

TEST(HtmlView, CancelledNavigationKeepsTheDocumentAndPostsOneComplete)
{
    Folder folder;
    HtmlView view;
    Host host(view);
    view.Navigate(folder.url);
    settle();
    HtmlElement kept = view.document().getElementById("p");
    host.log.clear();
    host.cancelNext = true;
    // other.htm is never written, and with the cancel set the view never has to read it.
    QString other = "file:///" + folder.dir.path().mid(1) + "/other.htm";
    view.Navigate(other);
    settle();
    // A cancelled navigation still yields exactly one DocumentComplete, for the cancelled URL. The
    // handle taken before stays connected and equals a fresh lookup, so the document was not
    // replaced.
    EXPECT_EQ(host.log, (QStringList {"before:" + other, "complete:" + other}));
    EXPECT_TRUE(kept.isConnected());
    EXPECT_EQ(view.document().getElementById("p"), kept);
}

TEST(HtmlView, DesignModeSwitchInDocumentCompleteReplacesTheLoadComplete)
{
    Folder folder;
    HtmlView view;
    Host host(view);
    int finished = 0;
    HtmlElement bound;
    // Runs inside DocumentComplete. The handle to p is taken before design mode is switched on, so
    // the test can check that it outlives the switch.
    host.onComplete = [&] {
        bound = view.document().getElementById("p");
        view.document().setDesignMode("On");
    };
    // Registered after the Host's handler under the same name. It writes to host.log itself and
    // counts each arrival at "complete".
    DomWindow::of(view.document()).setDocumentHandler("onreadystatechange", [&](DomEvent &) {
        host.log << "state:" + view.document().readyState();
        if (view.document().readyState() == u"complete")
            ++finished; // FinishBookLoading
        return true;
    });
    view.Navigate(folder.url);
    settle();
    EXPECT_EQ(
        host.log,
        (QStringList {"before:" + folder.url, "complete:" + folder.url, "state:loading", "load", "state:complete"}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bound.isConnected()); // handles survive the switch
    // Switching off again: "loading" then "complete", no load event.
    host.log.clear();
    view.document().setDesignMode("Off");
    EXPECT_TRUE(host.log.isEmpty()); // nothing inside the call
    settle();
    EXPECT_EQ(host.log, (QStringList {"state:loading", "state:complete"}));
}

TEST(HtmlView, DroppedFileBecomesACancellableNavigation)
{
    Folder folder;
    QString picture = folder.dir.path() + "/x.jpg";
    writeBytes(picture, "not really a picture");
    HtmlView view;
    view.Navigate(folder.url);
    settle();
    // Built after the page has loaded, so the log starts empty and holds only the drop's
    // navigation.
    Host host(view);
    host.cancelNext = true;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(picture)});
    // A dropped local file is accepted and turned into a navigation to its file URL, and the drop
    // point is kept as given.
    EXPECT_TRUE(view.dropMimeData(mime, QPoint(20, 30)));
    EXPECT_EQ(view.lastDropPoint(), QPoint(20, 30));
    settle();
    QString url = "file:///" + picture.mid(1);
    // The Host's cancel stops the navigation: the dropped URL still gets its before and complete
    // entries, while the page keeps its text.
    EXPECT_EQ(host.log, (QStringList {"before:" + url, "complete:" + url}));
    EXPECT_EQ(view.document().getElementById("q").innerText(), "second");
}

TEST(HtmlView, PicturesAreReadWhileLoading)
{
    Folder folder;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.dir.path() + "/p.png"));
    writeBytes(folder.dir.path() + "/pic.htm", "<HTML><BODY><IMG id=i src=\"p.png\"></BODY></HTML>");
    HtmlView view;
    view.Navigate("file:///" + folder.dir.path().mid(1) + "/pic.htm");
    // Removing the file before settle() proves the picture's bytes were already read during
    // Navigate.
    ASSERT_TRUE(QFile::remove(folder.dir.path() + "/p.png")); // the work folder goes right after loading
    settle();
    HtmlElement img = view.document().getElementById("i");
    // The image's own 24×16 size becomes the size of the IMG box.
    EXPECT_EQ(img.offsetWidth(), 24);
    EXPECT_EQ(img.offsetHeight(), 16);
    QImage screen(800, 600, QImage::Format_RGB32);
    QPainter painter(&screen);
    LayoutPainter::paint(painter, view.layout(), screen.rect(), {});
    painter.end();
    // (12, 8) is the centre of the 24×16 box, so a red pixel there shows the decoded pixels were
    // painted, not only sized.
    EXPECT_EQ(screen.pixelColor(img.offsetLeft() + 12, img.offsetTop() + 8), QColor(Qt::red));
}

// A picture's address is read as a browser reads it: percent-decoded as UTF-8,
// its query or fragment aside. A file whose own name holds a "%", "?" or "#"
// is still found where no other file answers the address.
TEST(HtmlView, PictureAddressesAreReadAsBrowsersReadThem)
{
    Folder folder;
    // The book folder's own name holds "%" and "#", so the page's file URL carries them raw, and
    // every relative address is resolved against that URL.
    const QString book = folder.dir.path() + "/a 100% #1 book";
    ASSERT_TRUE(QDir().mkpath(book + "/my pics"));
    int width = 10;
    QHash<QString, int> widthOf; // each picture its own width
    for (const QString name : {"my pic.png", "a b.png", "a%20b.png", "q.png", "100%.png", "what?.png", "x&#62;.png",
                               "Речь.png", "my pics/p.png"}) {
        // Widths run from 11 in list order, from "my pic.png" at 11 to "my pics/p.png" at 19. Each
        // is distinct, so an IMG's width tells which file it showed.
        widthOf[name] = ++width;
        ASSERT_TRUE(QImage(width, 8, QImage::Format_RGB32).save(book + "/" + name, "PNG"));
    }
    // Addresses are decoded once: "a%2520b.png" reaches the file "a%20b.png", not "a b.png".
    // "100%.png", whose "%" starts no valid escape, still finds its file. The last full-URL case
    // rebuilds the book folder's fully encoded file URL.
    const struct
    {
        QString src;
        QString shown; // the file shown; "" for none
    } cases[] = {
        {"my%20pic.png", "my pic.png"},
        {"my pic.png", "my pic.png"},
        {"a%20b.png", "a b.png"},
        {"a%2520b.png", "a%20b.png"},
        {"q.png?v=2", "q.png"},
        {"q.png#top", "q.png"},
        {"%D0%A0%D0%B5%D1%87%D1%8C.png", "Речь.png"},
        {"Речь.png", "Речь.png"},
        {"my%20pics/p.png", "my pics/p.png"},
        {"my%20pics\\p.png", "my pics/p.png"},
        {"100%.png", "100%.png"},
        {"100%25.png", "100%.png"},
        {"what?.png", "what?.png"},
        {"x&amp;#62;.png", "x&#62;.png"},
        {"file://" + QUrl::fromLocalFile(book).toString(QUrl::FullyEncoded).mid(7) + "/my%20pic.png", "my pic.png"},
        // decoded, an address still names nothing outside the page's folder
        {"%2E%2E/outside.png", ""},
        {"..%2Foutside.png", ""},
    };
    // outside.png sits one folder above the book with width 30, so an address that escaped the
    // book folder would show 30 instead of the missing width.
    ASSERT_TRUE(QImage(30, 8, QImage::Format_RGB32).save(folder.dir.path() + "/outside.png", "PNG"));
    // Declared as UTF-8, matching the toUtf8 bytes written below, so the non-ASCII name and its
    // percent-encoded form both come from the same encoding.
    QByteArray page = "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD><BODY>";
    for (size_t i = 0; i < std::size(cases); ++i)
        page += QString("<IMG id=i%1 src=\"%2\">").arg(i).arg(cases[i].src).toUtf8();
    writeBytes(book + "/page.htm", page + "<IMG id=none src=\"none.png\"></BODY></HTML>");
    HtmlView view;
    view.Navigate("file:///" + book.mid(1) + "/page.htm");
    settle();
    // The width of a missing picture is measured from an IMG that names a file which does not
    // exist, not assumed.
    const int missing = view.document().getElementById("none").offsetWidth();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].src.toStdString());
        EXPECT_EQ(view.document().getElementById(QString("i%1").arg(i)).offsetWidth(),
                  cases[i].shown.isEmpty() ? missing : widthOf.value(cases[i].shown));
    }
}

TEST(HtmlView, SaveWritesTheEditAndFailsWithoutItsFolder)
{
    Folder folder;
    HtmlView view;
    view.Navigate(folder.url);
    settle();
    // Changing the text marks the document dirty, and a successful save clears the flag.
    view.document().getElementById("q").setInnerText("changed");
    EXPECT_TRUE(view.IsDirty());
    ASSERT_TRUE(view.ExecWB(HtmlView::SaveCommand, 2));
    EXPECT_FALSE(view.IsDirty());
    QFile saved(folder.page);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("</HEAD>"));
    // The saved markup keeps the HEAD, writes each body element after a CRLF and holds the changed
    // text.
    EXPECT_TRUE(bytes.contains("\r\n<DIV id=q>changed</DIV>"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    saved.close();
    view.document().getElementById("q").setInnerText("again");
    // Deleting the folder removes the page's directory, so saving the unsaved "again" fails and
    // the document stays dirty.
    ASSERT_TRUE(QDir(folder.dir.path()).removeRecursively());
    EXPECT_FALSE(view.ExecWB(HtmlView::SaveCommand, 2));
    EXPECT_TRUE(view.IsDirty());
}

TEST(HtmlView, ZoomLevelsAndTheUnshownViewport)
{
    HtmlView view;
    // The page comes from a string, and the view is never shown.
    view.setDocumentHTML("<HTML><BODY><DIV>text</DIV><IMG id=i src=none.png width=20 height=10></BODY></HTML>");
    QVariant level;
    // With an empty input, the zoom command only reports the current level through the
    // out-parameter; the level starts at 2.
    ASSERT_TRUE(view.ExecWB(HtmlView::ZoomCommand, 0, {}, &level));
    EXPECT_EQ(level.toInt(), 2);
    // Although the view is never shown, the body reports an 800×600 client area.
    EXPECT_EQ(view.document().body().clientWidth(), 800);
    EXPECT_EQ(view.document().body().clientHeight(), 600);
    int height = view.document().body().scrollHeight();
    // Passing 4 sets the level and reports it back. The text grows, so scrollHeight rises, while
    // the IMG keeps its declared width of 20.
    ASSERT_TRUE(view.ExecWB(HtmlView::ZoomCommand, 0, 4, &level));
    EXPECT_EQ(level.toInt(), 4);
    EXPECT_GT(view.document().body().scrollHeight(), height);
    EXPECT_EQ(view.document().getElementById("i").offsetWidth(), 20);
}

TEST(HtmlView, ScrollAndResizeEventsArePostedOncePerChange)
{
    HtmlView view;
    QString lines;
    for (int i = 0; i < 100; ++i)
        lines += QStringLiteral("<DIV>line %1</DIV>").arg(i);
    // A hundred lines make the body tall enough for scrollTop to reach 100.
    view.setDocumentHTML("<HTML><BODY>" + lines + "</BODY></HTML>");
    settle();
    int scrolls = 0;
    int resizes = 0;
    DomWindow &window = DomWindow::of(view.document());
    // The comma expression counts the event, then returns true.
    window.setWindowHandler("onscroll", [&](DomEvent &) { return ++scrolls, true; });
    window.setWindowHandler("onresize", [&](DomEvent &) { return ++resizes, true; });
    HtmlElement body = view.document().body();
    // Two sets of the same value plus a zero scrollBy give one scroll event after settle(), not
    // three.
    body.setScrollTop(100);
    body.setScrollTop(100);
    window.scrollBy(0, 0);
    EXPECT_EQ(scrolls, 0); // posted, not inside the calls
    settle();
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(body.scrollTop(), 100);
    // Resizing and showing together give one resize event. Afterwards the body's client width
    // follows the real viewport, not the unshown 800.
    view.resize(500, 400);
    view.show();
    settle();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(body.clientWidth(), view.viewport()->width());
}

TEST(HtmlView, KeysReachTheDefaultEditingActions)
{
    HtmlView view;
    view.setDocumentHTML("<HTML><BODY><DIV id=p align=justify>abcd</DIV></BODY></HTML>");
    settle();
    view.document().setDesignMode("On");
    settle();
    // The caret goes after "ab": the range is collapsed to the start of p's text, moved two
    // characters, then made the selection.
    TextRange caret = TextRange::create(view.document());
    caret.moveToElementText(view.document().getElementById("p"));
    caret.collapse(true);
    caret.move("character", 2);
    caret.select();
    // Key events go to the view widget itself, not to its viewport.
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&view, &event);
    };
    press(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(view.document().body().innerHTML(), "<DIV id=p align=justify>abxcd</DIV>");
    press(Qt::Key_Return);
    // Return splits the DIV at the caret. The new DIV copies align but not id, and innerHTML joins
    // the two with a CRLF.
    EXPECT_EQ(view.document().body().innerHTML(), "<DIV id=p align=justify>abx</DIV>\r\n<DIV align=justify>cd</DIV>");
    // Each Ctrl+Z undoes one step: first the split, then the typed x.
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.document().body().innerHTML(), "<DIV id=p align=justify>abcd</DIV>");
    // Browse mode: the caret keys scroll instead.
    view.document().setDesignMode("Off");
    settle();
    // In browse mode the same x leaves the body unchanged.
    press(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(view.document().body().innerHTML(), "<DIV id=p align=justify>abcd</DIV>");
}

TEST(HtmlView, BrowseModeFieldsTakeClicksAndTyping)
{
    HtmlView view;
    view.resize(400, 300);
    view.setDocumentHTML("<HTML><BODY><INPUT id=g value=\"\"><INPUT id=c type=checkbox></BODY></HTML>");
    settle();
    HtmlDocument &doc = view.document();
    auto click = [&](const HtmlElement &e) {
        // A point 5 px inside the element's top-left corner. This short page never scrolls, so the
        // offsets serve as viewport points.
        QPointF p(e.offsetLeft() + 5, e.offsetTop() + 5);
        QMouseEvent down(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // Mouse events go to the viewport and keys to the view.
        QCoreApplication::sendEvent(view.viewport(), &down);
        QCoreApplication::sendEvent(view.viewport(), &up);
    };
    click(doc.getElementById("g"));
    for (QChar c : QStringLiteral("a, b")) {
        // Letters are sent with their uppercase character code as the key code, and a blank as
        // Key_Space; the text argument carries the character actually typed.
        QKeyEvent key(QEvent::KeyPress, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), Qt::NoModifier,
                      QString(c));
        QCoreApplication::sendEvent(&view, &key);
    }
    // Typing in browse mode is written into the field's value attribute in outerHTML.
    EXPECT_TRUE(doc.getElementById("g").outerHTML().endsWith("value=\"a, b\">"));
    click(doc.getElementById("c"));
    // One click toggles the unchecked checkbox on.
    EXPECT_TRUE(doc.getElementById("c").checked());
}

TEST(HtmlView, BrowseModeFieldsEditAtTheCaretWithTheClipboard)
{
    HtmlView view;
    view.resize(400, 300);
    view.setDocumentHTML("<HTML><BODY><INPUT id=label READONLY true value=\"label\"><INPUT id=f value=\"ab\">"
                         "<TEXTAREA id=t>x</TEXTAREA></BODY></HTML>");
    settle();
    HtmlDocument &doc = view.document();
    auto click = [&](const char *id) { // past the end of the text
        const HtmlElement e = doc.getElementById(id);
        // Only a press is sent, with no release, 5 px in from the bottom-right corner of the box.
        QPointF p(e.offsetLeft() + e.offsetWidth() - 5, e.offsetTop() + e.offsetHeight() - 5);
        QMouseEvent down(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &down);
    };
    auto key = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(&view, &event);
    };
    click("label");
    key(Qt::Key_Z, Qt::NoModifier, "z");
    // The INPUT carries READONLY, so the typed z is dropped.
    EXPECT_EQ(doc.getElementById("label").value(), "label") << "a read-only label takes no typing";

    // Each step: keys on the field "ab" (caret at the end after the click), then its value.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        const char *value;
    };
    // By the end the clipboard holds "ax" from the Ctrl+X step, and the textarea paste further
    // down relies on it.
    const Step steps[] = {
        {Qt::Key_Left, Qt::NoModifier, "", "ab"},
        {Qt::Key_X, Qt::NoModifier, "x", "axb"},           // typed at the caret
        {Qt::Key_Home, Qt::ShiftModifier, "", "axb"},      // selects "ax"
        {Qt::Key_X, Qt::ControlModifier, "", "b"},         // cut to the clipboard
        {Qt::Key_End, Qt::NoModifier, "", "b"},
        {Qt::Key_V, Qt::ControlModifier, "", "bax"},       // pasted at the caret
        {Qt::Key_Backspace, Qt::NoModifier, "", "ba"},
        {Qt::Key_Home, Qt::NoModifier, "", "ba"},
        {Qt::Key_Delete, Qt::NoModifier, "", "a"},
        {Qt::Key_A, Qt::ControlModifier, "", "a"},
        {Qt::Key_Q, Qt::NoModifier, "q", "q"},             // typing replaces the selection
    };
    // The click past the end leaves the caret after "ab", which is where the first Left starts.
    click("f");
    for (const Step &step : steps) {
        key(step.key, step.modifiers, QString::fromLatin1(step.text));
        EXPECT_EQ(doc.getElementById("f").value(), QString::fromLatin1(step.value)) << step.value;
    }
    click("t");
    // Return adds a line end after "x", so typing y gives "x\r\ny". Left then Backspace removes
    // the two-character line end in one step.
    key(Qt::Key_Return, Qt::NoModifier, "\r");
    key(Qt::Key_Y, Qt::NoModifier, "y");
    key(Qt::Key_Left);
    key(Qt::Key_Backspace);
    EXPECT_EQ(doc.getElementById("t").value(), "xy") << "a line end goes whole";
    // The paste command inserts the "ax" cut earlier at the caret, between x and y.
    ASSERT_TRUE(view.ExecWB(HtmlView::PasteCommand));
    EXPECT_EQ(doc.getElementById("t").value(), "xaxy");
}

TEST(HtmlView, BrowseModeFieldClickPutsTheCaretAtTheNearestCharacter)
{
    HtmlView view;
    view.resize(500, 300);
    view.setDocumentHTML("<HTML><BODY><INPUT id=f><BR><TEXTAREA id=t rows=4></TEXTAREA><BR><INPUT id=s></BODY></HTML>");
    settle();
    HtmlDocument &doc = view.document();
    // The s case relies on thirty "m" characters being wider than the INPUT, so End has to scroll
    // the field.
    const QString longText(30, u'm');
    // A point on a character boundary of a line of a field's text (a little right of it), or past the line's end.
    auto pointAt = [&](const char *id, int line, int boundary) {
        Node &node = *doc.getElementById(id).node();
        const QRectF box = FieldTextLayout::textBox(view.layout(), node);
        const QFontMetricsF metrics(FieldTextLayout::fontOf(view.layout(), node));
        const QString text = HtmlElement(&node).value().split(QStringLiteral("\r\n")).value(line);
        // Past the line, x is the line's whole advance plus 10. Otherwise it lies a quarter into
        // the character at the boundary: boundary 3 of "abcdef" is width("abc") plus width("d")/4,
        // nearest the boundary before d.
        const double x = boundary >= text.size()
                             ? metrics.horizontalAdvance(text) + 10
                             : metrics.horizontalAdvance(text.left(boundary)) + metrics.horizontalAdvance(text.at(boundary)) / 4;
        // A TEXTAREA line is hit halfway down its line height, and an INPUT at half the height of
        // its text box.
        const double y = node.is(u"TEXTAREA") ? metrics.height() * (line + 0.5) : box.height() / 2;
        // The text box is in layout coordinates, and subtracting the scroll position turns it into
        // a viewport point.
        return box.topLeft() + QPointF(x, y) - QPointF(view.layout().scrollPos());
    };
    auto press = [&](QPointF p, Qt::KeyboardModifiers modifiers) {
        QMouseEvent down(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, modifiers);
        QMouseEvent up(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &down);
        QCoreApplication::sendEvent(view.viewport(), &up);
    };
    auto key = [&](int code, const QString &text = {}) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&view, &event);
    };
    // Each case: a click on a boundary of a line (after End when the field is scrolled to its end),
    // an optional Shift+click, then "X" typed.
    struct Case {
        const char *id;
        bool scrolledToEnd;
        int line;
        int boundary;
        int shiftBoundary; // -1: no Shift+click
        QString value;
    };
    // A Shift+click from boundary 1 to 4 selects "bcd", which X replaces, giving "aXef". The
    // scrolled case aims at boundary 29, inside the last m, so X lands before that m.
    const Case cases[] = {
        {"f", false, 0, 0, -1, "Xabcdef"},
        {"f", false, 0, 3, -1, "abcXdef"},
        {"f", false, 0, 99, -1, "abcdefX"},
        {"f", false, 0, 1, 4, "aXef"},              // Shift+click selects from the click
        {"t", false, 1, 1, -1, "ab\r\ncXd\r\nef"},  // a later line of a textarea
        {"t", false, 0, 99, -1, "abX\r\ncd\r\nef"}, // past a line's end stops before its line break
        {"s", true, 0, 29, -1, QString(29, u'm') + "X" + "m"}, // the click lands in the scrolled text
    };
    for (const Case &c : cases) {
        // Every case resets all three values, so each starts from the same texts whatever earlier
        // cases typed.
        doc.getElementById("f").setValue("abcdef");
        doc.getElementById("t").setValue("ab\r\ncd\r\nef");
        doc.getElementById("s").setValue(longText);
        if (c.scrolledToEnd) {
            // A first click focuses s at its start, and End scrolls the text so its end shows.
            press(pointAt(c.id, 0, 0), Qt::NoModifier);
            key(Qt::Key_End);
            // The end shows at the right edge: boundary k sits k - length characters left of it.
            Node &node = *doc.getElementById(c.id).node();
            const QRectF box = FieldTextLayout::textBox(view.layout(), node);
            const double m = QFontMetricsF(FieldTextLayout::fontOf(view.layout(), node)).horizontalAdvance(u'm');
            // For boundary 29 of 30, x = right − 2 − (30 − 29)·m + m/4, a quarter of the way into
            // the last m.
            press(QPointF(box.right() - 2 - (longText.size() - c.boundary) * m + m / 4, box.center().y()), Qt::NoModifier);
        } else {
            press(pointAt(c.id, c.line, c.boundary), Qt::NoModifier);
        }
        if (c.shiftBoundary >= 0)
            press(pointAt(c.id, c.line, c.shiftBoundary), Qt::ShiftModifier);
        key(Qt::Key_X, QStringLiteral("X"));
        EXPECT_EQ(doc.getElementById(c.id).value(), c.value) << c.id << " " << c.boundary;
    }
}

TEST(HtmlView, BrowseModeFollowsAClickedLinkThroughBeforeNavigate)
{
    QTemporaryDir dir;
    // The linked page sits in a subfolder with a blank in its name, and the href names it
    // relatively and unencoded.
    QDir().mkpath(dir.path() + "/sub");
    writeBytes(dir.path() + "/sub/next page.htm", "<HTML><BODY>next</BODY></HTML>");
    const QString start = dir.path() + "/start.htm";
    writeBytes(start, "<HTML><BODY><A id=next href=\"sub/next page.htm\">next</A><BR>"
                      "<A id=web href=\"http://example.org/x\">web</A><BR><A id=down href=\"#end\">down</A>"
                      + QByteArray("<P>line</P>").repeated(80) + "<A name=end>end</A></BODY></HTML>");
    HtmlView view;
    view.resize(400, 300);
    view.show();
    Host host(view);
    const QString startUrl = "file:///" + start.mid(1);
    view.Navigate(startUrl);
    settle();
    auto click = [&](const char *id) {
        HtmlElement link = view.document().getElementById(id);
        // Offsets are used as viewport points, which holds only while the page is at its top; the
        // test scrolls back before the next click.
        QPointF p(link.offsetLeft() + 3, link.offsetTop() + 3);
        QMouseEvent down(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &down);
        QCoreApplication::sendEvent(view.viewport(), &up);
        // Each click settles, so the navigation's posted events are logged before the checks.
        settle();
    };
    const QString nextUrl = "file:///" + dir.path().mid(1) + "/sub/next page.htm";

    // A web address goes to the host; not cancelled, it still does not load here.
    host.log.clear();
    click("web");
    // Not cancelled, the web address still gets only a before entry and no completion, and the
    // loaded URL is unchanged.
    EXPECT_EQ(host.log, QStringList({"before:http://example.org/x"}));
    EXPECT_EQ(view.LoadedDocumentUrl(), startUrl);

    // A heading of the page: the view scrolls to it, no reload.
    host.log.clear();
    click("down");
    // The fragment is reported on the start URL, and the view scrolls without any complete entry.
    EXPECT_EQ(host.log, QStringList({"before:" + startUrl + "#end"}));
    EXPECT_GT(view.document().body().scrollTop(), 0);
    EXPECT_EQ(view.LoadedDocumentUrl(), startUrl + "#end");
    // Back to the top so that "next" lies where its offsets say for the next click.
    view.document().body().setScrollTop(0);
    settle();

    // Cancelled, the page stays; allowed, the relative address loads.
    host.log.clear();
    host.cancelNext = true;
    click("next");
    // As with a cancelled Navigate, the cancelled link still gets one complete entry for its URL,
    // while the loaded URL stays the same.
    EXPECT_EQ(host.log, QStringList({"before:" + nextUrl, "complete:" + nextUrl}));
    EXPECT_EQ(view.LoadedDocumentUrl(), startUrl + "#end");
    host.log.clear();
    host.cancelNext = false;
    click("next");
    // Only the first entry's place is fixed; the completion just has to be somewhere in the log.
    EXPECT_EQ(host.log.value(0), "before:" + nextUrl);
    EXPECT_TRUE(host.log.contains("complete:" + nextUrl));
    EXPECT_EQ(view.LoadedDocumentUrl(), nextUrl);
}

} // namespace

// Outside the anonymous namespace, unlike the tests above.
TEST(HtmlView, CtrlHomeShowsTheTopOfTheBodyInBothModes)
{
    HtmlView view;
    view.resize(400, 300);
    view.show();
    QString paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs += QStringLiteral("<P>paragraph %1</P>").arg(i);
    // Sixty paragraphs inside a 20 px body margin make the page much taller than the 300 px view.
    view.setDocumentHTML("<HTML><BODY style=\"margin: 20px\">" + paragraphs + "</BODY></HTML>");
    settle();
    auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    };
    // The same check runs on the same view, first in design mode, then in browse mode.
    for (const char *mode : {"On", "Off"}) {
        view.document().setDesignMode(mode);
        settle();
        HtmlElement body = view.document().body();
        press(Qt::Key_End, Qt::ControlModifier);
        settle();
        // ASSERT ends this mode's check when Ctrl+End did not scroll, because a zero scrollTop
        // would then prove nothing about Ctrl+Home.
        ASSERT_GT(body.scrollTop(), 0) << mode;
        press(Qt::Key_Home, Qt::ControlModifier);
        settle();
        EXPECT_EQ(body.scrollTop(), 0) << mode;
    }
}
