// The entries whose owners are built reach them: a click in the book shows the
// code of the character after the caret, the menu opens the encoding chooser,
// and with "keep book format" the editing keys keep the book's structure.
#include "BookViewFixture.h"
#include "platform/clipboard/LwClipboard.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/EncodingF.h"
#include "quillery/mainwin/PopupMenuWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QString>

namespace {

using BuiltEntriesTest = BookViewTest;

TEST_F(BuiltEntriesTest, AClickShowsTheCodeOfTheCharacterAfterTheCaret)
{
    // The click aims at the paragraph's box, so the test needs the element's place on screen, not
    // just its text.
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV></BODY></HTML>");
    TextRange word = selectionOf(*form->FileDoc).createRange();
    word.moveToElementText(form->FileDoc->getElementById("FirstPar"));
    // This rectangle covers the text of "FirstPar"; its left edge plus 2 pixels lands inside the
    // first glyph, left of its middle.
    const QRect box = word.getBoundingClientRect();
    // Just left of the first letter's middle puts the caret before "O".
    Click(QPoint(box.left() + 2, box.center().y()));
    // "O" has code 79, so after the click the panel shows "uni: 79".
    EXPECT_EQ(form->StatusPanel("SymNum")->text(), QStringLiteral("uni: 79"));
    // A status message starting with "not available yet" would mean the click reached no built
    // owner.
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
}

// The code menu of the "SymNum" panel after a copy in the book: what the menu puts on the clipboard is all
// another program finds there, not the HTML of the paragraph copied before.
TEST_F(BuiltEntriesTest, TheCodeMenuReplacesAnEarlierCopyOnTheClipboard)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV></BODY></HTML>");
    HtmlElement paragraph = form->FileDoc->getElementById("FirstPar");
    QClipboard *clipboard = QApplication::clipboard();
    // Each menu item is paired with the exact text it must leave on the clipboard for the "O"
    // after the caret. For this letter, the three one-byte code pages all give the same "79".
    const struct
    {
        const char *item;
        const char *copied;
    } items[] = {
        {"xCopyUtf16Numbers", "79 (79 0)"},
        {"xCopyUtf8Numbers", "79"},
        {"xCopyAnsi1251", "79"},
        {"xCopyAnsi1252", "79"},
        {"xCopyAnsi1250", "79"},
        {"xCopyUniFunction", "uni(79)"},
    };
    // Each item runs the whole sequence: copy the paragraph, place the caret, open the menu, then
    // pick the item. This way every item has to replace an HTML copy.
    for (const auto &c : items) {
        SCOPED_TRACE(c.item);
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(paragraph);
        range.select();
        Press(Qt::Key_C, Qt::ControlModifier);
        // Without HTML from Ctrl+C already on the clipboard, the later format check would prove
        // nothing about replacing it.
        ASSERT_TRUE(clipboard->mimeData()->hasHtml()) << "the copy left no HTML";
        const QRect box = range.getBoundingClientRect();
        Click(QPoint(box.left() + 2, box.center().y())); // the caret before "O"
        // Only a release is sent to the "SymNum" panel, at its local point (2,2), and the next
        // assertion shows that this alone opens the code menu.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(form->StatusPanel("SymNum"), &release);
        QMenu *codes = form->MenuReaderF()->Menu("MnuSymbolCode");
        ASSERT_TRUE(codes && codes->isVisible());
        form->MenuReaderF()->Item(c.item)->trigger();
        // The menu is closed so the next round opens it afresh.
        codes->close();
        EXPECT_EQ(clipboard->text(), QString::fromLatin1(c.copied));
        // Exactly these two formats must be present, so no "text/html" from the earlier copy may
        // remain.
        EXPECT_EQ(clipboard->mimeData()->formats(), QStringList({"text/plain", LwClipboardMimeType("LW")}));
    }
}

TEST_F(BuiltEntriesTest, TheMenuOpensTheEncodingChooser)
{
    StartOn("Story.html0", "<HTML><BODY><DIV>Once upon a time.</DIV></BODY></HTML>");
    form->MenuItem("MnEncoding")->trigger();
    // The chooser is looked up among the form's children, which shows the menu entry built it with
    // the form as owner.
    EncodingFWindow *chooser = form->findChild<EncodingFWindow *>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    chooser->close();
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
}

