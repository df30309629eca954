#include "quillery/findwin/FindField.h"
#include "quillery/findwin/FindReplaceFragmentF.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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
    open(0, 0, "cat", "a cat");
    window->ReplaceAllB->click();
    EXPECT_EQ(editor.toPlainText(), "a cat dog a cat\nbird a cat");
    EXPECT_EQ(window->ReportL->text(), "Found: 3 Replaced: 3");
    EXPECT_EQ(selected(), "a cat");
    editor.document()->undo();
    EXPECT_EQ(editor.toPlainText(), "cat dog cat\nbird cat");

    closeWindow();
    open(0, 11, "cat", "X");
    window->SelectionB->setChecked(true);
    window->InitSearchAreaFr(false);
    window->FindB->click(); // a found match is replaced and counted once
    window->ReplaceAllB->click();
    EXPECT_EQ(editor.toPlainText(), "X dog X\nbird cat");
    EXPECT_EQ(window->ReportL->text(), "Found: 2 Replaced: 2");
}

TEST_F(FragmentFindTest, ReplaceThenAutoFindAndFieldKeys)
{
    open(0, 0, "cat", "cow");
    window->FindB->click();
    window->ReplaceB->click();
    EXPECT_EQ(editor.toPlainText(), "cow dog cat\nbird cat");
    EXPECT_EQ(editor.textCursor().selectionStart(), 8); // the next cat is selected
    window->AutoFindNextB->setChecked(false);
    window->ReplaceB->click();
    EXPECT_EQ(selected(), "cow");

    const QString longText(80, u'y');
    QApplication::clipboard()->setText(longText + "\r\nz");
    window->FindCB->clear();
    QTest::keyClick(window->FindCB, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->FindCB->text(), longText + "z"); // no length limit here
    QTest::keyClick(window->FindCB, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->FindCB->text(), "");
}

} // namespace
