// A copy of the program killed in the middle of a session, by a signal it
// cannot catch: the book it saved, the book kept for the next start and the
// settings stay whole on disk, and the next start, or the last copy to end,
// keeps what it saved.
#include "MainWindowTestSupport.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QProcess>
#include <QThread>

#include <QString>
#include <cstdio>

namespace {

constexpr char FolderVariable[] = "QUILLERY_KILLED_SESSION_FOLDER";
constexpr char ModeVariable[] = "QUILLERY_KILLED_SESSION_MODE";
constexpr char WorkingFileMark[] = "working file: ";

class KilledSessionTest : public BookSessionTest
{
};

// The session, run in a child process by the test below: it reopens the kept
// book, types and saves, says where its working file is, and then either
// waits with an unsaved edit or saves again and again until it is killed.
TEST_F(KilledSessionTest, DISABLED_SessionToBeKilled)
{
    StartInFolderOf(FolderVariable);
    ScrollMode = QStringLiteral("MS"); // the caret keys move the caret: in "PM" they page
    Press(Qt::Key_End, Qt::ControlModifier);
    Type(" Saved");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    std::printf("%s%s\n", WorkingFileMark, qPrintable(CurrentHtml0File));
    std::fflush(stdout);
    const bool saving = qEnvironmentVariable(ModeVariable) == QLatin1String("saving");
    if (!saving)
        Type(" Unsaved");
    for (;;) {
        if (saving) {
            Type("x");
            ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
        }
        QTest::qWait(5); // the copy's typing pace until it is killed
    }
}

} // namespace

TEST_F(KilledSessionTest, KilledCopyLosesNothingThatWasSavedOrKept)
{
    const struct
    {
        const char *mode;
        int killAfterMs;
    } cases[] = {
        {"idle", 100}, // killed with an edit not saved
        {"saving", 300}, // killed while it writes the book again and again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        StartOnStory();
        CloseAndWait();
        UnloadForm1();
        const QByteArray kept = Read(Path("LastFile/Story.html0"));
        const QByteArray settings = Read(Path("Quillery.ini"));
        ASSERT_TRUE(kept.endsWith("</BODY></HTML>"));
        ASSERT_FALSE(settings.isEmpty());

        QProcess session;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(FolderVariable, dir.path());
        environment.insert(ModeVariable, c.mode);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        session.setProcessEnvironment(environment);
        session.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_also_run_disabled_tests", "--gtest_filter=KilledSessionTest.DISABLED_SessionToBeKilled"});
        QString workingFile;
        (void)WaitFor([&] {
            while (session.canReadLine()) {
                const QByteArray line = session.readLine().trimmed();
                if (line.startsWith(WorkingFileMark))
                    workingFile = QString::fromLocal8Bit(line.mid(int(qstrlen(WorkingFileMark))));
            }
            return !workingFile.isEmpty() || session.state() == QProcess::NotRunning;
        });
        ASSERT_FALSE(workingFile.isEmpty()) << session.readAll().constData();
        QThread::msleep(c.killAfterMs); // the kill lands at a chosen moment of the copy's work: the time is the case
        session.kill();
        ASSERT_TRUE(WaitForFinished(session));
        ASSERT_EQ(session.exitStatus(), QProcess::CrashExit) << "the session ended before it was killed";

        // The working book is one the copy saved, whole.
        const QByteArray saved = Read(workingFile);
        EXPECT_TRUE(saved.contains("My name is Ann. Saved")) << saved.constData();
        EXPECT_TRUE(saved.endsWith("</BODY>\r\n</HTML>\r\n")) << saved.constData();
        EXPECT_FALSE(saved.contains("Unsaved"));
        // What the last close kept is as it left it.
        EXPECT_EQ(Read(Path("LastFile/Story.html0")), kept);
        EXPECT_EQ(Read(Path("Quillery.ini")), settings);

        // The next start opens what the copy saved, not the older kept book, and
        // keeps it through the next close (a missing book would ask a message
        // nobody answers).
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            Start(QString());
            EXPECT_EQ(form->windowTitle(), "Story");
            const QString text = form->FileDoc->body().innerText();
            EXPECT_TRUE(text.contains("My name is Ann. Saved")) << text.toStdString();
            EXPECT_FALSE(text.contains("Unsaved"));
            EXPECT_EQ(RecentBookNames.count("Story"), 2); // the older kept version stays listed
            CloseAndWait();
            UnloadForm1();
        }
    }
}

// A second copy killed after a save while this copy runs: this copy, ending
// last, keeps what the other saved before Temp goes, as an entry behind its
// own book.
TEST_F(KilledSessionTest, LastCopyToEndKeepsWhatAKilledCopySaved)
{
    StartOnStory();
    {
        // What the killed copy left: its saved book and a book it only converted.
        const ScopedChange otherCopy(InstanceSerial, qint16(InstanceSerial + 1));
        const QString saved = InstanceTempFolderPath() + "/1/Tale.html0";
        Write(saved, "<HTML><BODY><DIV>A tale saved by the copy that was killed.</DIV></BODY></HTML>");
        ASSERT_TRUE(NoteBookSaved(saved, Path("books/Tale.txt")));
        Write(InstanceTempFolderPath() + "/2/Draft.html0", "<HTML><BODY><DIV>Only converted.</DIV></BODY></HTML>");
    }
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(form->windowTitle(), "Story");
    ASSERT_EQ(RecentBookNames.value(1), "Tale");
    EXPECT_EQ(RecentBookFiles.value(1), Path("books/Tale.txt"));
    EXPECT_FALSE(RecentBookNames.contains("Draft"));
    const int before = loads;
    form->mnuRecDocs[1]->trigger();
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_TRUE(form->FileDoc->body().innerText().contains("A tale saved by the copy that was killed."));
    CloseAndWait();
}
