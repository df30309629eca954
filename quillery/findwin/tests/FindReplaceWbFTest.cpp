#include "quillery/findwin/FindField.h"
#include "quillery/findwin/FindReplaceWbF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "QStringPrinting.h"


namespace {

class FindWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main.resize(800, 600);
        view = new HtmlView(&main);
        view->resize(800, 560);
        view->document().loadHtml("<HTML><BODY><P>a cat and a cat</P><P>one more cat</P></BODY></HTML>");
        view->document().setDesignMode("On");
        main.show();
        book.view = [this] { return view; };
        book.documentChanged = [this](int units) { changes.append(units); };
        book.historyFolder = dir.path();
        book.historyFiles = {dir.filePath("QLY_HisFind_Uni.hf"), dir.filePath("QLY_HisReplace_Uni.hr"),
                             dir.filePath("QLY_HisFind_Uni_RegExp.rghf"), dir.filePath("QLY_HisReplace_Uni_RegExp.rghr")};
    }
    void TearDown() override { closeWindow(); }
    FindReplaceWindow *open()
    {
        window = FindReplaceWbF(book, &main);
        window->show();
        return window;
    }
    void closeWindow()
    {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
    }
    QString body() { return view->document().body().innerHTML(); }

    QTemporaryDir dir;
    QWidget main;
    HtmlView *view = nullptr;
    FindWindowBook book;
    FindReplaceWindow *window = nullptr;
    QList<int> changes;
};

TEST_F(FindWindowTest, FindReplaceAllUndoAndKeys)
{
    open();
    QTest::keyClicks(window->FindCB, "cat");
    window->ReplaceCB->setText("dog");
    window->FindB->click();
    EXPECT_EQ(window->ReportL->text(), "Found: 1 Replaced: 0");
    EXPECT_TRUE(window->ReplaceB->isEnabled());
    EXPECT_EQ(selectionOf(view->document()).createRange().text(), "cat");

    // F3 in the find field finds on; Shift+F3 there does too.
    QTest::keyClick(window->FindCB, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window->ReportL->text(), "Found: 2 Replaced: 0");
    // From the book, Shift+F3 is not the window's; F3 is.
    EXPECT_FALSE(HandleFindKeys(114, true, false, false));
    EXPECT_TRUE(HandleFindKeys(114, false, false, false));
    EXPECT_EQ(window->ReportL->text(), "Found: 3 Replaced: 0");

    window->UpdateB->click(); // new search from the selected third cat: it is put into the field
    EXPECT_EQ(window->FindCB->text(), "cat");
    selectionOf(view->document()).moveCaretTo(0, false);
    window->UpdateB->click();
    window->ReplaceAllB->click();
    EXPECT_EQ(body(), "<P>a dog and a dog</P>\r\n<P>one more dog</P>");
    EXPECT_EQ(window->ReportL->text(), "Found: 3 Replaced: 3");
    EXPECT_EQ(window->ReplaceAllB->text(), "replace all");
    EXPECT_EQ(changes.last(), 1);
    EXPECT_EQ(window->history(false).first(), "cat");
    EXPECT_EQ(window->history(true).first(), "dog");

    DocumentEditing::of(view->document()).undoStack().undo();
    EXPECT_EQ(body(), "<P>a cat and a cat</P>\r\n<P>one more cat</P>");

    closeWindow();
    EXPECT_FALSE(HandleFindKeys(114, false, false, false)); // closed: the book's key chain goes on
}

TEST_F(FindWindowTest, HelpButtonShowsTheHelpThatClosesWithTheWindow)
{
    QStringList calls;
    book.showHelp = [&calls] { calls.append("show"); };
    book.closeHelp = [&calls] { calls.append("close"); };
    open();
    window->HelpB->click();
    EXPECT_EQ(calls, QStringList({"show"}));
    closeWindow();
    EXPECT_EQ(calls, QStringList({"show", "close"}));
}

TEST_F(FindWindowTest, FieldsTakeOneLineOfAtMostFiftyCharacters)
{
    open();
    FindField *field = window->FindCB;
    QApplication::clipboard()->setText(QString(60, u'x'));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString(50, u'x'));
    QApplication::clipboard()->setText("one\r\ntwo\nthree");
    QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "onetwothree");
    EXPECT_EQ(window->ReportL->text(), ""); // Enter started no search
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(field->selectedText(), "onetwothree");
}

