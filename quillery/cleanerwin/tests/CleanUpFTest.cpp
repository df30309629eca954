/*
 * Tests the Book Cleaner window opened by CleanUpF, with the program folder set up by
 * ProgramFolderEnvironment. The cases cover writing and reading rule files, keeping the comment
 * page, the title's file name and "(NOT SAVED)" mark, row spans, row commands, dropped files,
 * "save as" questions, rule set lists, menu order and a failed save after an import. SetUp empties
 * the cleaner folder and clears CleanerRuleFile before opening the window, so each test starts on
 * the new table "New.bcf". Modal dialogs are answered in order by AnswerNextModal.
 */
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/cleanerwin/CleanerTableView.h"

#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/SaveDialogAnswer.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/cleaner/RowClipboardText.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Registered once for the whole test program, before any test runs.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

class CleanUpFTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts with an empty rule folder, so files and names from earlier tests cannot
        // appear in lists or questions.
        QDir(BookCleanerFolder).removeRecursively();
        QDir().mkpath(BookCleanerFolder);
        CleanerRuleFile.clear();
        window = CleanUpF();
        window->show();
    }
    void TearDown() override
    {
        window->close();
        // Delivers posted events and deferred deletions, so the closed window is not still pending
        // when the next test opens one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CleanerTableView &table() { return *window->ListDH; }
    void clickRow(int row, Qt::KeyboardModifiers modifiers)
    {
        // Clicks the centre of column 5, the row-number column "N".
        const QRect cell = table().visualRect(table().model()->index(row, 5));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    CleanUpWindow *window = nullptr;
};

TEST_F(CleanUpFTest, NewTableSavedAndReopened)
{
    EXPECT_TRUE(window->windowTitle().endsWith("New.bcf (NOT SAVED)")) << window->windowTitle().toStdString();
    ASSERT_EQ(table().rowCount(), 1);
    // A new table holds one default row, numbered "1".
    EXPECT_EQ(table().rows(), (QList<CleanerRow>{CleanerRow()}));
    EXPECT_EQ(table().item(0, 5)->text(), "1");

    // The first row carries markup, quotes and an entity, and the second has empty texts with
    // RegExp on and use off, so the file must keep both text and flags exactly.
    const QList<CleanerRow> rows = {{"<a href=\"x\">", "&amp; \"q\"", true, false, true},
                                    {"", "", false, true, false}};
    table().setRows(rows);
    // An empty name writes to the current file, here New.bcf in the cleaner folder.
    ASSERT_TRUE(window->WriteCleanerRuleFile(QString()));
    EXPECT_FALSE(window->windowTitle().contains("NOT SAVED"));
    // The table is reset before reading, so the comparison that follows proves what was read from
    // the file.
    window->NewCleanUpTable(false);
    ASSERT_TRUE(window->ReadCleanerRuleFile(BookCleanerFolder + "/New.bcf"));
    EXPECT_EQ(table().rows(), rows);
    // The comment page is kept byte for byte.
    RuleTable file;
    ASSERT_EQ(ReadRuleFile(BookCleanerFolder + "/New.bcf", file), RuleFileRead::Read);
    EXPECT_EQ(file.comment, DefaultCleanerCommentPage().toUtf8());
}

// An edited comment reads back as typed, whichever charset its page declares.
TEST_F(CleanUpFTest, AnEditedCommentKeepsEveryCharacter)
{
    // Characters from several scripts, several of them outside windows-1251, which the first page
    // declares.
    const QString typed = QStringLiteral("café Straße Ελληνικά 日本語 Кириллица");
    const char *pages[] = {"<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
                           "</HEAD><BODY><DIV id=c>old</DIV></BODY></HTML>",
                           "<HTML><BODY><DIV id=c>no charset</DIV></BODY></HTML>"};
    for (const char *page : pages) {
        SCOPED_TRACE(page);
        RuleTable older;
        older.rows = {CleanerRow()}; // a file without rows keeps no comment
        older.comment = page;
        ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + "/older.bcf", older));
        ASSERT_TRUE(window->ReadCleanerRuleFile(BookCleanerFolder + "/older.bcf"));
        // The comment page shows up in CommentDH only some time after reading returns, so the test
        // waits for element "c".
        ASSERT_TRUE(WaitFor([&] { return bool(window->CommentDH->document().getElementById("c")); }));
        window->CommentDH->document().getElementById("c").setInnerText(typed);
        ASSERT_TRUE(window->WriteCleanerRuleFile(BookCleanerFolder + "/older.bcf"));
        window->NewCleanUpTable(false);
        ASSERT_TRUE(window->ReadCleanerRuleFile(BookCleanerFolder + "/older.bcf"));
        ASSERT_TRUE(WaitFor([&] { return bool(window->CommentDH->document().getElementById("c")); }));
        EXPECT_EQ(window->CommentDH->document().getElementById("c").innerText(), typed);
    }
}

