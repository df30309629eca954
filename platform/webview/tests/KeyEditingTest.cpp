// Editing a design-mode view as a user does, with keys and clicks sent to the
// widget: the text, the caret's place and where the caret is drawn after
// typing at the end of a line, End and clicks past the end, a cut, undo and
// redo.

#include "platform/webview/HtmlView.h"
#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "ViewEvents.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace {

// A picture with its caption and a paragraph of several lines.
const char *const CaptionPage
    = "<DIV align=center><IMG src=none.png width=40 height=30></DIV>"
      "<DIV id=cap align=center><I id=capText>The quill: the sign of this book.</I></DIV>"
      "<DIV id=par align=justify>&nbsp;&nbsp;&nbsp;&nbsp;A paragraph long enough to fill a few lines of this "
      "narrow view, so that its first line ends inside the text.</DIV>";

// A narrow design-mode view on a body, driven by keys and clicks.
struct User
{
    explicit User(const QString &body = CaptionPage)
    {
        view.resize(420, 400);
        view.show();
        view.setDocumentHTML("<HTML><BODY>" + body + "</BODY></HTML>");
        settle();
        view.document().setDesignMode("On");
        settle();
    }

    HtmlElement el(const char *id) { return view.document().getElementById(id); }
    Selection &selection() { return selectionOf(view.document()); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&view, k, modifiers); }
    void type(const QString &text) { QTest::keyClicks(&view, text); }
    void click(QPoint client) { QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, client); }
    // A click on the first letter of an element's first line.
    void clickInto(const char *id)
    {
        HtmlElement e = el(id);
        click(QPoint(e.offsetLeft() + 3, e.offsetTop() + 5));
    }
    // A click right of the first line of an element, beyond its last character.
    void clickPastEnd(const char *id)
    {
        HtmlElement e = el(id);
        click(QPoint(view.viewport()->width() - 3, e.offsetTop() + 5));
    }

    // The caret as the view draws it (the focus of the selection).
    QRect caretRect()
    {
        int at = selection().focusPosition();
        std::vector<QRect> rects = DocumentEditing::of(view.document()).rangeGeometry()->clientRects(at, at);
        return rects.empty() ? QRect() : rects.front();
    }
    // The client rectangle of the character at a caret position.
    QRect cellAt(int position)
    {
        std::vector<QRect> rects
            = DocumentEditing::of(view.document()).rangeGeometry()->clientRects(position, position + 1);
        return rects.empty() ? QRect() : rects.front();
    }
    // The caret position of the caret's DOM point in a map built afresh from the tree.
    int rebuiltCaretPosition()
    {
        CaretUnits fresh(view.document());
        return fresh.positionOf(selection().liveRange().endPoint());
    }
    int startOf(const char *id)
    {
        CaretUnits fresh(view.document());
        return fresh.positionOf({el(id).nodePtr(), 0});
    }

    HtmlView view;
};

// The text and the caret must agree with a map built from the tree, the range
// text with innerText, and the next character must go where the caret is drawn.
void expectCaretAt(User &user, const char *id, const QString &text, int index)
{
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(user.el(id).innerText().toStdString(), text.toStdString());
    HtmlElement body = user.view.document().body();
    EXPECT_EQ(TextRange::create(body).text(), body.innerText());
    int position = user.selection().focusPosition();
    EXPECT_EQ(position, user.rebuiltCaretPosition());
    EXPECT_EQ(position, user.startOf(id) + index);
    QRect caret = user.caretRect();
    ASSERT_GT(caret.height(), 0);
    QRect last = user.cellAt(position - 1);
    EXPECT_NEAR(caret.left(), last.left() + last.width(), 1) << "the caret is drawn away from where the text goes";
    user.type("#");
    QString typed = text;
    typed.insert(index, u'#');
    EXPECT_EQ(user.el(id).innerText().toStdString(), typed.toStdString());
    // A centred line moves as it grows: the typed character must follow the one before it.
    QRect cell = user.cellAt(position);
    QRect before = user.cellAt(position - 1);
    EXPECT_NEAR(cell.left(), before.left() + before.width(), 1);
    EXPECT_EQ(cell.top(), caret.top());
}

struct LineEndCase
{
    const char *label;
    std::function<void(User &)> act;
    const char *element;
    const char16_t *text; // the element's text afterwards
    int caret; // the caret's index in that text (-1: its end)
};

