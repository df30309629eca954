/*
 * Tests the count of running copies kept in ProgInstances.dat, whose first line holds the highest
 * serial handed out and whose second holds the number of copies running. Real concurrency comes
 * from CopyProcess, which runs this test executable again to execute only the disabled child test.
 * Parent and child talk through files. The child writes "<action> <serial>", waits for a release
 * file, then writes its count after "decrease", or exits without decreasing, as a crash would. The
 * fixture points the program folder at a temporary directory and resets BookSessionCounter. Later
 * tests check what a new start does with Temp when a killed copy left a saved book there.
 */
#include "platform/files/ProgramFolder.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <unistd.h>

namespace {

// Another running copy of the program: this test executable started again in
// child mode, in the same program folder.
class CopyProcess
{
public:
    // The child inherits the environment plus three variables naming its folder, file prefix and
    // mode. --gtest_also_run_disabled_tests is needed because the child test's name starts with
    // DISABLED_.
    CopyProcess(const QString &folder, const QString &name, const QString &mode)
        : outFile(folder + "/" + name + ".out")
        , releaseFile(folder + "/" + name + ".release")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LW_COPY_FOLDER", folder);
        env.insert("LW_COPY_NAME", name);
        env.insert("LW_COPY_MODE", mode);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceCopy.DISABLED_RunAsAnotherCopy"});
    }
    ~CopyProcess()
    {
        // Releasing first keeps the wait from hanging on a child still blocked on the release
        // file.
        release();
        (void)WaitForFinished(process);
    }
    // "<action> <serial>" once the copy has started up.
    QString registered()
    {
        (void)WaitFor([&] { return readBytes(outFile).contains('\n'); });
        // Waits until the first line is complete, then returns only that line.
        return QString::fromLatin1(readBytes(outFile)).section('\n', 0, 0);
    }
    void release()
    {
        QFile f(releaseFile);
        // Creating the empty file is the signal; its contents are never read.
        f.open(QIODevice::WriteOnly);
    }
    QString finished()
    {
        release();
        (void)WaitForFinished(process);
        // The second line is "after <count>", or empty if the child exited without decreasing.
        return QString::fromLatin1(readBytes(outFile)).section('\n', 1, 1);
    }

private:
    QString outFile, releaseFile;
    QProcess process;
};

class Instances : public TemporaryProgramFolder
{
protected:
    ScopedProgramFolder programFolder;
    void SetUp() override
    {
        TemporaryProgramFolder::SetUp();
        programFolder.pointAt(dir);
        // Reset so OpenBookWorkFolder numbers sessions from 1 in each test.
        BookSessionCounter = 0;
    }
    QByteArray counterFile() const { return readBytes(dir + "/ProgInstances.dat"); }
};

} // namespace

// Child mode of this executable; run only by CopyProcess.
TEST(InstanceCopy, DISABLED_RunAsAnotherCopy)
{
    const QString folder = qEnvironmentVariable("LW_COPY_FOLDER");
    const QString name = qEnvironmentVariable("LW_COPY_NAME");
    ASSERT_FALSE(folder.isEmpty());
    // The child takes the parent's folder so both share the counter file and Temp.
    SetProgramFileFolder(folder);
    ScopedProgramFolder programFolder(folder);
    QFile out(folder + "/" + name + ".out");
    // Unbuffered so each line reaches the file when written, since the parent polls it.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QString action = RegisterRunningCopy();
    const QString mode = qEnvironmentVariable("LW_COPY_MODE");
    if (mode == "crash after saving") {
        // A book edited and saved, with its picture, and one only converted.
        const QString saved = OpenBookWorkFolder() + "/Saved book.html0";
        writeBytes(saved, "<HTML>edited</HTML>");
        writeBytes(BookWorkFolder + "/LwIm__1.jpg", "picture");
        ASSERT_TRUE(NoteBookSaved(saved, folder + "/books/Saved book.txt"));
        writeBytes(OpenBookWorkFolder() + "/Converted.html0", "<HTML>converted</HTML>");
    }
    out.write(QString("%1 %2\n").arg(action).arg(InstanceSerial).toLatin1());
    (void)WaitFor([&] { return QFile::exists(folder + "/" + name + ".release"); });
    if (mode.startsWith("crash"))
        ::_exit(0); // ends without its "decrease", as a crash would
    UpdateInstanceCount("decrease");
    out.write(QString("after %1\n").arg(InstanceCount).toLatin1());
}

