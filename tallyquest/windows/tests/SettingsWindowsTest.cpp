/*
 * Tests the settings window and the folder chooser against a made-up volume table. The table holds
 * the root and the temporary folder as ready volumes, plus a CD drive marked false, which the
 * tests treat as not ready. They cover removing listed folders, the typed extension list as it is
 * stored and as it steers a search, adding folders from the chosen drive, and a drive that is not
 * ready. Entries reads the folder list back, with " [x]" after each ticked entry.
 */
#include "TallyquestWindowFixture.h"

#include "tallyquest/engine/BookRow.h"
#include "tallyquest/engine/Drives.h"
#include "tallyquest/windows/ChoosePathF.h"
#include "tallyquest/windows/SettingsF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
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
    // All slots are unticked, the unused first one included, and saved again, so the window loads
    // with nothing ticked.
    SearchFolderChecked = {false, false, false};
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 9000, 6000}));
    SettingsForm *s = SettingsF();
    QListWidget *list = s->LibraryPathsL;
    list->setCurrentRow(1);
    s->RemoveB->click();
    // With no ticked entry the remove does nothing, even with row 1 highlighted.
    EXPECT_EQ(Entries(), QStringList({"/a/", "/b/"}));

    list->item(0)->setCheckState(Qt::Checked);
    s->RemoveB->click(); // the highlighted one goes, not the ticked one
    EXPECT_EQ(Entries(), QStringList({"/a/ [x]"}));
    // The search window's folder box and the folder count follow the removal.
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
    // Closing the window trims the blanks and lower-cases the text.
    EXPECT_EQ(ExtensionList, "txt;doc");
    s->DefaultB->click();
    s->FillArraysFromControls();
    EXPECT_EQ(ExtensionList, "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml");
}

// The extensions as people type them, blanks after the separators included, find the books they name.
TEST_F(SettingsWindowsTest, TypedExtensionsFindTheirBooksWhateverTheBlanks)
{
    for (const char *name : {"Marsh_Winter.txt", "Marsh_Summer.doc", "Marsh_Spring.fb2", "Marsh notes"})
        Touch(name);
    SaveSettings({books + "/"});
    // A blank between two separators counts as an empty extension. It finds "Marsh notes", whose
    // type is empty.
    const struct
    {
        const char *typed;
        QStringList found;
    } cases[] = {
        {"txt; doc", {"doc", "txt"}},
        {" TXT ;  Doc ; fb2 ", {"doc", "fb2", "txt"}},
        {"txt; ; doc", {"", "doc", "txt"}},
        {"txt;doc; ", {"doc", "txt"}},
    };
    TallyquestForm *w = TallyquestF();
    for (const auto &c : cases) {
        // Each case opens the settings through the folder button and closes them with the close
        // button, as a user would, then searches again.
        QTest::mouseClick(w->PathB, Qt::LeftButton);
        SettingsForm *s = SettingsF();
        ASSERT_TRUE(s->isVisible()) << c.typed;
        s->ExtsT->clear();
        QTest::keyClicks(s->ExtsT, QString::fromUtf8(c.typed));
        QTest::mouseClick(s->CloseB, Qt::LeftButton);
        ASSERT_FALSE(s->isVisible()) << c.typed;
        w->FindWhatB->setText("marsh");
        QTest::mouseClick(w->FindB, Qt::LeftButton);
        QStringList types = Column(CellType);
        types.sort();
        EXPECT_EQ(types, c.found) << c.typed;
    }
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
    // The first ticked folder, books, lies on the temporary folder's volume, so that drive starts
    // pressed.
    EXPECT_EQ(QDir::cleanPath(c->ShownFolder()), books);
    c->AddPathB->click();
    c->AddPathB->click();
    // Each add puts the shown folder, ticked, into the list. The saved entry plus two adds makes
    // three.
    EXPECT_EQ(Entries(), QStringList({books + "/ [x]", books + "/ [x]", books + "/ [x]"}));
    EXPECT_EQ(SearchFolderCount, 3);

    QToolButton *root = c->DriveButton("/");
    ASSERT_TRUE(root);
    root->click();
    // Pressing another drive releases the first and shows that drive's root.
    EXPECT_FALSE(drive->isChecked());
    EXPECT_EQ(c->ShownFolder(), "/");
    c->AddPathB->click();
    // A new entry goes to the top of the list.
    EXPECT_EQ(Entries().first(), "/ [x]");

    QString message;
    AnswerMessage(message);
    c->ShowFolder(books);
    ASSERT_EQ(c->ShownFolder(), books);
    // The shown folder is gone before the add, so the add is refused with a message and the list
    // keeps its four entries.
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
    // The table marks the CD drive not ready, so pressing it shows the message, leaves it released
    // and keeps the root pressed.
    cd->click();
    EXPECT_EQ(message, "Drive /media/cdrom/ is not ready");
    EXPECT_FALSE(cd->isChecked());
    EXPECT_TRUE(root->isChecked());
}

} // namespace