TEST(KeyEditing, TypingAtTheEndOfALine)
{
    const LineEndCase cases[] = {
        {"Backspace after typing at the end deletes one character",
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type("k and more");
             u.key(Qt::Key_Backspace);
         },
         "cap", u"The quill: the sign of this book.k and mor", -1},
        {"End after typing goes behind the typed text",
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type(" abc def ghi.");
             u.key(Qt::Key_Home);
             u.key(Qt::Key_End);
         },
         "cap", u"The quill: the sign of this book. abc def ghi.", -1},
        {"a click past the end after typing goes behind the typed text",
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type(" abc def ghi.");
             u.key(Qt::Key_Home);
             u.clickPastEnd("cap");
         },
         "cap", u"The quill: the sign of this book. abc def ghi.", -1},
        {"Backspace after cutting the last word deletes before the cut",
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type(" and more.");
             u.key(Qt::Key_Left);
             u.key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
             u.key(Qt::Key_X, Qt::ControlModifier);
             u.key(Qt::Key_Backspace);
         },
         "cap", u"The quill: the sign of this book. and.", 37},
    };
    for (const LineEndCase &c : cases) {
        SCOPED_TRACE(c.label);
        User user;
        c.act(user);
        QString text = QString::fromUtf16(c.text);
        expectCaretAt(user, c.element, text, c.caret < 0 ? int(text.size()) : c.caret);
    }
}

// A blank typed at the end of a paragraph or before a line break shows no
// character of innerText, yet it takes its room: the caret is drawn after it,
// the next character goes there, and Backspace takes the blank alone.
TEST(KeyEditing, ABlankAtTheEndOfALineIsACaretStop)
{
    const struct
    {
        const char *label;
        const char *body;
        std::function<void(User &)> act; // leaves the caret after a blank that ends a line
        const char *element;
        const char16_t *typed; // the element's text after typing "#"
        const char16_t *deleted; // after Backspace and "#"
    } cases[] = {
        {"a blank typed at a paragraph's end", CaptionPage,
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type("k ");
         },
         "cap", u"The quill: the sign of this book.k #", u"The quill: the sign of this book.k#"},
        {"the blank left by cutting a paragraph's last word", CaptionPage,
         [](User &u) {
             u.clickInto("capText");
             u.key(Qt::Key_End);
             u.type(" more");
             u.key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
             u.key(Qt::Key_X, Qt::ControlModifier);
         },
         "cap", u"The quill: the sign of this book. #", u"The quill: the sign of this book.#"},
        {"a blank typed before a line break", "<DIV id=br>Line one<BR>line two</DIV>",
         [](User &u) {
             u.clickInto("br");
             u.key(Qt::Key_End);
             u.type(" ");
         },
         "br", u"Line one #\r\nline two", u"Line one#\r\nline two"},
    };
    for (const auto &c : cases) {
        for (bool backspace : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (backspace ? " / Backspace" : " / typing"));
            User user(c.body);
            c.act(user);
            HtmlElement body = user.view.document().body();
            EXPECT_EQ(TextRange::create(body).text(), body.innerText());
            int position = user.selection().focusPosition();
            EXPECT_EQ(position, user.rebuiltCaretPosition());
            QRect blank = user.cellAt(position - 1);
            QRect caret = user.caretRect();
            EXPECT_GT(blank.width(), 0) << "the blank takes no room";
            EXPECT_NEAR(caret.left(), blank.left() + blank.width(), 1) << "the caret is drawn before the blank";
            const int lineStart = user.startOf(c.element);
            const int lineLeft = user.cellAt(lineStart).left();
            if (backspace)
                user.key(Qt::Key_Backspace);
            user.type("#");
            QString expected = QString::fromUtf16(backspace ? c.deleted : c.typed);
            EXPECT_EQ(user.el(c.element).innerText().toStdString(), expected.toStdString());
            if (!backspace) {
                // The typed character stands where the caret was drawn (a centred line moves as it grows).
                const int moved = user.cellAt(lineStart).left() - lineLeft;
                EXPECT_NEAR(user.cellAt(user.selection().focusPosition() - 1).left(), caret.left() + moved, 1);
            }
        }
    }
}

