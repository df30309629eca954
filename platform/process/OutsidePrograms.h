// Running outside programs while the program's own events keep running.
// Programs get their arguments as a list (never through a shell) and an empty
// standard input; a bare program name is looked up in the program folder's
// "Tools" folder first, then on the PATH.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// The folder whose "Tools" subfolder is searched first; the folder of the
// program file until set.
void SetOutsideProgramFolder(const QString &programFolder);
QString OutsideProgramFolder();

// The full path of a program, or an empty text when there is none. A name that
// holds a "/" is taken as a path and must be an executable file.
QString FindOutsideProgram(const QString &program);

// Starts a program and returns at once; false when it could not be started.
// `environment` ("NAME=value") is added to this program's own.
bool StartOutsideProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = QString(),
                         const QStringList &environment = {});

// Starts a program to be watched by its caller, who owns the process object;
// null when it could not be started. The program leads a process group of its
// own, so that stopping it stops its helpers too. Its standard output goes to
// `outputFile` when one is named, else nowhere. `environment` ("NAME=value")
// is added to the program's own.
QProcess *StartWatchedProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder = QString(), const QString &outputFile = QString(),
                              const QStringList &environment = {});

// Lets a started program run on after its caller stops watching, also past the
// end of this program: the process object goes when the program ends.
void LetProgramRunOn(QProcess *process);

// Ends a watched program together with the programs it started.
void StopProgram(QProcess *process);

enum class ShellOutcome {
    Ended, // the program ended by itself
    TimedOut, // the wait gave up; the program runs on
    NotStarted, // missing program or failed start
};

// Seconds since midnight of the wall clock (fractional); tests inject their own.
using SecondsSinceMidnightClock = std::function<double()>;
double SystemSecondsSinceMidnight();
// Test seam: the clock ShellAndWait reads when its caller names none (empty: the system's).
void SetShellWaitClock(SecondsSinceMidnightClock clock);

struct ShellOptions
{
    QString workingFolder; // empty: the current folder
    SecondsSinceMidnightClock clock; // empty: SystemSecondsSinceMidnight
    ShellOutcome *outcome = nullptr; // receives how the wait ended
    int *exitCode = nullptr; // receives the program's exit code when it ended
};

// Starts a program and waits for its end while events keep running. A time-out
// above 0 gives up waiting after that many seconds (also across midnight) and
// leaves the program running; 0 waits without limit; a negative time-out ends
// the wait after the first look at the program. True when the wait ended (the
// program ended or the time ran out), false when the program could not be started.
// The window flag is accepted for the callers' sake: programs here show their
// own windows, or none.
bool ShellAndWait(const QString &program, const QStringList &arguments, int timeoutSeconds,
                  const QString &windowFlag = QString(), const ShellOptions &options = {});

// Result of WaitWithMessagePump when its time ran out.
constexpr int WaitTimedOut = 258;

// Handles the program's pending events, then keeps handling them for the given
// milliseconds; returns WaitTimedOut. With -1 it runs the events until the
// application quits and then returns -1.
int WaitWithMessagePump(int milliseconds);
