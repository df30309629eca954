/*
 * Tests the find and replace window for an HtmlView document in design mode, reached through a
 * TextRangeFindBook whose callbacks return the view and count book changes. Each test loads
 * paragraphs, places the caret or a selection, then opens the window so that it takes that
 * selection as its search area. It drives the buttons and checks the report label, the selection
 * and the body markup. Tear-down closes the window and runs pending deletions, and modal answers
 * are cleared on both sides, so no window or queued dialog answer carries into the next test.
 */
#include "quillery/findwin/FindReplaceF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

namespace {

class TextRangeFindTest : public ::testing::Test
{
protected:
    // The book's view callback hands out the fixture's view, and each bookChanged call bumps
    // `changes`, which the replace tests read as the number of reported edits.
    void SetUp() override
    {
        view.resize(800, 560);
        load("<P>a cat and a cat</P><P>one more cat</P>");
        view.show();
        book.view = [this] { return &view; };
        book.bookChanged = [this] { ++changes; };
        ClearModalAnswers();
    }
    void TearDown() override
    {
        CloseFindReplaceF();
        // Runs the deletions posted for the closed window now, since nothing else processes events
        // before the next test opens a window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearModalAnswers();
    }
    void load(const QString &body)
    {
        // Tests reload the document in the middle of a run, so every load sets design mode again.
        view.document().loadHtml("<HTML><BODY>" + body + "</BODY></HTML>");
        view.document().setDesignMode("On");
    }
    // FindReplaceF can return null, as it does for an empty book. UpdateSearchAreaFromSelection
    // reads the current selection, so callers place the caret or selection before calling open().
    FindReplaceTextWindow *open()
    {
        window = FindReplaceF(book);
        if (window)
            window->UpdateSearchAreaFromSelection();
        return window;
    }
    // Passing false collapses the selection to a caret. select() then extends it with true, so
    // [from, to) becomes the selected text.
    void caretAt(int position) { selectionOf(view.document()).moveCaretTo(position, false); }
    void select(int from, int to)
    {
        caretAt(from);
        selectionOf(view.document()).moveCaretTo(to, true);
    }
    QString selected() { return selectionOf(view.document()).createRange().text(); }
    QString body() { return view.document().body().innerHTML(); }