TEST_F(Instances, FirstCopyEmptiesTempAndLastLeavesNoCounter)
{
    QDir(dir).mkpath("Temp/tmp4/1");
    QFile(dir + "/Temp/tmp4/1/book.html0").open(QIODevice::WriteOnly);
    UpdateInstanceCount("ini");
    EXPECT_EQ(InstanceFile, dir + "/ProgInstances.dat");
    // The first copy writes serial 1 and count 1; it empties Temp but keeps the folder itself.
    EXPECT_EQ(counterFile(), " 1 \r\n 1 \r\n");
    EXPECT_TRUE(QDir(dir + "/Temp").exists());
    EXPECT_TRUE(QDir(dir + "/Temp").isEmpty());
    UpdateInstanceCount("read");
    EXPECT_EQ(InstanceSerial, 1);
    EXPECT_EQ(InstanceCount, 1);
    UpdateInstanceCount("decrease");
    EXPECT_EQ(InstanceCount, 0);
    // When the count reaches 0 the counter file is removed.
    EXPECT_FALSE(QFile::exists(dir + "/ProgInstances.dat"));
    EXPECT_FALSE(AnotherCopyIsRunning());
}

TEST_F(Instances, MissingCounterReadsAsZero)
{
    UpdateInstanceCount("read");
    // A missing file reads as serial 0 and count 0, and "increase" on it writes the same contents
    // as "ini".
    EXPECT_EQ(InstanceSerial, 0);
    EXPECT_EQ(InstanceCount, 0);
    UpdateInstanceCount("increase");
    EXPECT_EQ(counterFile(), " 1 \r\n 1 \r\n");
    UpdateInstanceCount("decrease");
    UpdateInstanceCount("Decrease"); // not an action: only sets InstanceFile
    EXPECT_FALSE(QFile::exists(dir + "/ProgInstances.dat"));
}

TEST_F(Instances, BookWorkFoldersOfACopy)
{
    InstanceSerial = 2;
    // Each call makes the next numbered folder under Temp/tmp<serial>, counting on from
    // BookSessionCounter.
    EXPECT_EQ(OpenBookWorkFolder(), dir + "/Temp/tmp2/1");
    EXPECT_EQ(OpenBookWorkFolder(), dir + "/Temp/tmp2/2");
    EXPECT_TRUE(QDir(dir + "/Temp/tmp2/1").exists());
    EXPECT_TRUE(QDir(dir + "/Temp/tmp2/2").exists());
    EXPECT_EQ(InstanceTempFolder, dir + "/Temp/tmp2");
}

TEST_F(Instances, SecondCopyEndsFirstThenTheLastCleansUp)
{
    CopyProcess first(dir, "first", "normal");
    EXPECT_EQ(first.registered(), "ini 1");
    EXPECT_TRUE(AnotherCopyIsRunning());
    // With a live copy running, registering gives "increase" and the next serial.
    EXPECT_EQ(RegisterRunningCopy(), "increase");
    EXPECT_EQ(InstanceSerial, 2);
    EXPECT_EQ(counterFile(), " 2 \r\n 2 \r\n");
    UpdateInstanceCount("decrease"); // this copy ends first
    EXPECT_EQ(InstanceCount, 1);
    // Serials are not reused: the first line stays 2 while the count drops.
    EXPECT_EQ(counterFile(), " 2 \r\n 1 \r\n");
    EXPECT_EQ(first.finished(), "after 0");
    EXPECT_FALSE(QFile::exists(dir + "/ProgInstances.dat"));
}

TEST_F(Instances, CrashedCopyDoesNotKeepTheLastOneWaiting)
{
    EXPECT_EQ(RegisterRunningCopy(), "ini");
    {
        CopyProcess crashing(dir, "crashing", "crash");
        EXPECT_EQ(crashing.registered(), "increase 2");
        EXPECT_EQ(counterFile(), " 2 \r\n 2 \r\n");
    } // the copy ends without "decrease"
    // The file still says 2, yet the dead copy is not counted as running. "decrease" then ends at
    // 0 rather than 1 and removes the file.
    EXPECT_FALSE(AnotherCopyIsRunning());
    UpdateInstanceCount("decrease");
    EXPECT_EQ(InstanceCount, 0);
    EXPECT_FALSE(QFile::exists(dir + "/ProgInstances.dat"));
}

