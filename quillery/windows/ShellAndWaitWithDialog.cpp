/*
 * Runs an outside program and polls it in 10 ms waits, pumping events and counting down on the
 * status line each round. When the limit passes while a window title is still held, the program's
 * window is brought forward and the message box asks whether to stop or continue. Stop ends the
 * program and gives false. Continue clears the title and restarts the clock with a 100-second
 * limit that can no longer lead to a question.
 */
#include "quillery/windows/ShellAndWaitWithDialog.h"

#include "platform/forms/WindowLookup.h"
#include "platform/process/EventPump.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/windows/MsgForm.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWindow>

namespace {

constexpr int PollMilliseconds = 10;
constexpr qint64 ContinueMilliseconds = 100000;
const QString TimeOutTitle = QStringLiteral("Palm file processing: time out");

QString timeOutMessage()
{
    const QStringList lines = SwitchOn(RussianInterface)
        ? QStringList {QString::fromUtf8("невозможно распаковать всю книгу: время закончилось"),
                       QString::fromUtf8("остановить распаковку: нажмите \"stop\" и закройте окно \"") + TimeOutTitle
                           + "\"",
                       QString::fromUtf8("продолжить распаковку: нажмите \"continue\"")}
        : QStringList {"cannot unpack the whole book: time out",
                       "to stop unpacking: press \"stop\" and close \"" + TimeOutTitle + "\" window",
                       "to continue unpacking: press \"continue\""};
    return lines.join("\r\n");
}

// Brings the program's window forward, when it is one this program can reach.
QWindow *bringForward(const QString &title)
{
    QWindow *window = FindWindowByTitle(title);
    if (window) {
        window->showNormal();
        // Retitled so it matches the window name that the message tells the user to close.
        window->setTitle(TimeOutTitle);
        window->setFlag(Qt::WindowStaysOnTopHint, true);
        window->setPosition(0, 0);
    }
    return window;
}

} // namespace

bool ShellAndWaitWithDialog(const QString &program, const QStringList &arguments, float timeoutSeconds,
                            const QString &windowTitle, const ShellDialogOptions &options)
{
    QElapsedTimer steady;
    steady.start();
    const std::function<qint64()> now = options.millisecondClock
        ? options.millisecondClock
        : std::function<qint64()>([&] { return steady.elapsed(); });
    qint64 start = now();
    // Seconds become milliseconds: 2.5 gives 2500, and after 1200 ms the status shows (2500 −
    // 1200) / 1000 = 1 second left.
    qint64 limit = qRound64(double(timeoutSeconds) * 1000);
    QString title = windowTitle;

    QProcess *process = StartWatchedProgram(program, arguments, options.workingFolder);
    if (!process)
        return false;
    for (;;) {
        const qint64 waited = now() - start;
        ShowStatusMessage("...unpacking file..." + QString::number((limit - waited) / 1000)
                              + " seconds left for time out",
                          false, false);
        // waitForFinished gives false for a program that has already finished, so the NotRunning
        // check catches that case too.
        const bool ended = process->waitForFinished(PollMilliseconds) || process->state() == QProcess::NotRunning;
        DoEvents();
        if (ended) {
            delete process;
            return true;
        }
        // An empty title, whether given empty or cleared by continue, means the wait goes on with
        // no question.
        if (now() - start > limit && !title.isEmpty()) {
            QWindow *window = bringForward(title);
            ShowStatusMessage(TimeOutTitle, false, false);
            MyMsgBox({.Message = timeOutMessage(), .FirstButton = "stop", .SecondButton = "continue"});
            // Only the first button's "yes" stops the program; continue, or closing the box, keeps
            // waiting.
            if (MsgBoxAnswer == "yes") {
                if (window)
                    window->close();
                StopProgram(process);
                delete process;
                return false;
            }
            title.clear();
            start = now();
            limit = ContinueMilliseconds;
        }
    }
}