TEST_F(BuiltEntriesTest, StructureKeepingKeysAndOneUndoForEach)
{
    const qint16 savedKeep = KeepBookFormat;
    // -1 turns "keep book format" on for this test; the saved value is put back at the end.
    KeepBookFormat = -1;
    // Every paragraph opens with these four spaces, and every expected result must still carry
    // them.
    const QString indent = "&nbsp;&nbsp;&nbsp;&nbsp;";
    StartOn("Story.html0", "<HTML><BODY><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Once upon a time.</DIV>"
                         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;My name is Ann.</DIV></BODY></HTML>");
    const QString original = BodyHtml();
    // Selects `length` characters from the end of the first `text`.
    const auto selectAfter = [&](const QString &text, int length) {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        ASSERT_TRUE(range.findText(text));
        range.collapse(false);
        range.moveEnd("character", length);
        range.select();
    };
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        // After "upon", 2 selects " a", which Tab replaces with the indent. 7 selects " a time",
        // which Ctrl+T takes without changing the body.
        int selected; // characters selected after "upon"
        QString changedTo; // the first paragraph afterwards; empty: no change
    } cases[] = {
        {"Enter", Qt::Key_Return, {}, 0,
         "<DIV align=justify>" + indent + "Once upon</DIV>\r\n<DIV align=justify>" + indent + " a time.</DIV>"},
        {"Delete", Qt::Key_Delete, {}, 0, "<DIV align=justify>" + indent + "Once upona time.</DIV>"},
        {"Backspace", Qt::Key_Backspace, {}, 0, "<DIV align=justify>" + indent + "Once upo a time.</DIV>"},
        {"Tab", Qt::Key_Tab, {}, 2, "<DIV align=justify>" + indent + "Once upon" + indent + " time.</DIV>"},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, 7, ""},
    };
    for (const auto &c : cases) {
        selectAfter("upon", c.selected);
        // The flag is set before each key, so the check below proves the key itself marked the
        // book unsaved.
        BookSaved = true;
        Press(c.key, c.mods);
        // An empty `changedTo` means the key must leave the body exactly as loaded.
        if (c.changedTo.isEmpty()) {
            EXPECT_EQ(BodyHtml(), original) << c.what;
            continue;
        }
        EXPECT_TRUE(BodyHtml().startsWith(c.changedTo)) << c.what << ": " << BodyHtml().toStdString();
        EXPECT_FALSE(BookSaved) << c.what;
        // A single Ctrl+Z must undo each change entirely, including the two-paragraph split from
        // Enter.
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BodyHtml(), original) << c.what;
    }
    // The clipboard still holds what Ctrl+T took from the last case: " a time" without its leading
    // space.
    EXPECT_EQ(QApplication::clipboard()->text(), "a time"); // " a time" trimmed
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
    KeepBookFormat = savedKeep;
}

TEST_F(BuiltEntriesTest, HomeAndEndLeaveTheCaretWhereTheNextKeyShouldType)
{
    const QString savedMode = ScrollMode;
    // The 150 filler paragraphs put the first and last lines far apart, so in "PM" Home and End
    // have pages to cross.
    QByteArray page = "<HTML><BODY><DIV>Once upon a time.</DIV>";
    for (int i = 0; i < 150; ++i)
        page += "<DIV>a line between</DIV>";
    page += "<DIV>My name is Ann.</DIV></BODY></HTML>";
    StartOn("Story.html0", page);
    const QString original = BodyText();
    const QString start = "Once upon a time.", last = "My name is Ann.";
    const struct
    {
        const char *what;
        const char *mode;
        // The caret is placed just after this text, as in `CaretAfter`.
        const char *caretAfter; // where the caret stands before the key
        int key;
        QString typedAt; // the text with "Z" where it should land
    } cases[] = {
        // The browser's own scrolling: the keys keep to the caret's line.
        {"Home in MS", "MS", "My name", Qt::Key_Home, QString(original).replace(last, "Z" + last)},
        {"End in MS", "MS", "My", Qt::Key_End, QString(original).replace(last, last + "Z")},
        // Own page scrolling: the view goes to the first or last page and the caret with it.
        {"Home in PM", "PM", "My name", Qt::Key_Home, "Z" + original},
        {"End in PM", "PM", "Once", Qt::Key_End, QString(original).replace(last, last + "Z")},
    };
    for (const auto &c : cases) {
        ScrollMode = c.mode;
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        ASSERT_TRUE(range.findText(c.caretAfter));
        range.collapse(false);
        range.select();
        Press(c.key);
        Type("Z");
        EXPECT_EQ(BodyText(), c.typedAt) << c.what;
        Press(Qt::Key_Z, Qt::ControlModifier);
        // ASSERT stops the loop if undo fails, since later cases depend on the original text.
        ASSERT_EQ(BodyText(), original) << c.what;
    }
    ScrollMode = savedMode;
}

TEST_F(BuiltEntriesTest, CutAndPasteMoveAWholeParagraphAndUndoStepsBack)
{
    const qint16 savedKeep = KeepBookFormat;
    KeepBookFormat = -1;
    const QString first = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Once upon a time.</DIV>";
    const QString second = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;My name is Ann.</DIV>";
    StartOn("Story.html0", ("<HTML><BODY>" + first + second + "</BODY></HTML>").toUtf8());
    const QString original = BodyHtml();
    TextRange range = selectionOf(*form->FileDoc).createRange();
    // The range covers the whole first DIV, so Ctrl+X removes the paragraph element, not only its
    // text.
    range.moveToElementText(form->FileDoc->all().tags("DIV").item(0));
    range.select();
    Press(Qt::Key_X, Qt::ControlModifier);
    // Line breaks are removed because the body's HTML puts "\r\n" between DIVs.
    EXPECT_EQ(BodyHtml().remove("\r\n"), second);
    TextRange end = selectionOf(*form->FileDoc).createRange();
    end.moveToElementText(form->FileDoc->body());
    // Collapsing to the end puts the caret after the second paragraph, so the paste lands last.
    end.collapse(false);
    end.select();
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml().remove("\r\n"), second + first);
    EXPECT_FALSE(BookSaved);
    // The cut and the paste are separate undo steps, so two Ctrl+Z restore the original, line
    // breaks included.
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyHtml(), original);
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
    KeepBookFormat = savedKeep;
}

} // namespace