// Undo puts the caret back where it stood before the change, redo where the
// change left it, whatever the change was and wherever the caret went since.
TEST(KeyEditing, UndoAndRedoPutTheCaretWhereTheChangeHadIt)
{
    const int word = 6; // "paragraph" after four no-break spaces and "A "
    const struct
    {
        const char *label;
        int selected; // characters of "paragraph" selected first
        std::function<void(User &)> act;
    } cases[] = {
        {"typing", 0, [](User &u) { u.type("new "); }},
        {"Backspace", 0, [](User &u) { u.key(Qt::Key_Backspace); }},
        {"Delete", 0, [](User &u) { u.key(Qt::Key_Delete); }},
        {"Enter", 0, [](User &u) { u.key(Qt::Key_Return); }},
        {"a selection typed over", 2, [](User &u) { u.type("Z"); }},
    };
    const struct
    {
        const char *label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } redoKeys[] = {{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier}};
    for (const auto &c : cases) {
        for (const auto &redo : redoKeys) {
            SCOPED_TRACE(std::string(c.label) + " / " + redo.label);
            User user;
            QString original = user.view.document().body().innerHTML();
            user.clickInto("par");
            user.key(Qt::Key_Home);
            for (int i = 0; i < word; ++i)
                user.key(Qt::Key_Right);
            for (int i = 0; i < c.selected; ++i)
                user.key(Qt::Key_Right, Qt::ShiftModifier);
            const int before = user.selection().focusPosition();
            c.act(user);
            const int after = user.selection().focusPosition();
            QString edited = user.view.document().body().innerHTML();
            ASSERT_NE(edited, original);
            user.key(Qt::Key_End); // the caret leaves the place first
            user.key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(user.view.document().body().innerHTML(), original);
            EXPECT_EQ(user.selection().focusPosition(), before);
            user.key(Qt::Key_Home, Qt::ControlModifier);
            user.key(redo.key, redo.modifiers);
            EXPECT_EQ(user.view.document().body().innerHTML(), edited);
            EXPECT_EQ(user.selection().focusPosition(), after);
        }
    }
}

