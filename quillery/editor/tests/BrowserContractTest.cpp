// What the editor relies on of the browser's object model, item by item, on a
// real offscreen view in design mode holding the editor's test book.
#include "EditorBookView.h"
#include "quillery/editor/BookElementFinders.h"

#include "platform/web/DomEvents.h"
#include "platform/web/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

using BrowserContract = EditorBookView;

TEST_F(BrowserContract, Document)
{
    HtmlDocument &doc = Doc();
    EXPECT_EQ(doc.designMode(), "On");
    // all in source order; sourceIndex shifts when an element is inserted before
    const HtmlElement look = Element("<DIV align=justify>", "Look, the river");
    // The index is taken before the insertion. The expected index + 1 holds only because the "The
    // snow" paragraph comes before look in the book, so the new DIV lands ahead of it in
    // document.all.
    const int index = look.sourceIndex();
    EXPECT_EQ(doc.all().item(index), look);
    EXPECT_GT(doc.all().tags("DIV").length(), 20);
    ASSERT_TRUE(Element("<DIV align=justify>", "The snow").insertAdjacentHTML("beforeBegin", "<DIV>new</DIV>"));
    EXPECT_EQ(look.sourceIndex(), index + 1);
    // body scrolling and ranges
    HtmlElement body = doc.body();
    // A scroll height over 600 gives the body room to scroll, so setting scrollTop to 100 is not
    // clamped back.
    EXPECT_GT(body.scrollHeight(), 600);
    ASSERT_TRUE(body.setScrollTop(100));
    EXPECT_EQ(body.scrollTop(), 100);
    EXPECT_TRUE(body.setScrollLeft(0));
    EXPECT_EQ(body.scrollLeft(), 0);
    EXPECT_FALSE(TextRange::create(body).isNull());
    // lookups: by id, and by name that also finds ids
    EXPECT_EQ(doc.getElementById("LastPar").tagName(), "DIV");
    EXPECT_EQ(doc.getElementsByName("NoteBlock").length(), 1);
    EXPECT_EQ(doc.getElementsByName("uBmk_1").length(), 1);
    // elementFromPoint through the view's hit test
    Reveal(look);
    const QPoint p = PointOn("Look, the river");
    EXPECT_EQ(ElementFromPoint(Context(), p.x(), p.y()), look);
    // the selection: type, ranges, clear, empty
    Select(CaretIn("river", 1));
    EXPECT_EQ(Sel().type(), "None");
    Select(Over("river"));
    EXPECT_EQ(Sel().type(), "Text");
    EXPECT_EQ(Sel().createRange().text(), "river");
    // clear deletes the selected text from the document. empty, further down, only drops the
    // selection and leaves the text in place.
    ASSERT_TRUE(Sel().clear());
    EXPECT_FALSE(look.innerText().contains("river"));
    Select(Over("Look"));
    Sel().empty();
    EXPECT_EQ(Sel().type(), "None");
    // execCommand: Delete, RemoveFormat, Cut
    Select(Over("melted"));
    EXPECT_TRUE(EditCommands::execCommand(doc, "RemoveFormat"));
    // No <B> may remain in the paragraph afterwards, so the bold around "melted" must be its only
    // one.
    EXPECT_FALSE(Element("<DIV align=justify>", "The snow").innerHTML().contains("<B>"));
    Select(Over("Look"));
    EXPECT_TRUE(EditCommands::execCommand(doc, "Delete"));
    EXPECT_FALSE(look.innerText().contains("Look"));
    Select(Over("early"));
    // Only the removal of the text is checked here. What reaches the clipboard is checked through
    // ExecWB in BrowserControl.
    EXPECT_TRUE(EditCommands::execCommand(doc, "Cut"));
    EXPECT_FALSE(Element("<DIV align=justify>", "The snow").innerText().contains("early"));
}