    HtmlView view;
    TextRangeFindBook book;
    FindReplaceTextWindow *window = nullptr;
    int changes = 0;
};

// An empty book makes FindReplaceF refuse to build a window.
TEST_F(TextRangeFindTest, AnEmptyBookOpensNoWindow)
{
    book.bookEmpty = [] { return true; };
    EXPECT_EQ(FindReplaceF(book), nullptr);
}

TEST_F(TextRangeFindTest, OptionsDirectionsAndModes)
{
    open();
    EXPECT_EQ(window->windowTitle(), " Leafwright \"Find/Replace\"");
    EXPECT_TRUE(window->ReplaceCB->isHidden());
    // The only checked direction stays checked; another one takes over; unchecking it brings "down" back.
    window->DownB->click();
    EXPECT_TRUE(window->DownB->isChecked());
    window->UpB->click();
    EXPECT_FALSE(window->DownB->isChecked());
    window->UpB->click();
    EXPECT_TRUE(window->DownB->isChecked());
    // Character codes are matched with case: "match case" cannot be turned off meanwhile.
    window->FindAsciB->click();
    EXPECT_TRUE(window->MatchCaseB->isChecked());
    window->MatchCaseB->click();
    EXPECT_TRUE(window->MatchCaseB->isChecked());
    window->FindAsciB->click();
    window->MatchCaseB->click();
    EXPECT_FALSE(window->MatchCaseB->isChecked());

    // Replace mode adds the replace field and makes the window taller. HTML replace mode keeps
    // that height but hides find and whole word, leaving replace all.
    const int findHeight = window->height();
    window->ReplaceModeB->click();
    EXPECT_EQ(window->windowTitle(), "Leafwright \"Replace text\"");
    EXPECT_FALSE(window->ReplaceCB->isHidden());
    EXPECT_FALSE(window->ReplaceB->isHidden());
    EXPECT_GT(window->height(), findHeight);
    const int replaceHeight = window->height();
    window->ReplaceHtmlModeB->click();
    EXPECT_EQ(window->height(), replaceHeight);
    EXPECT_TRUE(window->FindB->isHidden());
    EXPECT_TRUE(window->WholeWordB->isHidden());
    EXPECT_FALSE(window->ReplaceAllB->isHidden());
}

// With the caret at 0 there are three cats. The fourth click finds none, reports the end with the
// count still 3, and turns "find next" back into "find".
TEST_F(TextRangeFindTest, FindsDownThenReportsTheEndAndRestrictsToTheSelection)
{
    caretAt(0);
    open();
    window->FindCB->setEditText("cat");
    window->FindB->click();
    EXPECT_EQ(window->ReportF->text(), "...searching down from cursor...\nfound: 1");
    EXPECT_EQ(window->FindB->text(), "find next");
    window->FindB->click();
    window->FindB->click();
    EXPECT_EQ(window->ReportF->text(), "...searching down from cursor...\nfound: 3");
    window->FindB->click();
    EXPECT_EQ(window->ReportF->text(), "search down from cursor is finished\nfound: 3");
    EXPECT_EQ(window->FindB->text(), "find");

    // In a selection "a cat and a cat" the second cat ends at its end: it is outside.
    CloseFindReplaceF();
    // Characters 0 to 15 are exactly "a cat and a cat".
    select(0, 15);
    open();
    EXPECT_TRUE(window->SelectedB->isChecked());
    window->FindCB->setEditText("cat");
    window->FindB->click();
    EXPECT_EQ(window->ReportF->text(), "...searching current selection...\nfound: 1");
    window->FindB->click();
    EXPECT_EQ(window->ReportF->text(), "search of current selection is finished\nfound: 1");
    // Once the search of the selection has finished, the whole original area is selected again.
    EXPECT_EQ(selected(), "a cat and a cat");
}

TEST_F(TextRangeFindTest, CharacterCodesFindTheirLettersAndBadCodesAreExplained)
{
    // Character-code search forces match case, so the codes select "AEY" and skip the lowercase
    // "aey".
    load("<P>say aey or AEY</P>");
    caretAt(0);
    open();
    window->FindAsciB->click();
    window->FindCB->setEditText("65 69 89");
    window->FindB->click();
    EXPECT_EQ(selected(), "AEY");

    // A doubled blank and a code above 255 each bring up a modal box. The answer gathers the box's
    // label texts and closes it so the click returns.
    for (const char *bad : {"65  69", "65 256"}) {
        QString message;
        AnswerNextModal([&message](QDialog *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                message += label->text();
            box->close();
        });
        window->FindCB->setEditText(bad);
        window->FindB->click();
        EXPECT_TRUE(message.startsWith("not correct ASCII input format")) << bad;
    }
}

TEST_F(TextRangeFindTest, ReplaceThenReplaceAllAsOneUndoStep)
{
    caretAt(0);
    open();
    window->ReplaceModeB->click();
    window->ReplaceB->click(); // nothing found yet: nothing replaced
    EXPECT_EQ(changes, 0);
    window->FindCB->setEditText("cat");
    window->ReplaceCB->setEditText("dog");
    // After the find selects the first cat, replace writes "dog" and moves on to the next cat.
    // That makes the count "found: 2".
    window->FindB->click();
    window->ReplaceB->click();
    EXPECT_EQ(body(), "<P>a dog and a cat</P>\r\n<P>one more cat</P>");
    EXPECT_EQ(window->ReportF->text(), "...searching down from cursor...\nfound: 2 replaced: 1");
    EXPECT_EQ(selected(), "cat");

    // Replace all goes on from the selected occurrence, a replacement holding the find text included.
    window->ReplaceCB->setEditText("cats");
    // "cats" holds "cat", but no replacement is searched again: two found, two replaced.
    window->ReplaceAllB->click();
    EXPECT_EQ(body(), "<P>a dog and a cats</P>\r\n<P>one more cats</P>");
    EXPECT_EQ(window->ReportF->text(), "\nfound: 2 replaced: 2");
    // Undo all takes back the whole replace all in one step and leaves the earlier single
    // replacement.
    window->UndoAllB->click();
    EXPECT_EQ(body(), "<P>a dog and a cat</P>\r\n<P>one more cat</P>");

    // Going up from the end the same replacement ends too.
    TextRange end = TextRange::create(view.document());
    end.collapse(false);
    end.select();
    window->UpdateSearchAreaFromSelection();
    window->UpB->click();
    window->ReplaceAllB->click();
    EXPECT_EQ(body(), "<P>a dog and a cats</P>\r\n<P>one more cats</P>");
    EXPECT_EQ(window->ReportF->text(), "replacement area: whole text up from cursor\nfound: 2 replaced: 2");
}

// A selected picture is a control selection, not a text area. Replace all over the whole text
// keeps the image and leaves nothing selected.
TEST_F(TextRangeFindTest, ReplaceAllKeepsASelectedPicture)
{
    load("<P>a cat <IMG id=pic src=\"x.png\"> cat</P>");
    selectionOf(view.document()).selectControl(view.document().getElementById("pic"));
    open();
    window->ReplaceModeB->click();
    window->AllB->click();
    window->FindCB->setEditText("cat");
    window->ReplaceCB->setEditText("dog");
    window->ReplaceAllB->click();
    EXPECT_EQ(window->ReportF->text(), "replacement area: whole text\nfound: 2 replaced: 2");
    EXPECT_FALSE(view.document().getElementById("pic").isNull());
    EXPECT_EQ(selectionOf(view.document()).type(), "None");
}

TEST_F(TextRangeFindTest, HtmlReplaceRewritesTheSourceWithLineBreaksAsBlanks)
{
    // The source holds a CR LF between "one" and "two", and the find text "one two" matches it
    // with a blank. One replace all reports one book change.
    load("<P>one\r\ntwo</P><P>three</P>");
    caretAt(0);
    open();
    window->ReplaceHtmlModeB->click();
    window->AllB->click();
    window->FindCB->setEditText("one two");
    window->ReplaceCB->setEditText("<B>1-2</B>");
    window->ReplaceAllB->click();
    EXPECT_EQ(window->ReportF->text(), "replacement area: whole text\nfound: 1 replaced: 1");
    EXPECT_TRUE(body().contains("<B>1-2</B>")) << body().toStdString();
    EXPECT_EQ(changes, 1);

    // A line break right after ">" stays, so a blank there matches nothing.
    window->FindCB->setEditText("</P> <P>");
    window->ReplaceAllB->click();
    // When nothing is replaced, no book change is reported and `changes` stays 1.
    EXPECT_EQ(window->ReportF->text(), "replacement area: whole text\nfound: 0 replaced: 0");
    EXPECT_EQ(changes, 1);
}

TEST_F(TextRangeFindTest, BoxListsOutliveTheWindow)
{
    open();
    window->FindCB->setEditText("cat");
    // Showing the popup lists the typed find text; the second show finds it already there.
    window->FindCB->showPopup();
    window->FindCB->hidePopup();
    window->FindCB->showPopup(); // already listed: not added twice
    window->FindCB->hidePopup();
    EXPECT_EQ(window->FindCB->count(), 1);
    // Text that is only typed, never listed, is still kept in the replace history when the window
    // closes. The reopened window fills its boxes from the two history lists.
    window->ReplaceCB->setEditText("typed only");
    CloseFindReplaceF();
    EXPECT_EQ(FindComboHistory, QStringList({"cat"}));
    EXPECT_EQ(ReplaceComboHistory, QStringList({"typed only"}));
    open();
    EXPECT_EQ(window->FindCB->count(), 1);
    EXPECT_EQ(window->ReplaceCB->itemText(0), "typed only");
}

} // namespace
