#include "platform/word/KeptWordProcessor.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray SmallRtf = "{\\rtf1\\ansi{\\b Winter road}\\par Snow fell all day.\\par}";

// The processes of this test whose command line names a pipe of its kept
// word processor (the word processor itself; its starter names it too).
QList<int> keptProcesses()
{
    const QByteArray mark = QStringLiteral("name=lw-word-%1-%2-").arg(::getuid()).arg(::getpid()).toUtf8();
    QList<int> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray stat = readBytes("/proc/" + entry + "/stat");
        const int close = stat.lastIndexOf(')');
        const bool zombie = close > 0 && stat.size() > close + 2 && stat[close + 2] == 'Z';
        if (!zombie && readBytes("/proc/" + entry + "/cmdline").contains(mark))
            found.append(entry.toInt());
    }
    return found;
}

// The pipes of this test's word processors left in /tmp.
QStringList keptPipes()
{
    return QDir("/tmp").entryList({QStringLiteral("OSL_PIPE_%1_lw-word-%1-%2-*").arg(::getuid()).arg(::getpid())},
                                  QDir::System | QDir::Files);
}

bool pythonHasTheBridge()
{
    return QProcess::execute("/usr/bin/python3", {"-c", "import uno"}) == 0;
}

class KeptWordProcessorTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString dir;
    QByteArray oldTmpDir;
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path();
        QDir().mkpath(dir + "/Tools");
        QDir().mkpath(dir + "/user-tmp");
        ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/Tools/wordconvert.py", dir + "/Tools/wordconvert.py"));
        SetOutsideProgramFolder(dir);
        // The user's own temporary folder, to see what is left in it.
        oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", (dir + "/user-tmp").toUtf8());
        writeBytes(dir + "/note.rtf", SmallRtf);
        writeBytes(dir + "/other.rtf", "{\\rtf1\\ansi Second book\\par}");
    }
    void TearDown() override
    {
        SetOutsideProgramFolder(QString());
        qputenv("TMPDIR", oldTmpDir);
    }
    WordRequest request(const QString &name, const QString &destination = "book") const
    {
        WordRequest r;
        r.inputPath = dir + "/" + name;
        r.target = WordTargetHtml;
        r.workFolder = dir + "/Temp";
        r.destinationFolder = dir + "/" + destination;
        return r;
    }
    QStringList leftInUserTmp() const
    {
        return QDir(dir + "/user-tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
    bool realWordProcessor() const { return !FindOutsideProgram(WordProgramName).isEmpty() && pythonHasTheBridge(); }
};

} // namespace

TEST_F(KeptWordProcessorTest, TwoConversionsShareOneProcessWriteWhatAOneOffRunWritesAndLeaveNothing)
{
    if (!realWordProcessor())
        GTEST_SKIP() << "no word processor with a Python bridge here";
    {
        KeptWordProcessor kept;
        EXPECT_TRUE(kept.startsOnNextConversion());
        const std::optional<WordResult> first = kept.convert(request("note.rtf"));
        ASSERT_TRUE(first.has_value());
        ASSERT_EQ(first->outcome, WordOutcome::Done);
        EXPECT_EQ(first->outputPath, dir + "/book/note.html");
        const qint64 process = kept.processId();
        ASSERT_GT(process, 0);
        EXPECT_FALSE(kept.startsOnNextConversion());

        const std::optional<WordResult> second = kept.convert(request("other.rtf"));
        ASSERT_TRUE(second.has_value());
        ASSERT_EQ(second->outcome, WordOutcome::Done);
        EXPECT_TRUE(readBytes(second->outputPath).contains("Second"));
        EXPECT_EQ(kept.processId(), process);

        const WordResult oneOff = RunOneOffWordConversion(request("note.rtf", "one-off"));
        ASSERT_EQ(oneOff.outcome, WordOutcome::Done);
        EXPECT_EQ(readBytes(first->outputPath), readBytes(oneOff.outputPath));
        EXPECT_FALSE(keptProcesses().isEmpty());
    }
    EXPECT_TRUE(keptProcesses().isEmpty());
    EXPECT_TRUE(keptPipes().isEmpty()) << keptPipes().join(' ').toStdString();
    EXPECT_TRUE(leftInUserTmp().isEmpty()) << leftInUserTmp().join(' ').toStdString();
}