TEST_F(CleanUpFTest, FileWithoutRowsShowsOneEmptyRowUnderItsName)
{
    RuleTable empty;
    // An empty RuleTable has no rows.
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + "/empty.bcf", empty));
    ASSERT_TRUE(window->ReadCleanerRuleFile(BookCleanerFolder + "/empty.bcf"));
    EXPECT_EQ(table().rowCount(), 1);
    EXPECT_TRUE(window->windowTitle().endsWith(": empty.bcf")) << window->windowTitle().toStdString();
}

TEST_F(CleanUpFTest, CtrlAndShiftSelectRowSpans)
{
    // Trace: Ctrl on row 2 starts the span at 2, and Shift on 5 gives (2, 5). Shift on 0, above
    // the start, moves the start to give (0, 5). Shift on 3 moves the end to give (0, 3). A plain
    // click on 6 ends the span.
    table().setRows(QList<CleanerRow>(8));
    clickRow(2, Qt::ControlModifier);
    clickRow(5, Qt::ShiftModifier);
    EXPECT_EQ(table().selectedRowSpan(), std::make_pair(2, 5));
    clickRow(0, Qt::ShiftModifier);
    EXPECT_EQ(table().selectedRowSpan(), std::make_pair(0, 5));
    clickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(table().selectedRowSpan(), std::make_pair(0, 3));
    clickRow(6, Qt::NoModifier);
    EXPECT_FALSE(table().selectedRowSpan());
}

TEST_F(CleanUpFTest, CuttingAndPastingRows)
{
    table().setRows({{"only", "", false, false, true}});
    table().setCurrentCell(0, 0);
    EXPECT_TRUE(table().copyRows(true).isEmpty()); // the only row is copied, not cut
    EXPECT_EQ(table().rowCount(), 1);
    // Records a click on row 0, which the next command takes as its target.
    clickRow(0, Qt::NoModifier);
    EXPECT_TRUE(table().pasteRows(false, false).isEmpty()); // after the clicked row
    EXPECT_EQ(table().rows(), (QList<CleanerRow>{{"only", "", false, false, true}, {"only", "", false, false, true}}));
    EXPECT_EQ(table().item(1, 5)->text(), "2");

    clickRow(0, Qt::ControlModifier);
    clickRow(1, Qt::ShiftModifier);
    // The span covers both rows; cutting all of them leaves a single empty row.
    EXPECT_TRUE(table().copyRows(true).isEmpty()); // every row cut: one empty row stays
    EXPECT_EQ(table().rows(), (QList<CleanerRow>{CleanerRow()}));

    // Text that is not in the rows' clipboard format is refused with a message and adds no row.
    QApplication::clipboard()->setText("<b>from another program</b>");
    EXPECT_TRUE(table().pasteRows(true, false).startsWith(" bad clipboard data"));
    EXPECT_EQ(table().rowCount(), 1);
}

