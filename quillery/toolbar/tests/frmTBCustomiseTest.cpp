/*
 * Tests the toolbar customise dialog against the toolbar it edits. The dialog has two lists:
 * LVLeft holds the available entries and LVRight holds the toolbar's entries. Each test drives the
 * dialog's click handlers directly and then checks three things together: the lists' texts, the
 * record numbers behind the toolbar list, and the bar's buttons. The last test runs the dialog
 * modally through ShowCustomiseToolbar, with a scripted answer that AnswerNextModal queues before
 * the call.
 */
#include "ToolbarFixture.h"

#include "quillery/toolbar/frmTBCustomise.h"
#include "platform/forms/ModalSeam.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// Each test starts from the toolbar layout that is stored in the registry.
class CustomiseTest : public ToolbarFixture
{
protected:
    // Runs the fixture's setup, binds, then loads the stored layout, in that order.
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        Bind();
        tb.LoadTBFromReg();
    }

    // Collects the rows' captions from top to bottom.
    static QStringList Texts(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The toolbar list as record numbers; it always names the toolbar's buttons in order.
    QString Listed(const frmTBCustomise &dialog) const
    {
        QStringList tags;
        for (int i = 0; i < dialog.LVRight->count(); ++i)
            tags << dialog.LVRight->item(i)->data(Qt::UserRole + 1).toString();
        // Every call is also a check that the dialog's list and the toolbar's own Layout() agree.
        EXPECT_EQ(tags.join(QLatin1Char(',')), Layout());
        return tags.join(QLatin1Char(','));
    }
};

// With a stored layout of "4,1", the unused records c2, c3 and c5 become available. The two option
// boxes sit at an x beyond the dialog's width, so they are outside its visible area.
TEST_F(CustomiseTest, OpensWithBothListsAndTheOptionsOutOfSight)
{
    tb.LoadDefs();
    Store("Custom Toolbar", QStringLiteral("4,1"));
    tb.LoadTBFromReg();
    frmTBCustomise dialog(tb);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Customise Toolbar"));
    // The separator entry comes first, then the records that are not on the toolbar, in record
    // order.
    EXPECT_EQ(Texts(dialog.LVLeft), (QStringList{"   Separator", "c2", "c3", "c5"}));
    EXPECT_EQ(Listed(dialog), QStringLiteral("4,1"));
    EXPECT_GE(dialog.CboText->x(), dialog.width());
    EXPECT_GE(dialog.cboImages->x(), dialog.width());
}

TEST_F(CustomiseTest, AddRemoveAndMoveKeepListsToolbarAndRecordsInStep)
{
    frmTBCustomise dialog(tb);
    // Each add inserts before the selected toolbar entry, and the selection stays with that entry.
    // So three separators added at row 1 take the new records 6, 7 and 8, in that order, ahead of
    // record 2.
    dialog.LVRight->setCurrentRow(1);
    for (int i = 0; i < 3; ++i) {
        // Row 0 is the separator entry, which stays in the available list however often it is
        // added.
        dialog.LVLeft->setCurrentRow(0);
        dialog.cmdAdd_Click();
    }
    EXPECT_EQ(tb.ButtCount(), N + 3);
    EXPECT_EQ(Listed(dialog), QStringLiteral("1,6,7,8,2,3,4,5"));
    EXPECT_EQ(Texts(dialog.LVLeft), QStringList{"   Separator"});

    // A removed separator goes to the end of the available list and comes back as the same record.
    dialog.LVRight->setCurrentRow(2);
    dialog.cmdRemove_Click();
    // Record 7 is now off the toolbar, with Position 0, and is listed after the first separator
    // entry.
    EXPECT_EQ(Texts(dialog.LVLeft), (QStringList{"   Separator", "   Separator"}));
    EXPECT_EQ(tb.Record(7)->Position, 0);
    dialog.LVLeft->setCurrentRow(1);
    dialog.LVRight->setCurrentRow(0);
    // Re-adding that entry puts record 7 back without making a new record, so the button count
    // stays at N + 3.
    dialog.cmdAdd_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("7,1,6,8,2,3,4,5"));
    EXPECT_EQ(dialog.LVLeft->count(), 1);
    EXPECT_EQ(tb.ButtCount(), N + 3);

    // Moves at the ends change nothing; inside they swap and keep the selection.
    dialog.LVRight->setCurrentRow(0);
    dialog.cmdUp_Click();
    dialog.LVRight->setCurrentRow(7);
    dialog.cmdDown_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("7,1,6,8,2,3,4,5"));
    // With the selection on row 7, two moves up carry record 5 to row 5: first "3,5,4" at the end,
    // then "2,5,3,4".
    dialog.cmdUp_Click();
    dialog.cmdUp_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("7,1,6,8,2,5,3,4"));
    EXPECT_EQ(dialog.LVRight->currentRow(), 5);
    dialog.LVRight->setCurrentRow(0);
    dialog.cmdDown_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("1,7,6,8,2,5,3,4"));
    // Button 1 is record 7, which is a separator.
    EXPECT_EQ(bar->Button(1).Style, tbrSeparator);

    // Everything can go, and a command with nothing selected does nothing.
    while (dialog.LVRight->count() > 0) {
        dialog.LVRight->setCurrentRow(0);
        dialog.cmdRemove_Click();
    }
    EXPECT_EQ(bar->ButtonCount(), 0);
    dialog.LVRight->setCurrentRow(-1);
    dialog.cmdRemove_Click();
    dialog.cmdUp_Click();
    dialog.LVLeft->setCurrentRow(-1);
    dialog.cmdAdd_Click();
    EXPECT_EQ(bar->ButtonCount(), 0);
    // Into an empty toolbar list an entry goes to place 1.
    dialog.LVLeft->setCurrentRow(1);
    dialog.cmdAdd_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("1"));
}

