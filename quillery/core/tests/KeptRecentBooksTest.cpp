#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

class SavedBooks : public TemporaryProgramFolder
{
protected:
    void SetUp() override
    {
        TemporaryProgramFolder::SetUp();
        programFolder.pointAt(dir);
        programPaths.values().LastFileFolder.clear();
        SetDefaultRecentLists();
    }
    void TearDown() override
    {
        SetDefaultRecentLists();
        TemporaryProgramFolder::TearDown();
    }
    // A book's working file in the work folder `number` of the copy `serial`,
    // saved by the user or only converted.
    QString WorkingFile(int serial, int number, const QString &name, bool saved)
    {
        const ScopedChange copy(InstanceSerial, qint16(serial));
        const QString file = InstanceTempFolderPath() + "/" + QString::number(number) + "/" + name + ".html0";
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeBytes(file, name.toUtf8());
        if (saved) {
            EXPECT_TRUE(NoteBookSaved(file, dir + "/books/" + name + ".txt"));
        }
        return file;
    }
    QStringList Kept() const { return QDir(KeptBooksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    ScopedProgramPaths programPaths; // LastFileFolder is cleared by SetUp
    ScopedProgramFolder programFolder;
};

} // namespace

// The last copy to end takes what killed copies saved out of Temp: not its own
// work folders, not books only converted, nothing outside a copy's folder.
TEST_F(SavedBooks, RescueTakesOnlyWhatCopiesNoLongerRunningSaved)
{
    const QString own = WorkingFile(1, 1, "Own", true);
    WorkingFile(2, 1, "Tale", true);
    const QString draft = WorkingFile(2, 2, "Draft", false);
    WorkingFile(3, 1, "Tale", true);
    // A list that names a folder outside its copy's own is not followed.
    QFile list(dir + "/Temp/tmp3/SavedWork.lst");
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write("../tmp1/1\n");
    list.close();

    const RescuedWork rescued = RescueSavedWorkFolders(dir + "/Temp", dir + "/Temp/tmp1");
    EXPECT_EQ(rescued.notRescued, QStringList {});
    EXPECT_EQ(rescued.keptFolders.size(), 2);
    EXPECT_EQ(Kept(), (QStringList {"Tale", "Tale (2)"}));
    EXPECT_EQ(readBytes(KeptBooksFolder() + "/Tale (2)/Tale.html0"), "Tale");
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(draft));
    EXPECT_FALSE(QDir(dir + "/Temp/tmp2/1").exists());
}

// Opening a book's source again: its older entry gives way to the new
// conversion, unless it holds what the user saved.
TEST_F(SavedBooks, OlderEntryWithSavedEditsStaysBesideTheNewConversion)
{
    programPaths.values().LastFileFolder = dir + "/LastFile";
    const struct
    {
        bool saved;
        QStringList names;
    } cases[] = {
        {true, {"tiny", "tiny"}},
        {false, {"tiny"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        QDir(dir + "/LastFile").removeRecursively();
        QDir().mkpath(dir + "/LastFile");
        const QString older = dir + "/LastFile/tiny.html0";
        writeBytes(older, "edited");
        if (c.saved) {
            ASSERT_TRUE(NoteBookSaved(older, dir + "/books/tiny.txt"));
        }
        EXPECT_EQ(HoldsSavedEdits(older), c.saved);
        SetDefaultRecentLists();
        RecentBookNames[0] = "tiny";
        RecentBookFiles[0] = dir + "/books/tiny.txt";
        RecentHtml0Files[0] = older;

        CurrentBookFile = dir + "/books/tiny.txt";
        CurrentHtml0File = WorkingFile(1, 2, "tiny", false);
        CurrentBookName = "tiny";
        AddCurrentBookToRecent();
        EXPECT_EQ(RecentBookNames, c.names);
        EXPECT_EQ(RecentHtml0Files.value(0), CurrentHtml0File);
        if (c.saved) {
            EXPECT_EQ(RecentHtml0Files.value(1), older);
        }
    }
}

// The note goes only beside the program's own copies of a book, never beside
// the user's files.
TEST_F(SavedBooks, NoNoteBesideTheUsersOwnFiles)
{
    const QString own = dir + "/books/tiny.html0";
    QDir().mkpath(dir + "/books");
    writeBytes(own, "the user's book");
    EXPECT_TRUE(NoteBookSaved(own, own));
    EXPECT_EQ(QDir(dir + "/books").entryList(QDir::Files), QStringList {"tiny.html0"});
    EXPECT_FALSE(HoldsSavedEdits(own));
}