TEST_F(BrowserContract, Element)
{
    HtmlElement cite = Element("<SPAN id=cite>");
    EXPECT_EQ(cite.tagName(), "SPAN");
    EXPECT_EQ(cite.id(), "cite");
    // cite must be a direct child of the body, not nested in a block.
    EXPECT_EQ(cite.parentElement(), Doc().body());
    EXPECT_EQ(cite.getAttribute("id", 2), "cite");
    HtmlElement paragraph = Element("<DIV align=justify>", "A quoted letter");
    // The paragraph's text begins with four no-break spaces (U+00A0), so an exact match has to
    // include them.
    EXPECT_EQ(paragraph.innerText(), QString(4, QChar(0xA0)) + "A quoted letter.");
    EXPECT_EQ(paragraph.outerText(), paragraph.innerText());
    ASSERT_TRUE(paragraph.setAttribute("title", "t"));
    EXPECT_EQ(paragraph.getAttribute("title"), "t");
    ASSERT_TRUE(paragraph.removeAttribute("title"));
    EXPECT_FALSE(paragraph.hasAttribute("title"));
    // All four insertions target the same paragraph. "beforeBegin" and "afterEnd" land outside it
    // as siblings within cite, while "afterBegin" and "beforeEnd" land inside it. That is why
    // cite's innerHTML is searched next.
    for (const char *where : {"beforeBegin", "afterBegin", "beforeEnd", "afterEnd"})
        ASSERT_TRUE(paragraph.insertAdjacentHTML(where, QString("<B>%1</B>").arg(where))) << where;
    // a block starts on a line of its own, as the serialisation writes it
    EXPECT_TRUE(cite.innerHTML().contains("<B>beforeBegin</B>\r\n<DIV align=justify><B>afterBegin</B>"));
    EXPECT_TRUE(cite.innerHTML().contains("<B>beforeEnd</B></DIV><B>afterEnd</B>"));
    // Setting innerHTML replaces the leading spaces, the text and both inner <B> elements, leaving
    // only the tag with its attribute around "plain".
    ASSERT_TRUE(paragraph.setInnerHTML("plain"));
    EXPECT_EQ(paragraph.outerHTML(), "<DIV align=justify>plain</DIV>");
    // offsets in document pixels, and scrolling an element into view
    HtmlElement last = Element("<DIV id=LastPar");
    // An offset below 600 pixels keeps LastPar out of the first screen, so scrollIntoView has to
    // move the body and leave a positive scrollTop.
    EXPECT_GT(last.offsetTop(), 600);
    EXPECT_GT(last.offsetHeight(), 0);
    EXPECT_GT(last.offsetWidth(), 0);
    EXPECT_GE(last.offsetLeft(), 0);
    ASSERT_TRUE(last.scrollIntoView());
    EXPECT_GT(Doc().body().scrollTop(), 0);
    // outerHTML set to the empty text removes the element
    const int count = Doc().all().length();
    ASSERT_TRUE(cite.setOuterHTML(""));
    EXPECT_FALSE(cite.isConnected());
    EXPECT_LT(Doc().all().length(), count);
}

TEST_F(BrowserContract, TextRange)
{
    Reveal(Element("<DIV align=justify>", "The snow"));
    TextRange range = Over("snow melted");
    TextRange copy = range.duplicate();
    copy.collapse(); // to the start by default
    EXPECT_EQ(copy.compareEndPoints("StartToStart", range), 0);
    EXPECT_EQ(copy.compareEndPoints("EndToEnd", range), -1);
    // Trace: the range covers "snow melted" and copy sits before "s". Moving 3 characters puts it
    // before "w", extending the end by 2 covers "w ", and pulling the start back 1 gives "ow ".
    EXPECT_EQ(copy.move("character", 3), 3);
    EXPECT_EQ(copy.moveEnd("character", 2), 2);
    EXPECT_EQ(copy.text(), "w ");
    EXPECT_EQ(copy.moveStart("character", -1), -1);
    EXPECT_EQ(copy.text(), "ow ");
    // Each call works on a fresh duplicate so copy itself is not changed by the loop.
    for (const char *how : {"EndToStart", "StartToStart", "EndToEnd", "StartToEnd"})
        EXPECT_TRUE(copy.duplicate().setEndPoint(how, range)) << how;
    EXPECT_EQ(range.htmlText(), "snow <B>melted</B>");
    // geometry: a caret has no width; a line has its rectangle in client pixels
    EXPECT_LE(CaretIn("snow").boundingWidth(), 0);
    EXPECT_GT(range.boundingWidth(), 0);
    EXPECT_GT(range.boundingHeight(), 0);
    const std::vector<QRect> rects = range.getClientRects();
    // "snow melted" fits on one line, so exactly one rectangle is expected.
    ASSERT_EQ(rects.size(), 1u);
    TextRange atPoint = TextRange::create(Doc());
    // One pixel inside the left edge, at mid height, should put the point range at the start of
    // "snow". This checks that getClientRects and moveToPoint use the same client coordinates.
    ASSERT_TRUE(atPoint.moveToPoint(rects[0].left() + 1, rects[0].center().y()));
    EXPECT_EQ(atPoint.compareEndPoints("StartToStart", range), 0);
    // moveToElementText, select, pasteHTML, execCommand
    TextRange onParagraph = TextRange::create(Doc());
    ASSERT_TRUE(onParagraph.moveToElementText(Element("<DIV align=justify>", "Look")));
    ASSERT_TRUE(onParagraph.select());
    EXPECT_TRUE(Sel().createRange().isEqual(onParagraph));
    TextRange river = Over("river");
    // "river" sits in the paragraph found by "Look", so that is the paragraph checked for the
    // pasted <I>.
    ASSERT_TRUE(river.pasteHTML("<I>sea</I>"));
    EXPECT_TRUE(Element("<DIV align=justify>", "Look").innerHTML().contains("<I>sea</I>"));
    TextRange bold = Over("Look");
    EXPECT_TRUE(bold.execCommand("Bold"));
    // Bold may write either STRONG or B, so both forms are accepted.
    EXPECT_TRUE(Element("<DIV align=justify>", "Look").innerHTML().contains("<STRONG>Look</STRONG>")
                || Element("<DIV align=justify>", "Look").innerHTML().contains("<B>Look</B>"));
}

