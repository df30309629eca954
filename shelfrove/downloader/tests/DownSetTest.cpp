/*
 * Tests of the downloader settings dialog. They check that it shows the shared settings, that "ok"
 * stores what was typed while the close box drops it, that "default" stores the defaults, that
 * browse and ok take only an existing folder, and that the toolbar opens the dialog modally. Each
 * modal dialog and message box is answered in advance through AnswerNextModal or AnswerBox. Every
 * test gets its own program folder and settings store from the fixture.
 */
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "DownloaderFixture.h"
#include "ScriptedServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

namespace {

struct Settings : DownloaderFixture
{
    void TearDown() override
    {
        // The dialog is unloaded before the fixture's teardown, so the next test's DownSet()
        // builds a new one from that test's settings.
        UnloadDownSet();
        DownloaderFixture::TearDown();
    }
    // Answers the next folder chooser with a folder, or cancels it when the folder is empty.
    static void AnswerChooser(const QString &chosen)
    {
        AnswerNextModal([chosen](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // Any other dialog, or an empty folder, is rejected as a cancelled chooser would be.
            if (!chooser || chosen.isEmpty()) {
                dialog->reject();
                return;
            }
            chooser->selectFile(chosen);
            dialog->done(QDialog::Accepted); // as the chooser's own button, without its checks

        });
    }
};

} // namespace

TEST_F(Settings, BoxesShowTheSettingsAndOkStoresThemAsTyped)
{
    // Set before DownSet() first builds the dialog, so its boxes show these values.
    DownProxyType = 2;
    DownProxyPassword = "secret";
    DownSetDialog *dialog = DownSet();
    EXPECT_EQ(dialog->windowTitle(), "Downloader Settings");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->OutPathB->text(), DownOutPath);
    EXPECT_EQ(dialog->ServerTypeB->currentIndex(), 2);
    EXPECT_EQ(dialog->PasswordB->echoMode(), QLineEdit::Password);
    // The field has room for the dots of a password of common length.
    const QChar dot(dialog->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialog->PasswordB));
    dialog->adjustSize();
    // Sixteen of the style's password characters must fit within the field's width after
    // adjustSize.
    EXPECT_GT(dialog->PasswordB->width(), dialog->PasswordB->fontMetrics().horizontalAdvance(QString(16, dot)));
    // "8o" is stored as typed, an unselected server type (-1) is stored as 0, and the checked hide
    // box is stored as 1.
    dialog->PortB->setText("8o");
    dialog->ServerTypeB->setCurrentIndex(-1);
    dialog->HideWin->setChecked(true);
    dialog->ok_Click();
    EXPECT_EQ(DownProxyPort, "8o");
    EXPECT_EQ(DownProxyType, 0);
    EXPECT_EQ(DownHideWindow, 1);
}

TEST_F(Settings, TypedEditsAreDroppedByTheCloseBoxButDefaultStays)
{
    DownProxyPort = "3128";
    DownProxyUser = "me";
    DownSet()->PortB->setText("9999");
    DownSet()->close();
    // The wait lets the close be handled before the value is checked.
    QTest::qWait(10);
    EXPECT_EQ(DownProxyPort, "3128");

    // "default" stores the defaults at once; the close that follows does not undo them.
    DownSet()->default_Click();
    DownSet()->close();
    EXPECT_EQ(DownProxyPort, "80");
    EXPECT_EQ(DownProxyUser, "guest");
    EXPECT_EQ(DownProxyPassword, "vizor@nowhere");
    EXPECT_EQ(DownOutPath, ProgramFolder + "/Downloads");
    EXPECT_EQ(DownHideWindow, 0);
}

TEST_F(Settings, BrowseStoresOnlyAnExistingFolder)
{
    const QString before = DownOutPath;
    // An empty answer cancels the chooser, and the output path stays as it was.
    AnswerChooser("");
    DownSet()->BrowseB_Click();
    EXPECT_EQ(DownOutPath, before);

    QString message;
    // A folder that does not exist brings an error box and leaves the path unchanged.
    AnswerChooser(folder.filePath("gone"));
    AnswerBox("", &message);
    DownSet()->BrowseB_Click();
    EXPECT_EQ(message, "Error\r\nThe path was not chosen");
    EXPECT_EQ(DownOutPath, before);

    QDir().mkpath(folder.filePath("books"));
    AnswerChooser(folder.filePath("books"));
    DownSet()->BrowseB_Click();
    EXPECT_EQ(DownOutPath, folder.filePath("books"));
    EXPECT_EQ(DownSet()->OutPathB->text(), folder.filePath("books"));
}

// A download into a folder that is not there would be fetched whole and then fail: "ok" refuses such a folder,
// as "browse" does, takes nothing of what was typed and keeps the dialog open for the user to mend the path.
TEST_F(Settings, OkRefusesAnOutputFolderThatIsNotThere)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("books")));
    Touch(folder.filePath("a file"));
    const QString before = DownOutPath;
    const struct
    {
        QString typed;
        QString why; // empty when the folder is taken
    } cases[] = {
        {folder.filePath("no such folder"), "no such folder: " + folder.filePath("no such folder")},
        {folder.filePath("a file"), "no such folder: " + folder.filePath("a file")},
        {"books", "not a whole path: books"}, // a folder of the working directory, wherever that is
        {"", "no folder is given"}, // the root
        {folder.filePath("books"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DownSetDialog *dialog = DownSet();
        dialog->show();
        dialog->OutPathB->setText(c.typed);
        // A valid port is typed too, to show that a refused folder takes nothing of what was
        // typed: the port stays at 80, the value of the fixture's fresh settings.
        dialog->PortB->setText("3128");
        QString message;
        const bool taken = c.why.isEmpty();
        // A box is answered only when a refusal is expected; the zero pending answers checked
        // below show that the box came exactly then.
        if (!taken)
            AnswerBox("", &message);
        dialog->ok->click();
        EXPECT_EQ(PendingModalAnswers(), 0);
        if (taken) {
            EXPECT_EQ(DownOutPath, c.typed);
            EXPECT_EQ(DownProxyPort, "3128");
            EXPECT_FALSE(dialog->isVisible());
        } else {
            EXPECT_EQ(message, "Error\r\nThe path was not chosen\r\n" + c.why);
            EXPECT_EQ(DownOutPath, before);
            EXPECT_EQ(DownProxyPort, "80");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->OutPathB->text(), c.typed);
            dialog->close();
        }
        // Each case unloads the dialog, so the next case's dialog shows the current output path.
        UnloadDownSet();
    }
    // No message box or dialog came up without an answer waiting for it.
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(Settings, ToolbarOpensTheDialogModally)
{
    bool wasModal = false;
    // The answer runs while the dialog is modal, so both the type of dialog and the stored port
    // can be checked from inside it.
    AnswerNextModal([&](QDialog *dialog) {
        wasModal = dialog->isModal() && qobject_cast<DownSetDialog *>(dialog);
        static_cast<DownSetDialog *>(dialog)->PortB->setText("8080");
        static_cast<DownSetDialog *>(dialog)->ok_Click();
    });
    DownloaderF()->Toolbar1_ButtonClick("Settings");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(DownProxyPort, "8080");
    // DownloaderF() created the window for this test, so the test deletes it.
    delete DownloaderF();
}
