// Editing a design-mode view as a user does, with keys and clicks sent to the
// widget: the text, the caret's place and where the caret is drawn after
// typing at the end of a line, End and clicks past the end, a cut, undo and
// redo.

#include "platform/web/view/HtmlView.h"
#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A narrow view on a picture with its caption and a paragraph of several lines.
struct User
{
    User()
    {
        view.resize(420, 400);
        view.show();
        view.setDocumentHTML(
            "<HTML><BODY><DIV align=center><IMG src=none.png width=40 height=30></DIV>"
            "<DIV id=cap align=center><I id=capText>The quill: the sign of this book.</I></DIV>"
            "<DIV id=par align=justify>&nbsp;&nbsp;&nbsp;&nbsp;A paragraph long enough to fill a few lines of this "
            "narrow view, so that its first line ends inside the text.</DIV></BODY></HTML>");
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

struct UndoCase
{
    const char *label;
    std::function<void(User &)> act; // from a caret before "paragraph"
    int undoneCaret; // the caret's index in the paragraph after undo
    int redoneCaret; // and after redo
};

TEST(KeyEditing, UndoAndRedoPutTheCaretAtTheChange)
{
    const int word = 6; // "paragraph" after four no-break spaces and "A "
    const UndoCase cases[] = {
        {"typing", [](User &u) { u.type("new "); }, word, word + 4},
        {"Backspace", [](User &u) { u.key(Qt::Key_Backspace); }, word - 1, word - 1},
        {"Delete", [](User &u) { u.key(Qt::Key_Delete); }, word, word},
        {"Enter", [](User &u) { u.key(Qt::Key_Return); }, word, -1},
    };
    const struct
    {
        const char *label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } redoKeys[] = {{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier}};
    for (const UndoCase &c : cases) {
        for (const auto &redo : redoKeys) {
            SCOPED_TRACE(std::string(c.label) + " / " + redo.label);
            User user;
            QString original = user.view.document().body().innerHTML();
            user.clickInto("par");
            user.key(Qt::Key_Home);
            for (int i = 0; i < word; ++i)
                user.key(Qt::Key_Right);
            c.act(user);
            QString edited = user.view.document().body().innerHTML();
            ASSERT_NE(edited, original);
            user.key(Qt::Key_End); // the caret leaves the place first
            user.key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(user.view.document().body().innerHTML(), original);
            EXPECT_EQ(user.selection().focusPosition(), user.startOf("par") + c.undoneCaret);
            user.key(redo.key, redo.modifiers);
            EXPECT_EQ(user.view.document().body().innerHTML(), edited);
            if (c.redoneCaret >= 0)
                EXPECT_EQ(user.selection().focusPosition(), user.startOf("par") + c.redoneCaret);
        }
    }
}

} // namespace
