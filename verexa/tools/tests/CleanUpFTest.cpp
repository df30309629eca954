/*
 * Tests of the book cleaner window: its row commands, check columns, resizing, rule files and the
 * Apply button running rules on the book view. Each test gets a book view from SourceViewFixture,
 * an empty temporary folder as the user's rule folder, no current rule file and the window shown.
 * Dialogs the window opens are answered by callbacks queued with AnswerNextModal, used in the
 * order the dialogs open. PendingModalAnswers shows whether every queued answer was used.
 */
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "verexa/tools/CleanUpF.h"

#include "platform/forms/ModalSeam.h"
#include "verexa/core/CleanUpFile.h"
#include "verexa/core/VerexaDefinition.h"

#include "SourceViewFixture.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace verexa;

namespace {

class CleanUpFTest : public SourceViewFixture
{
protected:
    void SetUp() override
    {
        SourceViewFixture::SetUp();
        // The current file name is cleared before CleanUpF() makes the window, so no rule file of
        // an earlier test is current, and files the test writes go with the temporary folder.
        verexa::UserCleanUpFolder = folder.path();
        CleanUpFileName.clear();
        window = CleanUpF();
        window->show();
        Settle();
    }
    void TearDown() override
    {
        // This deletes whichever window the test last got from CleanUpF(); the reopening test
        // replaces the pointer after closing the first window.
        delete window;
        CleanUpFileName.clear();
        // Queued answers that no dialog took are dropped, so they cannot answer a dialog of the
        // next test.
        ClearModalAnswers();
        SourceViewFixture::TearDown();
    }

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    QTableWidget &grid() { return *window->ListDH; }
    // A row is pressed at the centre of its cell in the Case column, in viewport coordinates,
    // which is what visualRect returns.
    QPoint rowPoint(int row)
    {
        const QRect cell = grid().visualRect(grid().model()->index(row, CleanUpWindow::Case));
        return cell.center();
    }
    // Press and release at the row, then hide the cleaner's menu, so a right click picks the row
    // for the next command without leaving the menu open.
    void press(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(grid().viewport(), button, keys, rowPoint(row));
        QTest::mouseRelease(grid().viewport(), button, keys, rowPoint(row));
        window->MnuCLeanUp->hide();
    }
    QStringList finds()
    {
        QStringList texts;
        for (const CleanerRow &row : window->TableContents().rows)
            texts << row.find;
        return texts;
    }
    // Find texts run from "1" to the count, replacements are empty, match case and regExp are
    // ticked, and use is ticked on even rows only; for 3 rows the use boxes are off, on, off.
    void showRows(int count)
    {
        CleanUpTable table;
        for (int i = 1; i <= count; ++i)
            table.rows.append({QString::number(i), QString(), true, true, i % 2 == 0});
        window->ShowTable(table);
        Settle();
    }

    QTemporaryDir folder;
    CleanUpWindow *window = nullptr;
};

} // namespace

TEST_F(CleanUpFTest, RowCommandsWorkOnTheRowsTheMousePicked)
{
    showRows(3);
    window->AddB->click();
    EXPECT_EQ(window->TableContents().rows.last(), (CleanerRow{QString(), QString(), false, false, true}))
        << "a new row: empty texts, only use ticked";

    // Starting from "1", "2", "3", "": a right click on row 1 and "before" puts an empty row above
    // "2", giving "1", "", "2", "3", ""; a right click on row 0 and "after" puts one below "1".
    press(1, Qt::RightButton);
    window->AddCleanUpRow(QStringLiteral("before"));
    press(0, Qt::RightButton);
    window->AddCleanUpRow(QStringLiteral("after"));
    EXPECT_EQ(finds(), QStringList({QStringLiteral("1"), QString(), QString(), QStringLiteral("2"),
                                    QStringLiteral("3"), QString()}));
    window->AddCleanUpRow(QStringLiteral("after"));
    EXPECT_EQ(grid().rowCount(), 6) << "each right click serves one command";

    // A left click picks row 3, the "2", and Remove takes only that row.
    press(3);
    window->RemoveB->click();
    EXPECT_EQ(finds(), QStringList({QStringLiteral("1"), QString(), QString(), QStringLiteral("3"), QString()}));
    window->RemoveB->click();
    EXPECT_EQ(grid().rowCount(), 5) << "no click since the last remove: nothing goes";

    // The row the right click picked is "1", so after it goes an empty row comes first.
    press(0, Qt::RightButton);
    window->RemoveSelectedCleanUpRow(true);
    EXPECT_EQ(finds().first(), QString());
    window->RemoveAllB->click();
    EXPECT_EQ(grid().rowCount(), 0);
}

