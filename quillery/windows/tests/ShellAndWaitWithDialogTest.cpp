/*
 * Tests ShellAndWaitWithDialog on real shell scripts written to a temporary folder. The modal seam
 * answers the stop-or-continue message box, and the clock moves ahead a second at each reading, so
 * time limits pass without real waiting. A program that ends gives true and a missing one gives
 * false. "Stop" ends the program together with the child it started, while "continue" asks once
 * and then waits until the program ends.
 */
#include "quillery/windows/ShellAndWaitWithDialog.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/RunFlags.h"
#include "quillery/windows/MsgForm.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A clock that moves a second at every reading.
ShellDialogOptions steppingClock(std::shared_ptr<qint64> now)
{
    ShellDialogOptions options;
    // Each call adds 1000 ms to the shared counter and returns the new value, so simulated time
    // runs far ahead of real time.
    options.millisecondClock = [now] { return *now += 1000; };
    return options;
}

void answerWith(QPushButton *MsgFormWindow::*button)
{
    // Runs when the next modal window opens: that window must be the message box, and the chosen
    // member button is clicked on it.
    AnswerNextModal([button](QDialog *window) {
        auto *box = qobject_cast<MsgFormWindow *>(window);
        ASSERT_NE(box, nullptr);
        (box->*button)->click();
    });
}

class DialogWait : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    void SetUp() override
    {
        // Queued answers and the unanswered count are state the modal seam shares, so clearing
        // them keeps one test's answers from reaching another.
        ClearModalAnswers();
        ResetUnansweredModals();
    }
    void TearDown() override { ClearModalAnswers(); }
};

} // namespace

TEST_F(DialogWait, ProgramThatEndsGivesTrue)
{
    EXPECT_TRUE(ShellAndWaitWithDialog(writeScript(tmp.path(), "tool.sh", "exit 0"), {}, 10, "tool"));
    EXPECT_EQ(UnansweredModals(), 0);
    // No file at that path, so the program never runs and the result is false.
    EXPECT_FALSE(ShellAndWaitWithDialog(tmp.path() + "/missing", {}, 10, "tool"));
}

TEST_F(DialogWait, StopEndsTheProgram)
{
    answerWith(&MsgFormWindow::BoxBut); // "stop"
    auto now = std::make_shared<qint64>(0);
    // The helper the tool started (sleep) is stopped with it.
    const QString marker = tmp.path() + "/helper-ran-on";
    EXPECT_FALSE(ShellAndWaitWithDialog(
        writeScript(tmp.path(), "tool.sh", "(sleep 1; touch \"" + marker.toUtf8() + "\") & wait"), {}, 3, "tool",
        steppingClock(now)));
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(MsgBoxAnswer, "yes");
    QThread::msleep(1500); // past the helper's one second: only then does its missing marker show it was stopped
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(DialogWait, ContinueWaitsAHundredSecondsMoreThenWithoutLimit)
{
    answerWith(&MsgFormWindow::But2); // "continue"
    auto now = std::make_shared<qint64>(0);
    ShellDialogOptions options = steppingClock(now);
    // The program ends by itself once 150 simulated seconds have passed.
    const QString marker = tmp.path() + "/end";
    // Replaces the plain stepping clock: once a reading passes 150000 ms it creates the marker,
    // and the script, which checks for it every 10 ms, ends.
    options.millisecondClock = [now, marker] {
        *now += 1000;
        if (*now > 150000)
            QFile(marker).open(QIODevice::WriteOnly);
        return *now;
    };
    const QString script
        = writeScript(tmp.path(), "tool.sh", "while [ ! -e \"" + marker.toUtf8() + "\" ]; do sleep 0.01; done");
    EXPECT_TRUE(ShellAndWaitWithDialog(script, {}, 3, "tool", options));
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(UnansweredModals(), 0); // asked once only
}
