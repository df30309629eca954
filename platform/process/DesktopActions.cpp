#include "platform/process/DesktopActions.h"

#include "platform/process/OutsidePrograms.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::function<bool(const DesktopRequest &)> &Recorder()
{
    static std::function<bool(const DesktopRequest &)> recorder;
    return recorder;
}

// How long an opener may take to say whether it could do what it was asked. Most answer at once; one that runs
// the chosen program in its own place ends only with that program, and is taken as having opened the file.
constexpr int OpenerAnswerSeconds = 5;

// Runs an opener and waits, with the program's events running, for its exit status: false when it cannot be
// started, crashes or says that it failed.
bool RunOpener(const QString &program, const QStringList &arguments)
{
    ShellOutcome outcome = ShellOutcome::NotStarted;
    int exitCode = -1;
    ShellOptions options;
    options.outcome = &outcome;
    options.exitCode = &exitCode;
    if (!ShellAndWait(program, arguments, OpenerAnswerSeconds, QString(), options))
        return false;
    return outcome == ShellOutcome::TimedOut || exitCode == 0;
}

bool OpenWithDesktop(const QString &path)
{
    return RunOpener(QStringLiteral("xdg-open"), {path});
}

bool ShowItemOverDBus(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

// The command line of a desktop entry's Exec key for one file: the file takes the place of its field code
// (or goes last), the other field codes are dropped.
QStringList ExecCommand(const QString &exec, const QString &path)
{
    QStringList command;
    bool placed = false;
    for (const QString &word : QProcess::splitCommand(exec)) {
        if (word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u")
            || word == QLatin1String("%U")) {
            command << path;
            placed = true;
        } else if (!(word.size() == 2 && word.startsWith(QLatin1Char('%')))) {
            command << word;
        }
    }
    if (!placed && !command.isEmpty())
        command << path;
    return command;
}

// The Exec key of a desktop entry file's main group; empty for a program that needs a terminal, which started
// without one shows nothing (and may wait for input no one gives).
QString DesktopEntryExec(const QString &file)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inMainGroup = false;
    QString exec;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (inMainGroup && line == QLatin1String("Terminal=true"))
            return QString();
    }
    return exec;
}

bool OpenAsPlainText(const QString &path)
{
    QProcess query;
    query.start(FindOutsideProgram(QStringLiteral("xdg-mime")),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    query.closeWriteChannel();
    QString entry;
    if (query.waitForFinished(5000))
        entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString file = entry.isEmpty() ? QString()
                                         : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (!file.isEmpty()) {
        const QStringList command = ExecCommand(DesktopEntryExec(file), path);
        if (!command.isEmpty() && RunOpener(command.first(), command.mid(1)))
            return true;
    }
    return OpenWithDesktop(path);
}

} // namespace

bool RunDesktopAction(DesktopAction action, const QString &path)
{
    if (Recorder())
        return Recorder()({action, path});
    switch (action) {
    case DesktopAction::ShowInFileManager:
        return ShowItemOverDBus(path) || OpenWithDesktop(QFileInfo(path).absolutePath());
    case DesktopAction::OpenAsText:
        return OpenAsPlainText(path);
    case DesktopAction::Open:
        return OpenWithDesktop(path);
    }
    return false;
}

void SetDesktopActionRecorder(std::function<bool(const DesktopRequest &)> recorder)
{
    Recorder() = std::move(recorder);
}
