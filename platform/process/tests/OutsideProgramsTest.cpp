/*
 * Tests ShellAndWait, StartOutsideProgram, FindOutsideProgram and WaitWithMessagePump with small
 * shell scripts written into a temporary folder. The fixture makes that folder the outside-program
 * folder in SetUp and clears it again in TearDown, so no later test looks there. Timeouts are
 * driven by SteppingClock rather than by real time, which makes the exact number of clock readings
 * part of what is checked. The helper options only fills in the outcome pointer and the clock.
 */
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Callers that pass no clock leave it empty and hand it on unchanged.
ShellOptions options(ShellOutcome *outcome, SecondsSinceMidnightClock clock = {})
{
    ShellOptions o;
    o.outcome = outcome;
    o.clock = std::move(clock);
    return o;
}

class OutsidePrograms : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString dir;
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path();
        SetOutsideProgramFolder(dir);
    }
    void TearDown() override { SetOutsideProgramFolder(QString()); }
};

} // namespace

TEST_F(OutsidePrograms, EndsAndReportsExitCode)
{
    const QString script = writeScript(dir, "ends.sh", "exit 3");
    ShellOutcome outcome = ShellOutcome::NotStarted;
    int exitCode = 0;
    ShellOptions o = options(&outcome);
    o.exitCode = &exitCode;
    // A nonzero exit still counts as a run that ended: the call returns true and passes the 3 back
    // through exitCode.
    EXPECT_TRUE(ShellAndWait(script, {}, 0, "", o));
    EXPECT_EQ(outcome, ShellOutcome::Ended);
    EXPECT_EQ(exitCode, 3);
}

TEST_F(OutsidePrograms, CannotStart)
{
    // The outcome starts as Ended, so seeing NotStarted proves the call wrote it.
    ShellOutcome outcome = ShellOutcome::Ended;
    EXPECT_FALSE(ShellAndWait("no-such-program-lw", {}, 0, "", options(&outcome)));
    EXPECT_EQ(outcome, ShellOutcome::NotStarted);
    // An empty file without the execute bit exists but cannot be started.
    QFile plain(dir + "/notexec");
    plain.open(QIODevice::WriteOnly);
    plain.close();
    EXPECT_FALSE(ShellAndWait(dir + "/notexec", {}, 0, "", options(&outcome)));
    EXPECT_EQ(outcome, ShellOutcome::NotStarted);
    EXPECT_FALSE(StartOutsideProgram("no-such-program-lw", {}));
}

TEST_F(OutsidePrograms, ArgumentsGoVerbatimAndStdinIsEmpty)
{
    const QString script = writeScript(dir, "args.sh",
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$PWD/args.txt\"; done\n"
                                       "cat > \"$PWD/stdin.txt\"");
    // Spaces, shell syntax and an empty string are all included. The expected file has one line
    // per argument, the last one blank, which shows nothing was split, expanded or dropped.
    const QStringList args = {"two words", "$(touch injected)", "a;b|c", ""};
    ShellOutcome outcome = ShellOutcome::NotStarted;
    ShellOptions o = options(&outcome);
    o.workingFolder = dir;
    EXPECT_TRUE(ShellAndWait(script, args, 20, "", o));
    EXPECT_EQ(outcome, ShellOutcome::Ended); // "cat" saw end of input at once
    EXPECT_EQ(readBytes(dir + "/args.txt"), "two words\n$(touch injected)\na;b|c\n\n");
    EXPECT_EQ(readBytes(dir + "/stdin.txt"), "");
    EXPECT_FALSE(QFile::exists(dir + "/injected"));
}

TEST_F(OutsidePrograms, ToolsFolderComesBeforePath)
{
    // A program in the folder's Tools subfolder wins over one of the same name on PATH. Once the
    // folder points somewhere else, sh is still found, but from elsewhere.
    QDir(dir).mkdir("Tools");
    const QString tool = writeScript(dir + "/Tools", "sh", "exit 0");
    EXPECT_EQ(FindOutsideProgram("sh"), tool);
    SetOutsideProgramFolder(dir + "/elsewhere");
    EXPECT_NE(FindOutsideProgram("sh"), tool);
    EXPECT_FALSE(FindOutsideProgram("sh").isEmpty());
}