TEST_F(FindWindowTest, HistoriesPerModeAreWrittenAtSwitchAndClose)
{
    open();
    window->FindCB->setText("cat");
    window->FindB->click();
    EXPECT_EQ(window->ListF->count(), 1);

    window->ToggleHistoryDropList(false);
    EXPECT_TRUE(window->ListF->isVisible());
    window->ToggleHistoryDropList(true); // one list at a time
    EXPECT_FALSE(window->ListF->isVisible());
    EXPECT_TRUE(window->ListR->isVisible());
    window->ToggleHistoryDropList(true);
    EXPECT_FALSE(window->ListR->isVisible());

    window->UpB->click();
    window->RegExpB->click();
    EXPECT_TRUE(QFile::exists(book.historyFiles[0])); // the plain list saved at the switch
    EXPECT_EQ(window->ListF->count(), 0); // the regular-expression list shown
    EXPECT_FALSE(window->WholeWordB->isEnabled());
    EXPECT_FALSE(window->UpB->isEnabled());
    EXPECT_TRUE(window->DownB->isChecked());
    EXPECT_TRUE(window->FPasteHex->isEnabled());
    window->FindCB->setText("c.t");
    selectionOf(view->document()).moveCaretTo(0, false);
    window->UpdateB->click();
    window->FindB->click();
    EXPECT_EQ(window->ReportL->text(), "Found: 1 Replaced: 0");
    closeWindow();
    EXPECT_EQ(ReadHistoryFile(book.historyFiles[2]), QStringList({"c.t"}));

    // Reopened: plain mode and the options' first states; the newest entry is in the field.
    open();
    EXPECT_FALSE(window->RegExpB->isChecked());
    EXPECT_TRUE(window->AutoFindNextB->isChecked());
    EXPECT_TRUE(window->DownB->isChecked());
    EXPECT_EQ(window->FindCB->text(), "cat");

    // "save as" my.txt writes my.hf.
    AnswerNextModal([this](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        files->selectFile(dir.filePath("my.txt"));
        dialog->accept();
    });
    window->SaveHistoryToFile(false);
    EXPECT_EQ(ReadHistoryFile(dir.filePath("my.hf")), QStringList({"cat"}));
}

// With "auto-find next" off, the text a replace put in stays selected, and a
// replace all after it begins behind that text.
TEST_F(FindWindowTest, RegExpReplaceAllAfterAReplaceLeavesTheReplacedTextAlone)
{
    view->document().loadHtml("<HTML><BODY><P>page 12 and page 7</P></BODY></HTML>");
    open();
    window->RegExpB->click();
    window->AutoFindNextB->setChecked(false);
    window->FindCB->setText("(\\d+)");
    window->ReplaceCB->setText("[$1]");
    selectionOf(view->document()).moveCaretTo(0, false);
    window->UpdateB->click();
    window->FindB->click();
    EXPECT_EQ(selectionOf(view->document()).createRange().text(), "12");
    window->ReplaceB->click();
    EXPECT_EQ(selectionOf(view->document()).createRange().text(), "[12]");
    window->ReplaceAllB->click();
    EXPECT_EQ(body(), "<P>page [12] and page [7]</P>");
    EXPECT_EQ(window->ReportL->text(), "Replaced: 2");
}

// An open history list closes on a click beside its entries and when the
// pointer leaves it towards its field (over the top or the left edge).
TEST_F(FindWindowTest, AnOpenListClosesOnAClickBesideItsEntriesOrWhenLeftTowardsItsField)
{
    open();
    window->FindCB->setText("cat");
    window->FindB->click();
    window->FindCB->setText("dog");
    QListWidget *list = window->ListF;
    ASSERT_EQ(list->count(), 1);
    window->DropF->click();
    ASSERT_TRUE(list->isVisible());
    const QPoint besideEntries(list->viewport()->width() / 2, list->viewport()->height() - 3);
    ASSERT_FALSE(list->itemAt(besideEntries));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, besideEntries);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window->FindCB->text(), "dog");

    const int w = list->width(), h = list->height();
    const struct
    {
        const char *edge;
        QPoint outside;
        bool closes;
    } exits[] = {
        {"top", {w / 2, -3}, true},
        {"left", {-3, h / 2}, true},
        {"right", {w + 3, h / 2}, false},
        {"bottom", {w / 2, h + 3}, false},
    };
    for (const auto &exit : exits) {
        if (!list->isVisible())
            window->DropF->click();
        ASSERT_TRUE(list->isVisible()) << exit.edge;
        QCursor::setPos(list->mapToGlobal(QPoint(w / 2, h / 2)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->underMouse()) << exit.edge;
        QCursor::setPos(list->mapToGlobal(exit.outside));
        QCoreApplication::processEvents();
        EXPECT_EQ(list->isVisible(), !exit.closes) << exit.edge;
    }
}

} // namespace