TEST_F(CleanUpFTest, RecordedClickServesOneCommand)
{
    // Trace: the point recorded at opening holds no row, so the first addRow adds nothing. The
    // click on row 0 then serves the next addRow, which inserts row 1. The one after that falls
    // back to the caret. The last row numbered "5" shows that rows are renumbered after inserts.
    table().setRows(QList<CleanerRow>(3));
    table().setCurrentCell(2, 0);
    table().addRow("after", false); // the point recorded at opening holds no row
    EXPECT_EQ(table().rowCount(), 3);
    clickRow(0, Qt::NoModifier);
    table().setCurrentCell(2, 0);
    table().addRow("after", false); // after the clicked row
    table().addRow("before", false); // the caret's row, now 2 (the new one)
    EXPECT_EQ(table().rowCount(), 5);
    EXPECT_EQ(table().item(4, 5)->text(), "5");
}

TEST_F(CleanUpFTest, DroppedRuleFileOpensAfterAMoment)
{
    RuleTable rules;
    rules.rows = {{"dropped", "", false, false, true}};
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + "/Upper.BCF", rules));
    // The extension is in capitals. Right after the call the table is unchanged; only after a wait
    // does it show the dropped file.
    window->OpenDroppedFile(BookCleanerFolder + "/Upper.BCF");
    EXPECT_NE(table().rows().first().find, "dropped");
    EXPECT_TRUE(WaitFor([&] { return table().rows().first().find == "dropped"; }));
}

// "save as" asks once, about the rule file it writes, whatever name was typed:
// the file of the typed name is never written and never asked about.
TEST_F(CleanUpFTest, SaveAsAsksOnceAboutTheFileItWrites)
{
    // Typed names with another extension, none, and .bcf; in every case the file written is
    // kept.bcf, as the question text and file contents show. "No" leaves kept.bcf empty and the
    // table unsaved, while "Yes" writes the row.
    const struct
    {
        const char *typed;
        QMessageBox::StandardButton answer;
    } cases[] = {{"kept.txt", QMessageBox::No}, {"kept", QMessageBox::No}, {"kept.bcf", QMessageBox::No},
                 {"kept.txt", QMessageBox::Yes}};
    const QString target = BookCleanerFolder + "/kept.bcf";
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == QMessageBox::Yes ? " yes" : " no"));
        ASSERT_TRUE(WriteRuleFile(target, RuleTable()));
        const QString typed = BookCleanerFolder + "/" + c.typed;
        if (typed != target) {
            ASSERT_TRUE(WriteRuleFile(typed, RuleTable()));
        }
        table().setRows({{"typed", "", false, false, true}});
        QString dialogsQuestion;
        // The first modal is the save dialog, filled with the typed name; dialogsQuestion collects
        // any question the dialog asks itself, and none is expected.
        AnswerNextModal([&](QDialog *dialog) { AcceptSaveDialog(dialog, typed, dialogsQuestion); });
        QString question;
        AnswerNextModal([&](QDialog *box) {
            question = static_cast<QMessageBox *>(box)->text();
            box->done(c.answer);
        });
        window->SaveCleanUpFileAs();
        // Both queued answers were used, so exactly two modals appeared.
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(dialogsQuestion, QString());
        EXPECT_EQ(question, "File exists:\r\n" + target + "\r\nReplace?");
        RuleTable file;
        ASSERT_EQ(ReadRuleFile(target, file), RuleFileRead::Read);
        EXPECT_EQ(file.rows.isEmpty(), c.answer == QMessageBox::No);
        EXPECT_EQ(window->windowTitle().contains("NOT SAVED"), c.answer == QMessageBox::No)
            << window->windowTitle().toStdString();
        if (typed != target) {
            ASSERT_EQ(ReadRuleFile(typed, file), RuleFileRead::Read);
            EXPECT_TRUE(file.rows.isEmpty());
            QFile::remove(typed);
        }
    }
    // The last case answered "Yes", so the window now shows kept.bcf as saved.
    EXPECT_TRUE(window->windowTitle().endsWith(": kept.bcf")) << window->windowTitle().toStdString();
}