TEST_F(KeptWordProcessorTest, AKilledProcessIsStartedAgain)
{
    if (!realWordProcessor())
        GTEST_SKIP() << "no word processor with a Python bridge here";
    KeptWordProcessor kept;
    ASSERT_EQ(kept.convert(request("note.rtf")).value_or(WordResult()).outcome, WordOutcome::Done);
    const qint64 killed = kept.processId();
    ASSERT_GT(killed, 0);
    ::kill(-pid_t(killed), SIGKILL); // the whole process group, as a crash would end it
    // Gone, however long a busy machine takes to end them; the new one then has a whole request's time to start.
    ASSERT_TRUE(WaitFor([] { return keptProcesses().isEmpty(); }));

    const std::optional<WordResult> again = kept.convert(request("other.rtf"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->outcome, WordOutcome::Done);
    EXPECT_TRUE(readBytes(again->outputPath).contains("Second"));
    EXPECT_GT(kept.processId(), 0);
    EXPECT_NE(kept.processId(), killed);
    // The killed one's pipes and folder went; only the new one's folder is there.
    EXPECT_EQ(keptPipes().size(), 1) << keptPipes().join(' ').toStdString();
    EXPECT_EQ(leftInUserTmp().size(), 1) << leftInUserTmp().join(' ').toStdString();
}

// A program folder and a book named in other letters, under a locale the machine lacks (the C
// locale applies): the kept word processor, its profile in such a folder too, and a one-off run
// both convert the book, to the same bytes.
TEST_F(KeptWordProcessorTest, PathsInOtherLettersConvertUnderALocaleTheMachineLacks)
{
    if (!realWordProcessor())
        GTEST_SKIP() << "no word processor with a Python bridge here";
    const QString folder = dir + QStringLiteral("/Programmé łódź");
    ASSERT_TRUE(QDir().mkpath(folder + "/tmp"));
    writeBytes(folder + QStringLiteral("/Зима №1.rtf"), SmallRtf);
    const ScopedEnvironment locale{{"LANG", "xx_YY.UTF-8"}, {"LC_ALL", nullptr}, {"LC_CTYPE", nullptr},
                                   {"TMPDIR", QFile::encodeName(folder + "/tmp").constData()}};
    WordRequest r = request(QStringLiteral("Programmé łódź/Зима №1.rtf"), QStringLiteral("Programmé łódź/kept"));
    r.workFolder = folder + "/Temp";
    KeptWordProcessor kept;
    const std::optional<WordResult> converted = kept.convert(r);
    ASSERT_TRUE(converted.has_value());
    ASSERT_EQ(converted->outcome, WordOutcome::Done);
    EXPECT_EQ(converted->outputPath, folder + QStringLiteral("/kept/Зима №1.html"));
    EXPECT_TRUE(readBytes(converted->outputPath).contains("Winter road"));

    r.destinationFolder = folder + "/one-off";
    const WordResult oneOff = RunOneOffWordConversion(r);
    ASSERT_EQ(oneOff.outcome, WordOutcome::Done);
    EXPECT_EQ(readBytes(oneOff.outputPath), readBytes(converted->outputPath));
}

// A word processor that ends at once when asked to listen: the conversion is
// made by a one-off run, and the kept one is not tried again.
TEST_F(KeptWordProcessorTest, FallsBackToOneOffRunsWhenItCannotStart)
{
    if (!pythonHasTheBridge())
        GTEST_SKIP() << "no Python bridge here";
    writeScript(dir + "/Tools", "soffice",
                "echo \"$*\" >> \"" + dir.toUtf8()
                    + "/calls.log\"; case \"$*\" in *--accept*) exit 1;; esac; " + WordStandInPaths
                    + "b=$(basename \"$p\"); echo one-off > \"$o/${b%.*}.html\"");
    KeptWordProcessor kept;
    EXPECT_FALSE(kept.convert(request("note.rtf")).has_value());
    EXPECT_FALSE(kept.convert(request("note.rtf")).has_value());
    EXPECT_TRUE(kept.startsOnNextConversion());
    EXPECT_EQ(readBytes(dir + "/calls.log").count("--accept"), 1);

    const WordResult result = RunWordConversion(request("note.rtf"));
    ASSERT_EQ(result.outcome, WordOutcome::Done);
    EXPECT_EQ(readBytes(result.outputPath), "one-off\n");
    EXPECT_TRUE(leftInUserTmp().isEmpty()) << leftInUserTmp().join(' ').toStdString();
}

// One that starts but never answers: the conversion stops at its limit,
// reported as such, and takes the word processor down with it.
TEST_F(KeptWordProcessorTest, StopsAtTheLimitAndLeavesNothingRunning)
{
    if (!pythonHasTheBridge())
        GTEST_SKIP() << "no Python bridge here";
    writeScript(dir + "/Tools", "soffice", "echo $$ > \"" + dir.toUtf8() + "/office.pid\"; exec sleep 60");
    KeptWordProcessor kept;
    WordRequest r = request("note.rtf");
    r.timeLimitSeconds = 3; // room for a loaded machine to start Python and the stub
    const std::optional<WordResult> result = kept.convert(r);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, WordOutcome::TimedOut);
    const QByteArray office = readBytes(dir + "/office.pid").trimmed();
    ASSERT_FALSE(office.isEmpty());
    EXPECT_FALSE(QFile::exists("/proc/" + office)) << "the word processor outlived its limit";
    EXPECT_TRUE(kept.startsOnNextConversion());
    EXPECT_TRUE(leftInUserTmp().isEmpty()) << leftInUserTmp().join(' ').toStdString();
}