TEST_F(CleanUpFTest, CtrlAndShiftClicksSelectTheRowsThatRemoveTakes)
{
    showRows(6);
    // Control-click picks row 1, the "2"; shift-click extends the pick to row 4, the "5", so
    // Remove leaves only the first and last rows.
    press(1, Qt::LeftButton, Qt::ControlModifier);
    press(4, Qt::LeftButton, Qt::ShiftModifier);
    window->RemoveB->click();
    EXPECT_EQ(finds(), QStringList({QStringLiteral("1"), QStringLiteral("6")}));
}

TEST_F(CleanUpFTest, CheckAllTouchesOnlyTheUseBoxes)
{
    showRows(4);
    // After checking and then unchecking all rows, every use box is off while the match case and
    // regExp boxes from showRows stay on.
    window->CheckAllCleanUpRows(QStringLiteral("check"));
    window->CheckAllCleanUpRows(QStringLiteral("uncheck"));
    for (const CleanerRow &row : window->TableContents().rows) {
        EXPECT_FALSE(row.enabled);
        EXPECT_TRUE(row.matchCase && row.regExp);
    }
}

TEST_F(CleanUpFTest, AWiderWindowWidensBothTextColumnsByHalfAndKeepsEdits)
{
    showRows(2);
    grid().item(0, CleanUpWindow::RepBy)->setText(QStringLiteral("edited"));
    const int narrow = window->minimumWidth();
    window->resize(narrow, 400);
    Settle();
    // An even text width: a half pixel goes to the even neighbour, so an odd one may give 64 or 66.
    const int extent = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int boxes = grid().columnWidth(CleanUpWindow::Case) + grid().columnWidth(CleanUpWindow::RegExp)
                      + grid().columnWidth(CleanUpWindow::Enabled);
    // The two text columns share the grid width less the scroll bar and the three box columns;
    // when that amount is odd the window is made one pixel wider, e.g. 301 becomes 302.
    const int base = narrow + (grid().width() - extent - boxes) % 2;
    window->resize(base, 400);
    Settle();
    const int before = grid().columnWidth(CleanUpWindow::RepWhat);
    // The 130 extra pixels are split in halves, so each text column gains 65.
    window->resize(base + 130, 400);
    Settle();
    EXPECT_EQ(grid().columnWidth(CleanUpWindow::RepWhat), before + 65);
    EXPECT_EQ(grid().columnWidth(CleanUpWindow::RepBy), before + 65);
    // The box column keeps its width, or its caption's where that is wider.
    EXPECT_EQ(grid().columnWidth(CleanUpWindow::RegExp),
              std::max(50, grid().horizontalHeader()->sectionSizeHint(CleanUpWindow::RegExp)));
    EXPECT_EQ(window->TableContents().rows.first().replacement, QStringLiteral("edited"));
    window->resize(100, 400);
    Settle();
    EXPECT_EQ(window->width(), narrow) << "never narrower than it opened";
}

TEST_F(CleanUpFTest, MarkupInARuleGoesThroughGridFileAndRunAsText)
{
    // The replacement holds a quote, a less-than sign, an ampersand and a closing tag, and all of
    // them must reach the book as plain text.
    const QString text = QStringLiteral("\" < & </TEXTAREA>");
    Load(QStringLiteral("<a><p>qqq</p></a>"));
    showRows(1);
    grid().item(0, CleanUpWindow::RepWhat)->setText(QStringLiteral("qqq"));
    grid().item(0, CleanUpWindow::RepBy)->setText(text);
    grid().item(0, CleanUpWindow::Enabled)->setCheckState(Qt::Checked);
    grid().item(0, CleanUpWindow::Case)->setCheckState(Qt::Unchecked);
    grid().item(0, CleanUpWindow::RegExp)->setCheckState(Qt::Unchecked);
    // Save runs with a current file name set and no dialog answer queued. The rows are cleared
    // before loading, so the row read back can only come from the file.
    CleanUpFileName = path("markup.dat");
    window->SaveB->click();
    window->RemoveAllCleanUpRows();
    ASSERT_TRUE(window->LoadCleanUpFile(CleanUpFileName));
    ASSERT_EQ(window->TableContents().rows.first().replacement, text);

    window->CleanWhere->setCurrentText(WholeBookScope);
    // Apply is pressed and released with the mouse, because it runs on the press, as the next test
    // shows.
    QTest::mousePress(window->ApplyB, Qt::LeftButton);
    QTest::mouseRelease(window->ApplyB, Qt::LeftButton);
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>") + text + QStringLiteral("</p>")));
    EXPECT_EQ(UndoStepCount, 2);
}

