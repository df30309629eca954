// Runs an outside program with a time-out after which the user may stop it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct ShellDialogOptions
{
    QString workingFolder; // empty: the current folder
    std::function<qint64()> millisecondClock; // empty: a steady clock; tests inject their own
};

// Waits for the program while the status line counts down the seconds left.
// When the time is up and a window title is given, the program's window of
// that title (when this program can reach it) is brought forward, and the
// message box asks "stop" or "continue": "stop" ends the program and gives
// false; "continue" waits 100 seconds more, then without limit. True when the
// program ended by itself; false when it could not be started or was stopped.
bool ShellAndWaitWithDialog(const QString &program, const QStringList &arguments, float timeoutSeconds,
                            const QString &windowTitle = QString(), const ShellDialogOptions &options = {});