TEST_F(BrowserContract, Window)
{
    DomWindow &window = DomWindow::of(Doc());
    // the current event: client point, keys, and returnValue false cancels the default action
    DomEvent seen;
    window.setDocumentHandler("onmousedown", [&](DomEvent &e) {
        // The event is copied inside the handler so that seen still holds its values after
        // sendEvent returns.
        seen = *window.event();
        // Cancelling the default action is what keeps the caret where it was, as checked after the
        // press.
        e.returnValue = false;
        return true;
    });
    Reveal(Element("<DIV align=justify>", "The snow"));
    const QPoint p = PointOn("snow");
    const TextRange before = Sel().createRange();
    // The press is given in viewport coordinates, so the handler's clientX and clientY must equal
    // p exactly.
    QMouseEvent press(QEvent::MouseButtonPress, p, view.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view.viewport(), &press);
    EXPECT_EQ(QPoint(seen.clientX, seen.clientY), p);
    EXPECT_TRUE(seen.ctrlKey);
    EXPECT_TRUE(Sel().createRange().isEqual(before)); // the caret did not move
    // An empty handler removes the cancelling one so it cannot affect any later mouse input.
    window.setDocumentHandler("onmousedown", {});
    // clipboard data as text
    ASSERT_TRUE(window.setClipboardData("Text", "clip"));
    EXPECT_EQ(window.getClipboardData("Text"), "clip");
    // scrolling
    window.scrollTo(0, 300);
    EXPECT_EQ(Doc().body().scrollTop(), 300);
    // scrollBy is relative: 300 - 100 leaves scrollTop at 200.
    window.scrollBy(0, -100);
    EXPECT_EQ(Doc().body().scrollTop(), 200);
    bool focused = false;
    // focus() is observed through the focusRequested signal rather than through actual widget
    // focus.
    QObject::connect(&window, &DomWindow::focusRequested, [&] { focused = true; });
    window.focus();
    EXPECT_TRUE(focused);
}

TEST_F(BrowserContract, BrowserControl)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("page.htm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<HTML><BODY><DIV>navigated</DIV></BODY></HTML>");
    file.close();
    QStringList log;
    // cancel starts true, so the handler refuses the first navigation through its out-parameter.
    bool cancel = true;
    QObject::connect(&view, &HtmlView::BeforeNavigate2, [&](const QString &url, bool *c) {
        log << "before " + url;
        *c = cancel;
    });
    QObject::connect(&view, &HtmlView::DocumentComplete, [&](const QString &) { log << "complete"; });
    view.Navigate(path);
    Settle();
    EXPECT_TRUE(Doc().body().innerHTML() == bodyBefore); // cancelled: the book stays
    cancel = false;
    view.Navigate(path);
    Settle();
    EXPECT_EQ(Doc().body().innerText(), "navigated");
    // Both navigations raise BeforeNavigate2, the refused one included, so exactly two "before"
    // entries are expected.
    EXPECT_EQ(log.filter("before").size(), 2);
    EXPECT_TRUE(log.contains("complete"));
    // ExecWB copy, cut and paste, and the text size
    Doc().setDesignMode("On");
    Settle();
    Select(Over("navigated"));
    EXPECT_TRUE(view.ExecWB(HtmlView::CopyCommand));
    EXPECT_EQ(QApplication::clipboard()->text(), "navigated");
    EXPECT_TRUE(view.ExecWB(HtmlView::CutCommand));
    EXPECT_EQ(Doc().body().innerText(), "");
    // The paste restores the text from the clipboard that the cut just filled.
    EXPECT_TRUE(view.ExecWB(HtmlView::PasteCommand));
    EXPECT_EQ(Doc().body().innerText(), "navigated");
    QVariant zoom;
    // A zoom given as the input argument sets the text size. With no input and an output variant,
    // the same command reads it back.
    EXPECT_TRUE(view.ExecWB(HtmlView::ZoomCommand, 0, 3));
    EXPECT_TRUE(view.ExecWB(HtmlView::ZoomCommand, 0, QVariant(), &zoom));
    EXPECT_EQ(zoom.toInt(), 3);
}

TEST_F(BrowserContract, SerialisedForm)
{
    const HtmlElement epigraph = Element("<SPAN id=epigraph>", "First line");
    // The serialised form uses upper-case tags, unquoted simple attribute values and a CRLF line
    // break before a block inside inline elements.
    EXPECT_TRUE(epigraph.outerHTML().startsWith("<SPAN id=epigraph><I><FONT color=#0000CD>\r\n<DIV align=justify>"));
    TextRange range = TextRange::create(Doc());
    range.moveToElementText(Element("<DIV align=justify>", "See "));
    // The style and href values keep their quotes, and "<" in text comes out as &lt;. The whole
    // htmlText is printed if the check fails.
    EXPECT_TRUE(range.htmlText().contains("<A style=\"COLOR: blue\" href=\"#uBmk_1\">note 1</A> and 2 &lt; 3."))
        << range.htmlText().toStdString();
    EXPECT_TRUE(Doc().body().innerHTML().contains("<H2 id=BookAuthor align=center>"));
}