// A copy killed after a save: the next start moves the saved book out of Temp
// before it empties it, and puts it at the top of the recent list.
TEST_F(Instances, NextStartKeepsWhatAKilledCopySaved)
{
    {
        CopyProcess killed(dir, "killed", "crash after saving");
        EXPECT_EQ(killed.registered(), "ini 1");
    } // the copy ends without "decrease", as a killed one does
    // With the killed copy gone this start is the first again. Temp is emptied only after the
    // saved book and its picture move to KeptBooks/<book name>.
    EXPECT_EQ(RegisterRunningCopy(), "ini");
    EXPECT_TRUE(QDir(dir + "/Temp").isEmpty());
    EXPECT_EQ(QDir(dir + "/KeptBooks").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"Saved book"});
    const QString kept = dir + "/KeptBooks/Saved book/Saved book.html0";
    EXPECT_EQ(readBytes(kept), "<HTML>edited</HTML>");
    EXPECT_EQ(readBytes(dir + "/KeptBooks/Saved book/LwIm__1.jpg"), "picture");

    // The settings of the run before name an older book; the saved one comes first, once.
    SetDefaultRecentLists();
    RecentBookNames[0] = "Older";
    RecentHtml0Files[0] = dir + "/LastFile/Older.html0";
    RecentViewZooms[0] = 3;
    // It returns the names it added and consumes the rescued list, so a second call finds nothing.
    EXPECT_EQ(AddSavedBooksToRecent(0, RescuedBooks()), QStringList {"Saved book"});
    EXPECT_EQ(RescuedBooks(), QStringList {});
    EXPECT_EQ(RecentBookNames, (QStringList {"Saved book", "Older"}));
    EXPECT_EQ(RecentHtml0Files.value(0), kept);
    EXPECT_EQ(RecentBookFiles.value(0), dir + "/books/Saved book.txt");
    // The new entry carries zoom 3, the same as the older entry.
    EXPECT_EQ(RecentViewZooms, (QList<qint32> {3, 3}));
    EXPECT_EQ(RecentCount, 2);
    // Resets the global recent lists so later tests start from defaults.
    SetDefaultRecentLists();
    UpdateInstanceCount("decrease");
}

TEST_F(Instances, NextStartThatCannotKeepASavedBookLeavesItOnTheDisk)
{
    {
        CopyProcess killed(dir, "killed", "crash after saving");
        EXPECT_EQ(killed.registered(), "ini 1");
    }
    // Nothing can be made under KeptBooks: it is a file.
    ASSERT_TRUE(QFile(dir + "/KeptBooks").open(QIODevice::WriteOnly));
    EXPECT_EQ(RegisterRunningCopy(), "ini");
    EXPECT_TRUE(QDir(dir + "/Temp").isEmpty());
    // When keeping fails, Temp is renamed to a single Temp.unsaved-<time> folder instead of being
    // emptied, with the saved book inside.
    const QStringList aside = QDir(dir).entryList({"Temp.unsaved-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    QDirIterator saved(dir + "/" + aside[0], {"Saved book.html0"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(saved.hasNext());
    EXPECT_EQ(readBytes(saved.next()), "<HTML>edited</HTML>");
    UpdateInstanceCount("decrease");
}

// Neither kept nor put aside: Temp stays whole with what the killed copy saved,
// and this copy works in a folder of its own beside it.
TEST_F(Instances, NextStartThatCannotPutTempAsideLeavesItWhole)
{
    {
        CopyProcess killed(dir, "killed", "crash after saving");
        EXPECT_EQ(killed.registered(), "ini 1");
    }
    ASSERT_TRUE(QFile(dir + "/KeptBooks").open(QIODevice::WriteOnly));
    // Every name the start could put Temp aside under is taken for the next minute.
    const QDateTime now = QDateTime::currentDateTime();
    // Timestamps from one second before to 59 after cover any moment the start could pick while
    // this test runs.
    for (int second = -1; second < 60; ++second)
        ASSERT_TRUE(QDir(dir).mkpath("Temp.unsaved-" + now.addSecs(second).toString(u"yyyyMMdd-HHmmss") + "/taken"));
    const QStringList savedBefore = [&] {
        QStringList files;
        QDirIterator it(dir + "/Temp", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }();
    ASSERT_FALSE(savedBefore.isEmpty());

    EXPECT_EQ(RegisterRunningCopy(), "ini");
    // Serial 2 gives this copy Temp/tmp2, clear of the killed copy's tmp1.
    EXPECT_EQ(InstanceSerial, 2);
    EXPECT_EQ(OpenBookWorkFolder(), dir + "/Temp/tmp2/1");
    for (const QString &file : savedBefore)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    QDirIterator saved(dir + "/Temp/tmp1", {"Saved book.html0"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(saved.hasNext());
    EXPECT_EQ(readBytes(saved.next()), "<HTML>edited</HTML>");
    UpdateInstanceCount("decrease");
}

TEST_F(Instances, CopiesStartedTogetherGetDifferentSerials)
{
    std::vector<std::unique_ptr<CopyProcess>> copies;
    // All three start before any has registered, so they race on the counter file.
    for (const char *name : {"a", "b", "c"})
        copies.push_back(std::make_unique<CopyProcess>(dir, name, "normal"));
    QStringList registered;
    for (auto &copy : copies)
        registered << copy->registered();
    registered.sort();
    // Sorting removes the race's order. Exactly one copy sees no other and gets "ini", and all
    // three serials differ.
    EXPECT_EQ(registered, QStringList({"increase 2", "increase 3", "ini 1"}));
    EXPECT_EQ(counterFile(), " 3 \r\n 3 \r\n");
    QStringList finished;
    for (auto &copy : copies)
        finished << copy->finished();
    // Copies are released in order, so only the last reports count 0.
    EXPECT_EQ(finished.last(), "after 0");
    EXPECT_FALSE(QFile::exists(dir + "/ProgInstances.dat"));
}
