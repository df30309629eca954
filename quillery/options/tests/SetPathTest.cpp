/*
 * Checks the output-folder window: what it shows on load, and what Done, the close box and the
 * folder chooser write back to the ten folder globals. It also checks how the chooser, when opened
 * from elsewhere, loads the window. Modal dialogs are answered through the seam, and AllFolders
 * and AllDefaults list the globals in matching order so whole sets can be compared.
 */
#include "quillery/options/SetPathF.h"

#include "platform/forms/ModalSeam.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct OutputFolders : ::testing::Test
{
    // A real temporary folder the chooser can return; it is removed together with the fixture.
    QTemporaryDir chosen;

    void SetUp() override
    {
        SetDefaultSettings();
        ClearModalAnswers();
        // Resetting the count lets a test check afterwards that no modal dialog went unanswered.
        ResetUnansweredModals();
    }
    void TearDown() override
    {
        if (SetPathFExists())
            SetPathF().close();
        QApplication::processEvents();
        ClearModalAnswers();
    }
    // The chooser answers with `folder`, or is cancelled when it is empty.
    static void AnswerChooser(const QString &folder)
    {
        // The folder is captured by value because the handler runs later, when the chooser opens.
        // The chooser is pointed at the parent folder and then selects the folder itself.
        AnswerNextModal([folder](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_TRUE(files);
            if (folder.isEmpty()) {
                files->reject();
                return;
            }
            files->setDirectory(QFileInfo(folder).path());
            files->selectFile(folder);
            dialog->done(QDialog::Accepted);
        });
    }
    static void AnswerMessage(QString &text)
    {
        AnswerNextModal([&text](QDialog *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                text += label->text();
            box->close();
        });
    }
    static QStringList AllFolders()
    {
        return {RbOutputFolder, LitOutputFolder, PalmOutputFolder, HiebookOutputFolder, Fb2OutputFolder,
                ImpOutputFolder, BookImgOutputFolder, FranklinOutputFolder, PsionOutputFolder, LwOutputFolder};
    }
    // Index 7 pairs FranklinOutputFolder with EbmDefaultFolder, the default the Franklin folder
    // takes.
    static QStringList AllDefaults()
    {
        return {RbDefaultFolder, LitDefaultFolder, PalmDefaultFolder, HiebookDefaultFolder, Fb2DefaultFolder,
                ImpDefaultFolder, BookImgDefaultFolder, EbmDefaultFolder, PsionDefaultFolder, LwDefaultFolder};
    }
};

// An empty Franklin folder is filled with the EBM default on load, and only the Fb2 and Lw rows
// have their edit boxes visible.
TEST_F(OutputFolders, LoadingShowsTheTwoFoldersAndFillsAnEmptyFranklinFolder)
{
    Fb2OutputFolder = "/books/fb2";
    FranklinOutputFolder.clear();
    ShowSetPathF();
    SetPathWindow &window = SetPathF();
    EXPECT_EQ(window.windowTitle(), " Choose output directories for your e-books");
    EXPECT_EQ(window.PathFb2T->text(), "/books/fb2");
    EXPECT_EQ(window.PathLwT->text(), LwOutputFolder);
    EXPECT_EQ(FranklinOutputFolder, EbmDefaultFolder);
    EXPECT_TRUE(EbmDefaultFolder.endsWith("/EBM"));
    // Only the two rows' boxes are on view.
    int shownBoxes = 0;
    for (QLineEdit *box : window.findChildren<QLineEdit *>())
        shownBoxes += box->isVisible();
    EXPECT_EQ(shownBoxes, 2);
}

// Done closes the window. A text of spaces falls back to the Lw default, while any other text is
// kept untrimmed and unchecked.
TEST_F(OutputFolders, DoneStoresTypedFoldersAndBlankOnesFallBackToTheirDefault)
{
    RbOutputFolder = "/kept/rb";
    ShowSetPathF();
    SetPathWindow &window = SetPathF();
    window.PathFb2T->setText("  /no/such folder ");
    window.PathLwT->setText("   ");
    window.exit->click();
    QApplication::processEvents();
    EXPECT_FALSE(SetPathFExists());
    EXPECT_EQ(Fb2OutputFolder, "  /no/such folder "); // stored as typed, not checked
    EXPECT_EQ(LwOutputFolder, LwDefaultFolder);
    EXPECT_EQ(RbOutputFolder, "/kept/rb"); // the hidden rows give back what they held
}

// The close box discards typed text, but DefaultB and the chooser write their globals at once.
// After closing, every folder is therefore a default except Fb2 at index 4, which holds the chosen
// folder.
TEST_F(OutputFolders, TheCloseBoxKeepsDefaultsAndChosenFoldersButNotTypedText)
{
    const QStringList before = AllFolders();
    ShowSetPathF();
    SetPathF().PathLwT->setText("/typed");
    SetPathF().close();
    QApplication::processEvents();
    EXPECT_EQ(AllFolders(), before);

    RbOutputFolder = "/old/rb";
    ShowSetPathF();
    SetPathF().DefaultB->click();
    AnswerChooser(chosen.path());
    SetPathF().PathFb2B_Click();
    SetPathF().close();
    QApplication::processEvents();
    QStringList expected = AllDefaults();
    expected[4] = chosen.path();
    EXPECT_EQ(AllFolders(), expected);
}

TEST_F(OutputFolders, TheChooserCancelledOrGivingAMissingFolderChangesNothing)
{
    Fb2OutputFolder = "/before";
    ShowSetPathF();
    SetPathWindow &window = SetPathF();
    AnswerChooser({});
    window.PathFb2B_Click();
    // No pending answer left means the chooser did open and was cancelled.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(Fb2OutputFolder, "/before");

    const QString gone = chosen.path() + "/gone";
    QDir().mkpath(gone);
    // The folder exists when it is selected but is deleted before the chooser is accepted. The
    // window therefore sees a missing folder, reports it and keeps both the global and its box
    // unchanged.
    AnswerNextModal([gone](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        files->selectFile(gone);
        QDir(gone).removeRecursively(); // vanishes while the chooser is open
        dialog->done(QDialog::Accepted);
    });
    QString message;
    AnswerMessage(message);
    window.PathFb2B_Click();
    EXPECT_EQ(message, "Error\r\nThe path was not chosen");
    EXPECT_EQ(Fb2OutputFolder, "/before");
    EXPECT_EQ(window.PathFb2T->text(), "/before");
    EXPECT_EQ(UnansweredModals(), 0);
}

// BrowseForFolder loads the window hidden to own the chooser. A cancelled chooser returns 0 as
// text, and the load still fills the empty Franklin folder.
TEST_F(OutputFolders, TheChooserFromElsewhereLoadsTheWindowHiddenAsItsOwner)
{
    FranklinOutputFolder.clear();
    QWidget *owner = nullptr;
    AnswerNextModal([&owner](QDialog *dialog) {
        owner = dialog->parentWidget();
        dialog->reject();
    });
    EXPECT_EQ(BrowseForFolder("Choose path for the files to join"), "0");
    ASSERT_TRUE(SetPathFExists());
    EXPECT_EQ(owner, &SetPathF());
    EXPECT_FALSE(SetPathF().isVisible());
    EXPECT_EQ(FranklinOutputFolder, EbmDefaultFolder);
}

} // namespace