// A host that pages the view itself (PageDown moves the view by a page and leaves the caret, as the
// page scrolling of the editor does) and types some keys itself: whatever edits the book, the
// caret is in view after the key, and a key that edits nothing leaves the view where the host put it.
TEST(KeyEditing, AKeyThatChangesTheBookShowsTheCaret)
{
    QString body;
    for (int i = 0; i < 60; ++i)
        body += QStringLiteral("<P id=p%1>Paragraph %1 of a book taller than its view.</P>").arg(i);
    const struct
    {
        const char *label;
        std::function<void(User &)> act;
        bool edits;
    } cases[] = {
        {"a letter", [](User &u) { u.type("x"); }, true},
        {"Enter", [](User &u) { u.key(Qt::Key_Return); }, true},
        {"Delete", [](User &u) { u.key(Qt::Key_Delete); }, true},
        {"Backspace", [](User &u) { u.key(Qt::Key_Backspace); }, true},
        {"undo", [](User &u) { u.key(Qt::Key_Z, Qt::ControlModifier); }, true},
        {"a letter the host types", [](User &u) { u.key(Qt::Key_F2); }, true},
        {"Shift alone", [](User &u) { u.key(Qt::Key_Shift); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        User user(body);
        HtmlDocument &doc = user.view.document();
        DomWindow::of(doc).setDocumentHandler(QStringLiteral("onkeydown"), [&](DomEvent &e) {
            if (e.keyCode == 34) { // PageDown: the view moves a page, the caret stays
                user.view.layout().scrollTo(user.view.layout().scrollPos() + QPoint(0, 300));
                return false;
            }
            if (e.keyCode == 113) { // F2: the host types for the user
                TextRange here = selectionOf(doc).createRange();
                here.pasteHTML(QStringLiteral("*"));
                return false;
            }
            return true;
        });
        user.clickInto("p5");
        user.type("a"); // something to undo
        const int caret = user.selection().focusPosition();
        user.key(Qt::Key_PageDown);
        user.key(Qt::Key_PageDown);
        const int paged = user.view.layout().scrollPos().y();
        ASSERT_GT(paged, 0);
        ASSERT_FALSE(user.view.viewport()->rect().contains(user.caretRect())) << "the host's paging moved the caret";
        ASSERT_EQ(user.selection().focusPosition(), caret);
        c.act(user);
        if (c.edits) {
            EXPECT_TRUE(user.view.viewport()->rect().contains(user.caretRect()));
        } else {
            EXPECT_EQ(user.view.layout().scrollPos().y(), paged);
        }
    }
}

// A small book with the shapes that edits meet: formatting around words,
// no-break spaces, a line break, a centred caption and blocks inside an
// inline element.
const char *const SmallBook
    = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;First paragraph with <I>italic words</I> and <B>bold</B> "
      "text.</DIV>\r\n<DIV align=center><I>A caption line.</I></DIV>\r\n"
      "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Second one,<BR>with a line break and a longer tail of words that "
      "wraps in the view.</DIV>\r\n<SPAN id=verse><I><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;A verse "
      "line,</DIV><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;and another.</DIV></I></SPAN>";

// What a random step does; `log` collects the steps for a failure message.
void randomStep(User &user, std::mt19937 &random, QString &log)
{
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
    const QString letters = QStringLiteral("ab y.,  ");
    switch (pick(10)) {
    case 0:
    case 1:
    case 2: {
        QString text;
        for (int i = 1 + pick(4); i > 0; --i)
            text += letters[pick(int(letters.size()))];
        user.type(text);
        log += " type'" + text + "'";
        break;
    }
    case 3:
        user.key(Qt::Key_Return);
        log += " Enter";
        break;
    case 4:
        user.key(Qt::Key_Backspace);
        log += " Backspace";
        break;
    case 5:
        user.key(Qt::Key_Delete);
        log += " Delete";
        break;
    case 6: {
        Qt::KeyboardModifiers modifiers;
        if (pick(3) == 0)
            modifiers |= Qt::ShiftModifier;
        if (pick(4) == 0)
            modifiers |= Qt::ControlModifier;
        Qt::Key k = moves[pick(6)];
        user.key(k, modifiers);
        log += QStringLiteral(" key%1/%2").arg(int(k), 0, 16).arg(int(modifiers) >> 25);
        break;
    }
    case 7: {
        QPoint p(pick(user.view.viewport()->width()), pick(user.view.viewport()->height()));
        user.click(p);
        log += QStringLiteral(" click(%1,%2)").arg(p.x()).arg(p.y());
        break;
    }
    case 8:
        user.key(Qt::Key_Z, Qt::ControlModifier);
        log += " undo";
        break;
    default:
        if (pick(2) == 0)
            user.key(Qt::Key_Y, Qt::ControlModifier);
        else
            user.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        log += " redo";
        break;
    }
}

// After any edit the range text is innerText and the caret map patched while
// editing places the selection as a map built afresh does.
bool consistent(User &user, QString &why)
{
    HtmlElement body = user.view.document().body();
    if (TextRange::create(body).text() != body.innerText()) {
        why = "range text differs from innerText:\n" + TextRange::create(body).text() + "\n" + body.innerText();
        return false;
    }
    TextRange &range = user.selection().liveRange();
    CaretUnits fresh(user.view.document());
    if (range.startPosition() != fresh.positionOf(range.startPoint())
        || range.endPosition() != fresh.positionOf(range.endPoint())) {
        why = QStringLiteral("selection at %1-%2, rebuilt map says %3-%4")
                  .arg(range.startPosition())
                  .arg(range.endPosition())
                  .arg(fresh.positionOf(range.startPoint()))
                  .arg(fresh.positionOf(range.endPoint()));
        return false;
    }
    return true;
}

TEST(KeyEditing, RandomEditsKeepTheTextAndUndoRestoresTheBook)
{
    User user(SmallBook);
    HtmlDocument &doc = user.view.document();
    UndoStack &undo = DocumentEditing::of(doc).undoStack();
    const QString loaded = doc.body().innerHTML();
    const int rounds = 5;
    const int steps = 80; // a round stays below the undo stack's depth
    for (int round = 0; round < rounds; ++round) {
        std::mt19937 random(1000u + unsigned(round));
        QString log;
        user.clickInto("verse");
        for (int step = 0; step < steps; ++step) {
            randomStep(user, random, log);
            QString why;
            ASSERT_TRUE(consistent(user, why)) << "round " << round << ":" << log.toStdString() << "\n"
                                               << why.toStdString();
        }
        QString edited = doc.body().innerHTML();
        int units = 0;
        for (; undo.canUndo() && units < 2 * steps; ++units)
            user.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(doc.body().innerHTML().toStdString(), loaded.toStdString()) << "round " << round << ":"
                                                                             << log.toStdString();
        for (int i = 0; i < units; ++i)
            user.key(Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(doc.body().innerHTML().toStdString(), edited.toStdString()) << "round " << round;
        while (undo.canUndo())
            user.key(Qt::Key_Z, Qt::ControlModifier);
        QString why;
        ASSERT_TRUE(consistent(user, why)) << why.toStdString();
    }
}

} // namespace
