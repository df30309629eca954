/*
 * Tests the fragment find and replace window on a plain QTextEdit holding "cat dog cat\nbird cat",
 * with cats at 0, 8 and 17. open() sets the cursor or selection, creates the window for the
 * editor, fills both fields and calls InitSearchAreaFr(false) to fix the search area. Tests that
 * change the area or direction afterwards call it again. The window is held in a QPointer, so
 * closeWindow() skips a window that is already deleted. The tests cover finding down and up,
 * replace all with its undo, stopping a run, help, replace with auto-find, and the field's keys.
 */
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/findwin/FindField.h"
#include "quillery/findwin/FindReplaceFragmentF.h"
#include "quillery/help/HelpForm.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "QStringPrinting.h"


namespace {

class FragmentFindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setPlainText("cat dog cat\nbird cat");
        editor.resize(600, 300);
        editor.show();
    }
    void TearDown() override { closeWindow(); }
    void closeWindow()
    {
        // The window is closed, then its posted deletion is run at once. After that the QPointer
        // is null, so a second closeWindow() does nothing.
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window opened with the caret (or selection) [from, to) in the editor.
    void open(int from, int to, const QString &find, const QString &replace = {})
    {
        QTextCursor c(editor.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        window = FindReplaceFragmentF(&editor, &editor);
        window->show();
        window->FindCB->setText(find);
        window->ReplaceCB->setText(replace);
        window->InitSearchAreaFr(false);
    }
    QString selected() { return editor.textCursor().selectedText(); }

    QTextEdit editor;
    QPointer<FindReplaceFragmentWindow> window;
};

TEST_F(FragmentFindTest, FindsDownFromTheCaretWithoutWrappingAndUpInsideTheArea)
{
    // From the caret at 4 the cats at 8 and 17 are found. The third click finds none and reports
    // the end with the count 2.
    open(4, 4, "cat");
    window->FindB->click();
    EXPECT_EQ(editor.textCursor().selectionStart(), 8);
    window->FindB->click();
    EXPECT_EQ(window->ReportL->text(), "Found: 2 Replaced: 0");
    window->FindB->click();
    EXPECT_EQ(window->ReportL->text(), "Search finished. Found: 2 Replaced: 0");
    window->FindB->click(); // fails the same way until a new search
    EXPECT_EQ(window->ReportL->text(), "Search finished. Found: 0 Replaced: 0");

    closeWindow();
    open(4, 11, "cat"); // "dog cat" as the area, searched upwards
    window->SelectionB->setChecked(true);
    window->UpB->setChecked(true);
    window->InitSearchAreaFr(false);
    window->FindB->click();
    EXPECT_EQ(editor.textCursor().selectionStart(), 8);
    window->FindB->click(); // the cat at 0 starts before the area
    EXPECT_EQ(window->ReportL->text(), "Search finished. Found: 1 Replaced: 0");
}

TEST_F(FragmentFindTest, ReplaceAllIsOneUndoStepAndKeepsToTheSelection)
{
    // The replacement "a cat" holds the find text, yet each of the three cats is replaced once.
    // The last replacement is left selected, and a single document undo restores the text.
    open(0, 0, "cat", "a cat");
    window->ReplaceAllB->click();
    EXPECT_EQ(editor.toPlainText(), "a cat dog a cat\nbird a cat");
    EXPECT_EQ(window->ReportL->text(), "Found: 3 Replaced: 3");
    EXPECT_EQ(selected(), "a cat");
    editor.document()->undo();
    EXPECT_EQ(editor.toPlainText(), "cat dog cat\nbird cat");

    closeWindow();
    // The area is characters 0 to 11, which holds the cats at 0 and 8. The match found first is
    // counted once by replace all, and the cat at 17 stays.
    open(0, 11, "cat", "X");
    window->SelectionB->setChecked(true);
    window->InitSearchAreaFr(false);
    window->FindB->click(); // a found match is replaced and counted once
    window->ReplaceAllB->click();
    EXPECT_EQ(editor.toPlainText(), "X dog X\nbird cat");
    EXPECT_EQ(window->ReportL->text(), "Found: 2 Replaced: 2");
}

// "stop" is read after every match: a click that arrives while the run lets
// events through for the second match ends it before that one is replaced.
TEST_F(FragmentFindTest, StopEndsReplaceAllAtTheNextMatch)
{
    open(0, 0, "cat", "X");
    // Each pass through the events delivers one of these: the first posts the
    // second, which clicks "stop".
    QMetaObject::invokeMethod(window, [this] {
        QMetaObject::invokeMethod(window->ReplaceAllB, &QPushButton::click, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    window->ReplaceAllB->click();
    EXPECT_EQ(editor.toPlainText(), "X dog cat\nbird cat");
    EXPECT_EQ(window->ReportL->text(), "Found: 1 Replaced: 1");
    // While the run goes on, the replace all button serves as stop; afterwards its caption is
    // "replace all" again.
    EXPECT_EQ(window->ReplaceAllB->text(), "replace all");
}

TEST_F(FragmentFindTest, HelpShowsItsPageAndClosesWithTheWindow)
{
    // The help folder points at a temporary directory holding both pages. Setting RussianInterface
    // to 0 picks the English page, and closing the window hides the viewer.
    QTemporaryDir help;
    ScopedProgramPaths paths;
    paths.values().HelpFolder = help.path();
    const ScopedChange english(RussianInterface, qint16(0));
    for (const char *name : {"LeafwrightFindReplaceHelpEng.htm", "LeafwrightFindReplaceHelpRus.htm"}) {
        QFile page(help.path() + u'/' + QLatin1String(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Find in the fragment</body></html>");
    }
    open(0, 0, "cat");
    window->HelpB->click();
    HelpFormWindow *viewer = HelpForm();
    ASSERT_TRUE(viewer && viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Find/Replace \"Quick Help\"");
    EXPECT_EQ(viewer->CurrentPage, help.path() + QStringLiteral("/LeafwrightFindReplaceHelpEng.htm"));
    closeWindow();
    EXPECT_TRUE(HelpForm() == nullptr || !HelpForm()->isVisible());
}

TEST_F(FragmentFindTest, ReplaceThenAutoFindAndFieldKeys)
{
    // With auto-find next on, replacing the cat at 0 selects the cat at 8. With it off, the next
    // replace writes over that cat and leaves "cow" selected.
    open(0, 0, "cat", "cow");
    window->FindB->click();
    window->ReplaceB->click();
    EXPECT_EQ(editor.toPlainText(), "cow dog cat\nbird cat");
    EXPECT_EQ(editor.textCursor().selectionStart(), 8); // the next cat is selected
    window->AutoFindNextB->setChecked(false);
    window->ReplaceB->click();
    EXPECT_EQ(selected(), "cow");

    const QString longText(80, u'y');
    // Pasting drops the CR LF and keeps all 80 characters plus "z". Ctrl+Delete then empties the
    // field.
    QApplication::clipboard()->setText(longText + "\r\nz");
    window->FindCB->clear();
    QTest::keyClick(window->FindCB, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->FindCB->text(), longText + "z"); // no length limit here
    QTest::keyClick(window->FindCB, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->FindCB->text(), "");
}

} // namespace