TEST_F(CleanUpFTest, ApplyRunsOnTheMouseButtonGoingDownOnly)
{
    showRows(0);
    window->AddCleanUpRow(QStringLiteral("last"));
    grid().item(0, CleanUpWindow::RepWhat)->setText(QStringLiteral("Alpha"));
    grid().item(0, CleanUpWindow::RepBy)->setText(QStringLiteral("Omega"));
    window->CleanWhere->setCurrentText(WholeBookScope);
    window->ApplyB->setFocus();
    // A space key on the focused button leaves the book saved, so the keyboard does not start a
    // run.
    QTest::keyClick(window->ApplyB, Qt::Key_Space);
    EXPECT_TRUE(BookSaved);
    QTest::mousePress(window->ApplyB, Qt::LeftButton);
    EXPECT_FALSE(BookSaved) << "the run does not wait for the release";
    QTest::mouseRelease(window->ApplyB, Qt::LeftButton);
    EXPECT_EQ(Lines().filter(QStringLiteral("Omega")).size(), 1);
}

TEST_F(CleanUpFTest, ARefusedFileDoesNotBecomeTheCurrentRuleFile)
{
    CleanUpFileName = path("good.dat");
    // good.dat, a valid rule file, becomes current first, so the refused load has a current file
    // to keep.
    ASSERT_TRUE(WriteCleanUpFile(CleanUpFileName, {WholeBookScope, {{QStringLiteral("kept"), QString()}}}));
    ASSERT_TRUE(window->LoadCleanUpFile(CleanUpFileName));
    QFile bad(path("bad.dat"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a rule file");
    bad.close();

    QString shown;
    // This answer reads the text of the message box that the failed load opens, then closes the
    // box.
    AnswerNextModal([&shown](QDialog *box) {
        shown = qobject_cast<QMessageBox *>(box)->text();
        box->close();
    });
    EXPECT_FALSE(window->LoadCleanUpFile(bad.fileName()));
    EXPECT_EQ(shown, QStringLiteral("cannot load file: bad file signature"));
    EXPECT_EQ(CleanUpFileName, path("good.dat"));
    window->SaveB->click();
    QFile reread(bad.fileName());
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), QByteArray("not a rule file")) << "save does not overwrite the refused file";

    // A dropped file goes the same way, 200 ms later.
    ASSERT_TRUE(WriteCleanUpFile(path("dropped.dat"), {FromCursorUpScope, {{QStringLiteral("dropped"), QString()}}}));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path("dropped.dat"))});
    // The drop is accepted at once, but the rows change only later: just after it the first find
    // is not yet "dropped", and WaitFor polls until it is.
    ASSERT_TRUE(window->DropCleanUpFile(mime));
    EXPECT_NE(finds().value(0), QStringLiteral("dropped"));
    EXPECT_TRUE(WaitFor([&] { return finds().value(0) == QStringLiteral("dropped"); }));
    EXPECT_EQ(CleanUpFileName, path("dropped.dat"));
    EXPECT_EQ(window->CleanWhere->currentText(), FromCursorUpScope);
}

TEST_F(CleanUpFTest, SaveAsAsksBeforeReplacingAndDeletingTheCurrentFileEmptiesTheTable)
{
    ASSERT_TRUE(WriteCleanUpFile(path("kept.dat"), {WholeBookScope, {}}));
    showRows(2);
    // The first answer picks the existing kept.dat and the second answers No to the question that
    // follows. kept.dat then still has no rows while the table has two, and no file becomes
    // current.
    AnswerNextModal([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        files->selectFile(path("kept.dat"));
        QMetaObject::invokeMethod(files, "accept");
    });
    AnswerNextModal([](QDialog *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); });
    window->SaveCleanUpFileAs();
    EXPECT_EQ(PendingModalAnswers(), 0);
    CleanUpTable file;
    ASSERT_EQ(ReadCleanUpFile(path("kept.dat"), file), CleanUpFileRead::Read);
    EXPECT_TRUE(file.rows.isEmpty());
    EXPECT_TRUE(CleanUpFileName.isEmpty());

    AnswerNextModal([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        // Only the file dialog is answered for a new name; the name becomes current and the title
        // shows the caption and the name.
        files->selectFile(path("new.dat"));
        QMetaObject::invokeMethod(files, "accept");
    });
    window->SaveCleanUpFileAs();
    EXPECT_EQ(CleanUpFileName, path("new.dat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Book Cleaner: new.dat"));

    // Deleting another file leaves the table; deleting the current one empties it.
    for (const char *name : {"kept.dat", "new.dat"}) {
        AnswerNextModal([&, name](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            files->selectFile(path(name));
            QMetaObject::invokeMethod(files, "accept");
        });
        window->DeleteCleanUpFiles();
        EXPECT_FALSE(QFile::exists(path(name)));
    }
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_TRUE(CleanUpFileName.isEmpty());
    // With no current file, the title is the caption alone.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Book Cleaner"));
}

