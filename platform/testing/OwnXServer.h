// Runs one disabled test of the running test program again on an X server of
// its own (Xvfb, no window manager), for what the offscreen platform cannot
// show: where a real server puts a window, and which window has the keyboard.
#pragma once

#include <QByteArray>
#include <QString>

struct XServerRun
{
    QString skipped; // why the test could not run there (no Xvfb); empty when it ran
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    bool Passed() const { return finished && exitCode == 0 && output.contains("[  PASSED  ] 1 test"); }
};

// `test` is the full name of a disabled test, "Suite.DISABLED_Name".
XServerRun RunOnOwnXServer(const QString &test);