// A clock that moves one second at every reading.
struct SteppingClock
{
    double now;
    int readings = 0;
    // Returns the current time and then steps one second forward. Past 86399 it wraps to 0, so
    // 86399 is followed by 0.
    double operator()()
    {
        ++readings;
        const double t = now;
        now = now + 1 >= 86400 ? now + 1 - 86400 : now + 1;
        return t;
    }
};

TEST_F(OutsidePrograms, TimeOutLeavesTheProgramRunning)
{
    const QString script = writeScript(dir, "slow.sh", "exec sleep 30");
    auto clock = std::make_shared<SteppingClock>(SteppingClock {1000});
    ShellOutcome outcome = ShellOutcome::Ended;
    // Readings are 1000 at the start, then 1001, 1002, 1003 and 1004. The fifth reading is 4 s
    // past the start, beyond the 3 s limit, so the call returns true with TimedOut and does not
    // wait for the program.
    EXPECT_TRUE(ShellAndWait(script, {}, 3, "", options(&outcome, [clock] { return (*clock)(); })));
    EXPECT_EQ(outcome, ShellOutcome::TimedOut);
    EXPECT_EQ(clock->readings, 5); // start, then 1, 2, 3 and the first reading past 3 seconds
}

TEST_F(OutsidePrograms, TimeOutAcrossMidnight)
{
    const QString script = writeScript(dir, "slow.sh", "exec sleep 30");
    // Readings run from 86395 to 86399 and then from 0 to 6, which makes 12. The reading 6 is 11 s
    // after the start, the first one past 10. This holds only if the elapsed time wraps at
    // midnight instead of turning negative.
    auto clock = std::make_shared<SteppingClock>(SteppingClock {86395}); // 23:59:55
    ShellOutcome outcome = ShellOutcome::Ended;
    EXPECT_TRUE(ShellAndWait(script, {}, 10, "", options(&outcome, [clock] { return (*clock)(); })));
    EXPECT_EQ(outcome, ShellOutcome::TimedOut);
    EXPECT_EQ(clock->readings, 12);
    EXPECT_NEAR(clock->now, 7, 0.01); // the last reading was 00:00:06
}

TEST_F(OutsidePrograms, NegativeTimeOutEndsAfterTheFirstLook)
{
    const QString script = writeScript(dir, "slow.sh", "exec sleep 30");
    auto clock = std::make_shared<SteppingClock>(SteppingClock {500});
    ShellOutcome outcome = ShellOutcome::Ended;
    // One reading at the start and one on the first look, whose elapsed second already exceeds -1.
    EXPECT_TRUE(ShellAndWait(script, {}, -1, "", options(&outcome, [clock] { return (*clock)(); })));
    EXPECT_EQ(outcome, ShellOutcome::TimedOut);
    EXPECT_EQ(clock->readings, 2);
}

TEST_F(OutsidePrograms, StartWithoutWaiting)
{
    const QString script = writeScript(dir, "mark.sh", "touch \"$1\"");
    ASSERT_TRUE(StartOutsideProgram(script, {dir + "/marked"}));
    // StartOutsideProgram returns at once, so the mark is polled for up to 500 × 10 ms, about five
    // seconds, while events keep running.
    for (int i = 0; i < 500 && !QFile::exists(dir + "/marked"); ++i)
        WaitWithMessagePump(10);
    EXPECT_TRUE(QFile::exists(dir + "/marked"));
}

TEST(WaitWithMessagePump, RunsPendingEventsAndTimesOut)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    // Even a wait of zero ms runs the queued call before it reports WaitTimedOut.
    EXPECT_EQ(WaitWithMessagePump(0), WaitTimedOut);
    EXPECT_TRUE(ran);
    EXPECT_EQ(WaitWithMessagePump(5), WaitTimedOut);
}