// The program that started the guard is gone (here a shell that ends), whether it
// ends while the guard watches or before the guard has even started, and whether
// the word processor answers the request to end or hangs without a word: the
// guard ends the word processor's process group and removes its folder.
TEST_F(KeptWordProcessorTest, TheGuardCleansUpAfterAProgramThatCrashed)
{
    if (!pythonHasTheBridge())
        GTEST_SKIP() << "no Python bridge here";
    // The bridge's pipe of a word processor that takes the connection and never answers.
    const QString silentPipe = QStringLiteral("lw-word-test-silent-%1").arg(::getpid());
    const QByteArray silentPath = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(silentPipe).toLocal8Bit();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, silentPath.constData(), sizeof address.sun_path - 1);
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(silentPath.constData());
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    const auto closeSilent = qScopeGuard([&] {
        ::close(silent);
        ::unlink(silentPath.constData());
    });
    const struct {
        const char *programEnds;
        QString pipe;
    } cases[] = {{"sleep 2", "no-such-pipe"}, {"exit 0", "no-such-pipe"}, {"exit 0", silentPipe}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.programEnds + (" " + c.pipe.toStdString()));
        std::unique_ptr<QProcess> office(StartWatchedProgram("sleep", {"60"}));
        ASSERT_TRUE(office);
        const QString folder = dir + "/user-tmp/lw-word-test";
        QDir().mkpath(folder + "/profile");
        QProcess::execute("/bin/sh",
                          {"-c", QStringLiteral("\"$0\" \"$1\" 1 --guard \"$2\" \"$3\" $$ & %1").arg(c.programEnds),
                           dir + "/Tools/wordconvert.py", c.pipe, QString::number(office->processId()), folder});
        // On a loaded machine Python and its bridge alone can take many seconds to start.
        EXPECT_TRUE(WaitForFinished(*office)) << "the word processor outlived the program";
        EXPECT_TRUE(WaitFor([&folder] { return !QFile::exists(folder); }));
    }
}
