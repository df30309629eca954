// One running copy per user and program file: a new copy asks the running one, through a local socket named
// from both, to close its window as the user would; the running copy answers once it has closed (and saved).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// The socket name of this user's copies of the program file at `programFile`.
QString InstanceChannelName(const QString &programFile);

// Asks a running copy to close and waits for its answer at most `timeoutMs`. False when no copy answered
// (none was running, or it did not close in time).
bool CloseRunningCopy(const QString &channelName, int timeoutMs = 10000);

// Listens for close requests of later copies. `closeWindow` closes the window as the user would and calls
// the function it is given once the window has closed and saved (a search run ends first); the answer goes
// back then.
class InstanceListener : public QObject
{
public:
    using CloseWindow = std::function<void(std::function<void()> closed)>;
    InstanceListener(const QString &channelName, CloseWindow closeWindow, QObject *parent = nullptr);

private:
    void Answer();
    QLocalServer *server;
    CloseWindow closeWindow;
};
