/*
 * Finds and starts outside programs through QProcess, and waits for them while events keep
 * running. Every start goes through prepare, which sets null standard input and output and
 * forwards standard error. prepare also makes the child lead its own process group, so StopProgram
 * can kill the whole group. ShellAndWait polls the program in 10 ms slices, runs events between
 * polls, and adds up wall-clock time from a replaceable seconds-since-midnight clock. On a
 * time-out, the process object goes to LetProgramRunOn instead of being destroyed.
 */
#include "platform/process/OutsidePrograms.h"

#include "platform/process/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTime>

#include <csignal>
#include <unistd.h>

namespace {

// It stays empty until SetOutsideProgramFolder is called, and OutsideProgramFolder falls back to
// the application's folder.
QString programFolderSetting;

constexpr double SecondsPerDay = 86400;
// How long one look at the program blocks before the events run again.
constexpr int PollMilliseconds = 10;

void prepare(QProcess &process, const QString &path, const QStringList &arguments, const QString &workingFolder)
{
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // setpgid(0, 0) runs in the child and makes its process id its group id, which the negative
    // kill in StopProgram relies on.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

// Seconds between two readings of a clock that restarts at midnight. A clock
// set back (a daylight-saving change) counts as no time passing.
double secondsBetween(double earlier, double later)
{
    double delta = later - earlier;
    // A drop of more than half a day counts as midnight passing: 86399.5 then 0.5 gives -86399,
    // and adding 86400 gives 1 second. 7200 then 3600 (the clock set back an hour) stays at -3600
    // and becomes 0.
    if (delta < -SecondsPerDay / 2)
        delta += SecondsPerDay;
    return delta < 0 ? 0 : delta;
}

SecondsSinceMidnightClock &waitClock()
{
    static SecondsSinceMidnightClock clock;
    return clock;
}

} // namespace

void SetShellWaitClock(SecondsSinceMidnightClock clock)
{
    waitClock() = std::move(clock);
}

void SetOutsideProgramFolder(const QString &programFolder)
{
    programFolderSetting = programFolder;
}

QString OutsideProgramFolder()
{
    return programFolderSetting.isEmpty() ? QCoreApplication::applicationDirPath() : programFolderSetting;
}

QString FindOutsideProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    // The Tools folder is searched before the PATH, so a program there is found ahead of one with
    // the same name on the PATH.
    const QString inTools = QStandardPaths::findExecutable(program, {OutsideProgramFolder() + "/Tools"});
    return inTools.isEmpty() ? QStandardPaths::findExecutable(program) : inTools;
}

bool StartOutsideProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                         const QStringList &environment)
{
    const QString path = FindOutsideProgram(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    prepare(process, path, arguments, workingFolder);
    if (!environment.isEmpty())
        process.setEnvironment(QProcess::systemEnvironment() + environment);
    // The process object goes out of scope here; the detached program keeps running.
    return process.startDetached();
}

QProcess *StartWatchedProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                              const QString &outputFile, const QStringList &environment)
{
    const QString path = FindOutsideProgram(program);
    if (path.isEmpty())
        return nullptr;
    auto *process = new QProcess;
    prepare(*process, path, arguments, workingFolder);
    if (!outputFile.isEmpty())
        process->setStandardOutputFile(outputFile);
    if (!environment.isEmpty())
        process->setEnvironment(QProcess::systemEnvironment() + environment);
    process->start();
    // -1 waits without limit for the start to succeed or fail. On a failure the object is deleted
    // here, so callers get null and never a process that did not start.
    if (!process->waitForStarted(-1)) {
        delete process;
        return nullptr;
    }
    return process;
}

void LetProgramRunOn(QProcess *process)
{
    // A process object kills its program when it is destroyed, so none owns this one: it goes when the
    // program ends, and one still running when this program ends is left behind with its program. The
    // list only keeps them in reach.
    static auto *runningOn = new QList<QPointer<QProcess>>;
    // Entries whose process has already been deleted have turned null through QPointer and are
    // pruned on each call.
    runningOn->removeAll(nullptr);
    process->setParent(nullptr);
    runningOn->append(process);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

void StopProgram(QProcess *process)
{
    const qint64 pid = process->processId();
    // The negative pid targets the whole group that prepare created, so it reaches the helpers the
    // program started. process->kill covers the program itself, and waitForFinished collects it.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process->kill();
    process->waitForFinished(5000);
}

double SystemSecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

bool ShellAndWait(const QString &program, const QStringList &arguments, int timeoutSeconds,
                  const QString & /*windowFlag*/, const ShellOptions &options)
{
    auto report = [&](ShellOutcome outcome) {
        if (options.outcome)
            *options.outcome = outcome;
    };
    QProcess *process = StartWatchedProgram(program, arguments, options.workingFolder);
    if (!process) {
        report(ShellOutcome::NotStarted);
        return false;
    }

    const SecondsSinceMidnightClock clock = options.clock ? options.clock
                                          : waitClock()   ? waitClock()
                                                          : SystemSecondsSinceMidnight;
    double previous = clock();
    double waited = 0;
    for (;;) {
        // NotRunning is checked as well, because waitForFinished returns false for a process that
        // had already ended before the call.
        const bool ended = process->waitForFinished(PollMilliseconds) || process->state() == QProcess::NotRunning;
        DoEvents();
        const double now = clock();
        waited += secondsBetween(previous, now);
        previous = now;
        if (ended) {
            if (options.exitCode)
                *options.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            delete process;
            report(ShellOutcome::Ended);
            return true;
        }
        // A negative time-out ends after the first poll, since waited is never below 0; 0 skips
        // this check and waits without limit.
        if (timeoutSeconds != 0 && waited > timeoutSeconds) {
            LetProgramRunOn(process);
            report(ShellOutcome::TimedOut);
            return true;
        }
    }
}

int WaitWithMessagePump(int milliseconds)
{
    // With -1, a nested loop runs until aboutToQuit; with no application instance it returns at
    // once.
    if (milliseconds < 0) {
        QEventLoop loop;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return -1;
    }
    DoEvents();
    if (milliseconds > 0)
        WaitWithEvents(milliseconds);
    return WaitTimedOut;
}
