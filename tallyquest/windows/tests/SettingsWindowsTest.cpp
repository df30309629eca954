#include "TallyquestWindowFixture.h"

#include "tallyquest/engine/Drives.h"
#include "tallyquest/windows/ChoosePathF.h"
#include "tallyquest/windows/SettingsF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

namespace {

class SettingsWindowsTest : public TallyquestWindowFixture
{
protected:
    void SetUp() override
    {
        TallyquestWindowFixture::SetUp();
        const QString root = folder.path();
        SetVolumeTable([root] {
            return QVector<MountedVolume> {{"/", "ext4"}, {root, "ext4"}, {"/media/cdrom", "iso9660", false}};
        });
    }
    void TearDown() override
    {
        SetVolumeTable({});
        TallyquestWindowFixture::TearDown();
    }
    QStringList Entries()
    {
        QStringList entries;
        QListWidget *list = SettingsF()->LibraryPathsL;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " [x]" : "");
        return entries;
    }
};

TEST_F(SettingsWindowsTest, RemoveNeedsATickAndTheLastRemovalEmptiesTheFolderBox)
{
    SaveSettings({"/a/", "/b/"});
    SearchFolderChecked = {false, false, false};
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 9000, 6000}));
    SettingsForm *s = SettingsF();
    QListWidget *list = s->LibraryPathsL;
    list->setCurrentRow(1);
    s->RemoveB->click();
    EXPECT_EQ(Entries(), QStringList({"/a/", "/b/"}));

    list->item(0)->setCheckState(Qt::Checked);
    s->RemoveB->click(); // the highlighted one goes, not the ticked one
    EXPECT_EQ(Entries(), QStringList({"/a/ [x]"}));
    EXPECT_EQ(TallyquestF()->DirToSearchB->currentText(), "/a/");
    EXPECT_EQ(SearchFolderCount, 1);

    list->setCurrentRow(0);
    s->RemoveB->click();
    EXPECT_EQ(Entries(), QStringList());
    EXPECT_EQ(SearchFolderCount, 0);
    EXPECT_EQ(TallyquestF()->DirToSearchB->count(), 0);
    EXPECT_EQ(TallyquestF()->DirToSearchB->currentText(), "");
}

TEST_F(SettingsWindowsTest, ExtensionsAreTrimmedAndLowerCasedOnClose)
{
    SaveSettings({});
    SettingsForm *s = SettingsF();
    s->show();
    s->ExtsT->setText(" TXT;Doc ");
    s->close();
    EXPECT_EQ(ExtensionList, "txt;doc");
    s->DefaultB->click();
    s->FillArraysFromControls();
    EXPECT_EQ(ExtensionList, "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml");
}

TEST_F(SettingsWindowsTest, AddPathPutsTheFolderTickedAtTheTop)
{
    SaveSettings({books + "/"});
    ShowChoosePathF();
    ChoosePathForm *c = ChoosePathF();
    // The first ticked folder preselects its drive and shows the folder.
    QToolButton *drive = c->DriveButton(folder.path() + "/");
    ASSERT_TRUE(drive);
    EXPECT_TRUE(drive->isChecked());
    EXPECT_EQ(QDir::cleanPath(c->ShownFolder()), books);
    c->AddPathB->click();
    c->AddPathB->click();
    EXPECT_EQ(Entries(), QStringList({books + "/ [x]", books + "/ [x]", books + "/ [x]"}));
    EXPECT_EQ(SearchFolderCount, 3);

    QToolButton *root = c->DriveButton("/");
    ASSERT_TRUE(root);
    root->click();
    EXPECT_FALSE(drive->isChecked());
    EXPECT_EQ(c->ShownFolder(), "/");
    c->AddPathB->click();
    EXPECT_EQ(Entries().first(), "/ [x]");

    QString message;
    AnswerMessage(message);
    c->ShowFolder(books);
    ASSERT_EQ(c->ShownFolder(), books);
    QDir(books).removeRecursively();
    c->AddPathB->click();
    EXPECT_EQ(message, "path " + books + " does not exist");
    EXPECT_EQ(Entries().size(), 4);
}

TEST_F(SettingsWindowsTest, ADriveThatIsNotReadyBeepsAndStaysReleased)
{
    SaveSettings({});
    ShowChoosePathF();
    ChoosePathForm *c = ChoosePathF();
    QToolButton *root = c->DriveButton("/");
    root->click();
    QToolButton *cd = c->DriveButton("/media/cdrom/");
    ASSERT_TRUE(cd);
    QString message;
    AnswerMessage(message);
    cd->click();
    EXPECT_EQ(message, "Drive /media/cdrom/ is not ready");
    EXPECT_FALSE(cd->isChecked());
    EXPECT_TRUE(root->isChecked());
}

} // namespace
