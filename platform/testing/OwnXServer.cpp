/*
 * Starts a private Xvfb, reads the display number it picks, and runs the current test program
 * again with a gtest filter for one test and DISPLAY set to that server. The outcome is gathered
 * in an XServerRun, and once the server has started it is killed on every return path.
 */
#include "platform/testing/OwnXServer.h"

#include "platform/testing/WaitFor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

XServerRun RunOnOwnXServer(const QString &test)
{
    XServerRun run;
    // A display number the server chooses itself, so that runs side by side never meet.
    QProcess server;
    // -displayfd 1 makes Xvfb write the display number it chose to its standard output, which is
    // read below.
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    if (!WaitForStarted(server)) {
        run.skipped = QStringLiteral("no Xvfb");
        return run;
    }
    QByteArray display;
    (void)WaitFor([&] {
        display += server.readAllStandardOutput();
        return display.contains('\n') || server.state() == QProcess::NotRunning;
    });
    if (display.trimmed().isEmpty()) {
        server.kill();
        server.waitForFinished();
        run.skipped = QStringLiteral("Xvfb gave no display");
        return run;
    }
    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // A number read as "99\n" becomes DISPLAY ":99".
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    session.setProcessEnvironment(environment);
    // --gtest_also_run_disabled_tests is needed, or the filtered DISABLED_ test would not run at
    // all.
    session.start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
    run.finished = WaitForFinished(session);
    run.exitCode = session.exitCode();
    // readAll reads the default channel, standard output, where gtest prints the PASSED line that
    // XServerRun::Passed looks for.
    run.output = session.readAll();
    server.kill();
    server.waitForFinished();
    return run;
}
