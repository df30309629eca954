#include "platform/process/DesktopActions.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Outside programs that write the arguments they were given, one a line, into a file of the folder.
class DesktopActionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = tmp.path();
        QDir().mkpath(dir + "/Tools");
        QDir().mkpath(dir + "/share/applications");
        SetOutsideProgramFolder(dir);
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (dir + "/share").toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); // no file manager to ask
        Recorder("xdg-open", "open.out");
        Recorder("viewer", "viewer.out");
        writeScript(dir + "/Tools", "xdg-mime", "echo fakeview.desktop");
        writeBytes(dir + "/share/applications/fakeview.desktop",
                   "[Desktop Entry]\nName=Viewer\nExec=" + dir.toUtf8() + "/Tools/viewer --view %f\n");
    }
    void TearDown() override
    {
        SetOutsideProgramFolder(QString());
        qputenv("XDG_DATA_HOME", oldData);
    }
    // The list is renamed into place once whole: the shell creates the file before the first line.
    void Recorder(const QString &name, const QString &out)
    {
        const QByteArray path = (dir + "/" + out).toUtf8();
        writeScript(dir + "/Tools", name,
                    "for a in \"$@\"; do echo \"$a\"; done > '" + path + ".part'\nmv '" + path + ".part' '" + path + "'");
    }
    QStringList Arguments(const QString &out)
    {
        const QString path = dir + "/" + out;
        (void)WaitFor([&path] { return QFile::exists(path); });
        return QString::fromUtf8(readBytes(path)).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tmp;
    QString dir;
    QByteArray oldData;
};

TEST_F(DesktopActionsTest, ProgramsGetThePathAsOneArgumentNeverThroughAShell)
{
    const QString book = dir + "/Марш Анна_\"$(touch shell-ran)\" 'x'.txt";
    writeBytes(book, "text");
    ASSERT_TRUE(RunDesktopAction(DesktopAction::OpenAsText, book));
    EXPECT_EQ(Arguments("viewer.out"), QStringList({"--view", book}));

    ASSERT_TRUE(RunDesktopAction(DesktopAction::ShowInFileManager, book));
    EXPECT_EQ(Arguments("open.out"), QStringList({dir}));
    QFile::remove(dir + "/open.out");

    ASSERT_TRUE(RunDesktopAction(DesktopAction::Open, book));
    EXPECT_EQ(Arguments("open.out"), QStringList({book}));
    EXPECT_FALSE(QFile::exists(dir + "/shell-ran"));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/shell-ran"));
}

// A text viewer that runs in a terminal shows nothing when started without one: the desktop's opener is asked.
TEST_F(DesktopActionsTest, ATerminalViewerIsLeftToTheOpener)
{
    const QString book = dir + "/book.txt";
    writeBytes(book, "text");
    writeBytes(dir + "/share/applications/fakeview.desktop",
               "[Desktop Entry]\nName=Viewer\nExec=" + dir.toUtf8() + "/Tools/viewer --view %f\nTerminal=true\n");
    ASSERT_TRUE(RunDesktopAction(DesktopAction::OpenAsText, book));
    EXPECT_EQ(Arguments("open.out"), QStringList({book}));
    EXPECT_FALSE(QFile::exists(dir + "/viewer.out"));
}

// An opener that starts is not yet a file opened: its exit status says whether it could do what it was asked.
// One that is still running after a few seconds runs the chosen program in its own place and counts as done.
TEST_F(DesktopActionsTest, TheOpenersExitStatusDecides)
{
    const QString book = dir + "/book.txt";
    writeBytes(book, "text");
    const struct
    {
        const char *opener;
        bool opened;
    } cases[] = {
        {"exit 0", true},         {"exit 4", false}, // the desktop's action failed
        {"exit 3", false}, // no program for the type
        {"kill -KILL $$", false}, // crashed
        {"exec sleep 7", true}, // runs the chosen program in its place
    };
    writeScript(dir + "/Tools", "viewer", "exit 1"); // the text viewer fails, so viewing falls back on the opener
    for (const auto &c : cases) {
        writeScript(dir + "/Tools", "xdg-open", c.opener);
        EXPECT_EQ(RunDesktopAction(DesktopAction::Open, book), c.opened) << c.opener;
        if (!c.opened) {
            EXPECT_FALSE(RunDesktopAction(DesktopAction::OpenAsText, book)) << c.opener;
            EXPECT_FALSE(RunDesktopAction(DesktopAction::ShowInFileManager, book)) << c.opener;
        }
    }
    // A viewer that opens the file leaves the opener alone.
    writeScript(dir + "/Tools", "viewer", "exit 0");
    writeScript(dir + "/Tools", "xdg-open", "exit 4");
    EXPECT_TRUE(RunDesktopAction(DesktopAction::OpenAsText, book));
}

TEST_F(DesktopActionsTest, TheTestSeamRecordsInsteadOfStarting)
{
    std::vector<DesktopRequest> requests;
    SetDesktopActionRecorder([&](const DesktopRequest &r) {
        requests.push_back(r);
        return true;
    });
    EXPECT_TRUE(RunDesktopAction(DesktopAction::OpenAsText, "/b/x.txt"));
    SetDesktopActionRecorder({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, DesktopAction::OpenAsText);
    EXPECT_EQ(requests[0].path, "/b/x.txt");
    QThread::msleep(200); // a start that must not happen has no condition to wait for: a started viewer writes by then
    EXPECT_FALSE(QFile::exists(dir + "/viewer.out"));
}

} // namespace