// "delete file" takes the current rule file only when it is that very file: names differing in case
// are two files, and a path spelt another way is the same one.
TEST_F(CleanUpFTest, DeletingAFileOfAnotherCaseKeepsTheCurrentRulesAndTheirEdits)
{
    ASSERT_TRUE(WriteCleanUpFile(path("rules.dat"), {WholeBookScope, {{QStringLiteral("stored"), QString()}}}));
    ASSERT_TRUE(WriteCleanUpFile(path("Rules.dat"), {WholeBookScope, {}}));
    ASSERT_TRUE(window->LoadCleanUpFile(path("rules.dat")));
    // This empty row is still there after Rules.dat is deleted, as the rows "stored", "" show.
    window->AddCleanUpRow(QStringLiteral("last")); // an edit not saved yet
    const auto deleteThroughMenu = [&](const QString &chosen) {
        AnswerNextModal([chosen](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_TRUE(files);
            files->selectFile(chosen);
            QMetaObject::invokeMethod(files, "accept");
        });
        // The delete starts from the cleaner's menu, through the action found by its object name.
        window->MnuCLeanUp->findChild<QAction *>(QStringLiteral("MnDeleteCleanUpFile"))->trigger();
        EXPECT_EQ(PendingModalAnswers(), 0);
    };

    deleteThroughMenu(path("Rules.dat"));
    EXPECT_FALSE(QFile::exists(path("Rules.dat")));
    EXPECT_EQ(finds(), QStringList({QStringLiteral("stored"), QString()}));
    EXPECT_EQ(CleanUpFileName, path("rules.dat"));
    // After a load, the title shows the file name alone.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" rules.dat"));

    // A path through "/./" names rules.dat itself, so deleting it empties the table and clears the
    // current name.
    deleteThroughMenu(folder.path() + QStringLiteral("/./rules.dat"));
    EXPECT_FALSE(QFile::exists(path("rules.dat")));
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_TRUE(CleanUpFileName.isEmpty());
}

TEST_F(CleanUpFTest, AFileThatCannotBeDeletedIsSaidSoAndKeepsItsRules)
{
    ASSERT_TRUE(WriteCleanUpFile(path("rules.dat"), {WholeBookScope, {{QStringLiteral("stored"), QString()}}}));
    ASSERT_TRUE(window->LoadCleanUpFile(path("rules.dat")));
    AnswerNextModal([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        files->selectFile(path("rules.dat"));
        QMetaObject::invokeMethod(files, "accept");
    });
    QString shown;
    AnswerNextModal([&shown](QDialog *box) {
        shown = qobject_cast<QMessageBox *>(box)->text();
        box->close();
    });
    {
        // ReadOnlyFolder exists only inside this block, so the folder is read-only just while the
        // delete command runs.
        ReadOnlyFolder readOnly(folder.path());
        window->MnuCLeanUp->findChild<QAction *>(QStringLiteral("MnDeleteCleanUpFile"))->trigger();
    }
    EXPECT_EQ(PendingModalAnswers(), 0);
    // The failed delete names the full path in its message and leaves the file, the rows and the
    // current name as they were.
    EXPECT_EQ(shown, QStringLiteral("cannot delete file: ") + path("rules.dat"));
    EXPECT_TRUE(QFile::exists(path("rules.dat")));
    EXPECT_EQ(finds(), QStringList({QStringLiteral("stored")}));
    EXPECT_EQ(CleanUpFileName, path("rules.dat"));
}

TEST_F(CleanUpFTest, ReopeningShowsTheRuleFileAsStoredWithoutUnsavedEdits)
{
    CleanUpFileName = path("stored.dat");
    ASSERT_TRUE(WriteCleanUpFile(CleanUpFileName, {FromCursorDownScope, {{QStringLiteral("stored"), QString()}}}));
    ASSERT_TRUE(window->LoadCleanUpFile(CleanUpFileName));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" stored.dat"));
    window->AddCleanUpRow(QStringLiteral("last"));
    window->close();
    Settle();
    // Closing ends the window, so no open one is found. CleanUpF() then builds a new one, which
    // shows the stored rows, scope and title without the added row.
    ASSERT_EQ(OpenCleanUpF(), nullptr);
    window = CleanUpF();
    EXPECT_EQ(finds(), QStringList({QStringLiteral("stored")}));
    EXPECT_EQ(window->CleanWhere->currentText(), FromCursorDownScope);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" stored.dat"));
}