TEST_F(CustomiseTest, ResetReturnsToTheOpeningAndDefaultToTheBuiltInLayout)
{
    tb.NoText = 1;
    frmTBCustomise dialog(tb);
    dialog.LVLeft->setCurrentRow(0);
    dialog.cmdAdd_Click();
    dialog.LVRight->setCurrentRow(3);
    dialog.cmdRemove_Click();
    // The text option and the image size are changed here, so that Reset has something to undo.
    dialog.CboText_Click(0);
    dialog.cboImages_Click(1);
    EXPECT_EQ(bar->Images(), &large);

    // Reset returns to the layout and options the dialog opened with. Record N + 1, the separator
    // added above, is dropped again (Position 0). NoText is back to 1, so the captions are empty.
    dialog.cmdReset_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(Texts(dialog.LVLeft), QStringList{"   Separator"});
    EXPECT_EQ(tb.Record(N + 1)->Position, 0);
    EXPECT_EQ(tb.NoText, 1);
    EXPECT_EQ(tb.LargeIcons, 0);
    EXPECT_EQ(bar->Images(), &small);
    EXPECT_TRUE(bar->Button(0).Caption.isEmpty());

    dialog.LVRight->setCurrentRow(0);
    dialog.cmdRemove_Click();
    dialog.cboImages_Click(1);
    // Default gives the built-in layout and options: captions shown and small images.
    dialog.cmdDefault_Click();
    EXPECT_EQ(Listed(dialog), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(Texts(dialog.LVLeft), QStringList{"   Separator"});
    EXPECT_EQ(tb.NoText, 0);
    EXPECT_EQ(tb.LargeIcons, 0);
    EXPECT_EQ(dialog.cboImages->currentIndex(), 0);
    EXPECT_EQ(bar->Button(0).Caption, QStringLiteral("c1"));
}

TEST_F(CustomiseTest, RemovedAddedSeparatorIsGoneAfterReopeningAndSaveOnlyCloses)
{
    int rebuilds = 0;
    // Counts the rebuilds that the layout changes trigger while the dialog is open.
    tb.AfterLayoutChange = [&rebuilds] { ++rebuilds; };
    AnswerNextModal([](QDialog *window) {
        auto *dialog = static_cast<frmTBCustomise *>(window);
        dialog->LVLeft->setCurrentRow(0);
        dialog->LVRight->setCurrentRow(0);
        dialog->cmdAdd_Click();
        dialog->LVRight->setCurrentRow(0);
        dialog->cmdRemove_Click();
        dialog->cmdClose->click();
    });
    // The scripted answer adds a separator, removes it again and closes. Reopening then shows only
    // the one separator entry and the layout "1,2,3,4,5".
    ShowCustomiseToolbar(tb, nullptr);
    EXPECT_GT(rebuilds, 0);
    EXPECT_EQ(UnansweredModals(), 0);
    frmTBCustomise reopened(tb);
    EXPECT_EQ(Texts(reopened.LVLeft), QStringList{"   Separator"});
    EXPECT_EQ(Listed(reopened), QStringLiteral("1,2,3,4,5"));
}

} // namespace
