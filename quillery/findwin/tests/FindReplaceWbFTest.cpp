#include "quillery/findwin/FindField.h"
#include "quillery/findwin/FindReplaceWbF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/WaitFor.h"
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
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
    // Opens the window and lets the focus it gives its find field a moment later
    // land, so that the focus moves a test makes afterwards stay.
    FindReplaceWindow *open()
    {
        window = FindReplaceWbF(book, &main);
        window->show();
        EXPECT_TRUE(WaitFor([this] { return !window->TimerFindFocus->isActive(); }));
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

// Each match is replaced once: with "auto-find next" off the text a replace
// put in stays selected and a replace all begins behind it; with it on the
// match auto-find selected is replaced by the replace all too.
TEST_F(FindWindowTest, RegExpReplaceAllAfterAReplaceTakesEachMatchOnce)
{
    for (const bool autoFind : {false, true}) {
        SCOPED_TRACE(autoFind ? "auto-find next" : "no auto-find");
        view->document().loadHtml("<HTML><BODY><P>page 12 and page 7</P></BODY></HTML>");
        open();
        if (!window->RegExpB->isChecked())
            window->RegExpB->click();
        window->AutoFindNextB->setChecked(autoFind);
        window->FindCB->setText("(\\d+)");
        window->ReplaceCB->setText("[$1]");
        selectionOf(view->document()).moveCaretTo(0, false);
        window->UpdateB->click();
        window->FindB->click();
        EXPECT_EQ(selectionOf(view->document()).createRange().text(), "12");
        window->ReplaceB->click();
        EXPECT_EQ(selectionOf(view->document()).createRange().text(), autoFind ? "7" : "[12]");
        window->ReplaceAllB->click();
        EXPECT_EQ(body(), "<P>page [12] and page [7]</P>");
        EXPECT_EQ(window->ReportL->text(), "Replaced: 2");
    }
}

// Replace and F4 write only over a match the window found and still shows
// selected: after a find that found nothing, or with a picture selected, they
// find instead, and the next press replaces what they found.
TEST_F(FindWindowTest, ReplaceWithoutAFoundMatchFindsFirst)
{
    view->document().loadHtml("<HTML><BODY><P>Unknown cat <IMG id=pic src=p.png> cat</P></BODY></HTML>");
    const QString start = body();
    open();
    window->ReplaceCB->setText("ZZZ");
    window->FindCB->setText("zebra");
    selectionOf(view->document()).moveCaretTo(3, false);
    window->UpdateB->click();
    window->FindB->click();
    EXPECT_EQ(window->ReportL->text(), "Search finished. Found: 0 Replaced: 0");
    QTest::keyClick(window->FindCB, Qt::Key_F4);
    EXPECT_EQ(body(), start);
    EXPECT_EQ(window->ReportL->text(), "Search finished. Found: 0 Replaced: 0");
    EXPECT_TRUE(changes.isEmpty());

    window->FindCB->setText("cat");
    window->FindB->click();
    ASSERT_TRUE(selectionOf(view->document()).selectControl(view->document().getElementById("pic")));
    window->ReplaceB->click();
    EXPECT_EQ(body(), start);
    EXPECT_EQ(window->ReportL->text(), "Found: 2 Replaced: 0");
    window->ReplaceB->click();
    EXPECT_EQ(body(), QString(start).replace("> cat", "> ZZZ"));
    EXPECT_EQ(changes, QList<int>({1}));
}

// While a replace all runs, typing into the book and F4 are dropped; the stop
// button still ends the run.
TEST_F(FindWindowTest, DuringReplaceAllOnlyStopReachesTheWindowAndTheBook)
{
    const auto post = [](QWidget *to, QEvent::Type type, int key, const QString &text = {}) {
        QCoreApplication::postEvent(to, new QKeyEvent(type, key, Qt::NoModifier, text));
    };
    const auto click = [](QWidget *on) {
        const QPointF at = QRectF(on->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(on, new QMouseEvent(type, at, on->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                            Qt::NoModifier));
    };
    for (const bool regExp : {false, true}) {
        SCOPED_TRACE(regExp ? "pattern" : "plain");
        view->document().loadHtml("<HTML><BODY><P>a1 a2 a3 a4</P></BODY></HTML>");
        view->document().setDesignMode("On");
        open();
        if (window->RegExpB->isChecked() != regExp)
            window->RegExpB->click();
        window->FindCB->setText(regExp ? "a\\d" : "a");
        window->ReplaceCB->setText("bc");
        selectionOf(view->document()).moveCaretTo(0, false);
        window->UpdateB->click();
        post(view, QEvent::KeyPress, Qt::Key_Z, "Z");
        post(view, QEvent::KeyRelease, Qt::Key_Z, "Z");
        post(window->FindCB, QEvent::KeyPress, Qt::Key_F4);
        window->ReplaceAllB->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(body(), regExp ? "<P>bc bc bc bc</P>" : "<P>bc1 bc2 bc3 bc4</P>");
        EXPECT_EQ(window->ReportL->text(), regExp ? "Replaced: 4" : "Found: 4 Replaced: 4");

        // Typed after the run, a key reaches the book again.
        QTest::keyClicks(view, "Z");
        EXPECT_TRUE(body().contains("Z"));

        window->FindCB->setText(regExp ? "b." : "b");
        selectionOf(view->document()).moveCaretTo(0, false);
        window->UpdateB->click();
        const QString before = body();
        click(window->ReplaceAllB); // arrives while the run reads "stop"
        window->ReplaceAllB->click();
        EXPECT_EQ(body(), before);
        EXPECT_EQ(window->ReplaceAllB->text(), "replace all");
        closeWindow();
    }
}

// While a replace all runs, Tab and Shift+Tab lead the keyboard to "stop",
// from the book or from the window's fields, and Space there stops the run;
// nothing else changes the book.
TEST_F(FindWindowTest, DuringReplaceAllTabReachesStopFromTheKeyboard)
{
    const struct
    {
        const char *from;
        int key;
    } cases[] = {{"book", Qt::Key_Tab}, {"book", Qt::Key_Backtab}, {"field", Qt::Key_Tab}, {"field", Qt::Key_Backtab}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.key == Qt::Key_Tab ? " Tab" : " Shift+Tab"));
        view->document().loadHtml("<HTML><BODY><P>a1 a2 a3 a4</P></BODY></HTML>");
        view->document().setDesignMode("On");
        open();
        window->FindCB->setText("a");
        window->ReplaceCB->setText("bc");
        selectionOf(view->document()).moveCaretTo(0, false);
        window->UpdateB->click();
        const QString before = body();
        QWidget *from = QLatin1String(c.from) == QLatin1String("book") ? static_cast<QWidget *>(view) : window->FindCB;
        from->activateWindow();
        ASSERT_TRUE(WaitForWindowActive(from->window()));
        from->setFocus();
        const Qt::KeyboardModifiers shift = c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        // Arrive while the run lets waiting events through: the key where the focus stood,
        // then Space wherever the focus went.
        QCoreApplication::postEvent(from, new QKeyEvent(QEvent::KeyPress, c.key, shift));
        QCoreApplication::postEvent(from, new QKeyEvent(QEvent::KeyRelease, c.key, shift));
        QWidget *focused = nullptr;
        QMetaObject::invokeMethod(
            qApp,
            [&focused, stop = window->ReplaceAllB] {
                // The window manager activates the stop button's window in its own time;
                // the run waits here, at its first match, until it has.
                (void)WaitFor([stop] { return QApplication::focusWidget() == stop; });
                focused = QApplication::focusWidget();
                if (focused)
                    QTest::keyClick(focused, Qt::Key_Space);
            },
            Qt::QueuedConnection);
        window->ReplaceAllB->click();
        EXPECT_EQ(focused, window->ReplaceAllB);
        EXPECT_EQ(body(), before);
        EXPECT_EQ(window->ReplaceAllB->text(), "replace all");
        closeWindow();
    }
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