TEST_F(CleanUpFTest, ChoosingRuleSets)
{
    RuleTable rules;
    rules.rows = {{"set", "", false, false, true}};
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + "/set.bcf", rules));
    window->FillRuleSetList(window->InAfterFormatL, "none");
    // One entry is "none" and the other is set.bcf, the only rule file in the emptied folder.
    ASSERT_EQ(window->InAfterFormatL->count(), 2);
    window->InAfterFormatL->setCurrentText("set.bcf");
    window->ChooseRuleSet(window->InAfterFormatL, "after");
    EXPECT_EQ(ImportCleanUpRules2, "set.bcf");
    EXPECT_EQ(table().rows().first().find, "set"); // the chosen file is shown
    window->InAfterFormatL->setCurrentText("none");
    window->ChooseRuleSet(window->InAfterFormatL, "after");
    EXPECT_EQ(ImportCleanUpRules2, "none");
    // ImportCleanUpRules2 is a global, so it is reset for the tests that follow.
    ImportCleanUpRules2 = "none";
}

// "add row after" and "add row before" stand in the order each menu gives them.
TEST_F(CleanUpFTest, AddRowEntriesInTheOrderOfEachMenu)
{
    const auto captions = [](const QMenu *menu) {
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            if (action->text().startsWith("add row"))
                texts << action->text();
        }
        return texts;
    };
    QMenu *tableMenu = nullptr;
    for (QAction *action : window->MenuBar->actions()) {
        if (action->text() == "table")
            tableMenu = action->menu();
    }
    ASSERT_TRUE(tableMenu);
    // The table menu lists "after" before "before", while the context menu MnuCLeanUp lists them
    // the other way round.
    EXPECT_EQ(captions(tableMenu), QStringList({"add row", "add row after", "add row before"}));
    EXPECT_EQ(captions(window->MnuCLeanUp), QStringList({"add row", "add row before", "add row after"}));
}

// An old table whose save fails stays under its own new name: the next "save"
// writes it there (or fails again), never over the rule file shown before.
TEST_F(CleanUpFTest, ImportedTableWhoseSaveFailsNeverOverwritesThePreviousFile)
{
    RuleTable previous;
    previous.rows = {{"kept", "", false, false, true}};
    const QString previousFile = BookCleanerFolder + "/previous.bcf";
    ASSERT_TRUE(WriteRuleFile(previousFile, previous));
    ASSERT_TRUE(window->ReadCleanerRuleFile(previousFile));

    // A file in the old format whose single row's find text is "imported", as the check after the
    // import shows.
    const QString old = QDir::tempPath() + "/lp56_old.dat";
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("1\r\n1\r\nimported\r\n\r\nFalse\r\nFalse\r\nTrue\r\n");
    oldFile.close();
    // The target name is taken by a folder, so the save must fail.
    const QString target = BookCleanerFolder + "/lp56_old.bcf";
    ASSERT_TRUE(QDir().mkpath(target));
    // Queued in order: "Yes" to the replace question, then dismissal of the message that the save
    // failed.
    AnswerNextModal([](QDialog *question) { question->done(QMessageBox::Yes); }); // replace?
    AnswerNextModal([](QDialog *message) { message->done(0); }); // cannot save
    // The import fails to save, yet the table shows the imported row under the new name, marked
    // not saved.
    EXPECT_FALSE(window->ConvertOldCleanUpFile(old));
    EXPECT_EQ(table().rows().first().find, "imported");
    EXPECT_TRUE(window->windowTitle().endsWith("lp56_old.bcf (NOT SAVED)")) << window->windowTitle().toStdString();

    AnswerNextModal([](QDialog *message) { message->done(0); });
    // The save goes to the new name and fails again, so previous.bcf must still hold its own rows.
    EXPECT_FALSE(window->WriteCleanerRuleFile(QString()));
    RuleTable file;
    ASSERT_EQ(ReadRuleFile(previousFile, file), RuleFileRead::Read);
    EXPECT_EQ(file.rows, previous.rows);
    // Drops any answer left unused so that it cannot answer a later test's dialog.
    ClearModalAnswers();
    QDir(target).removeRecursively();
    QFile::remove(old);
}

} // namespace
