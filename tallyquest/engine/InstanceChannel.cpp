/*
 * Single-copy handshake over a local socket. The name mixes the user id with a hash of the program
 * path. A new copy connects and sends one close line. The running copy's listener passes that
 * request to closeWindow and writes the closed line only when closeWindow calls back.
 */
#include "tallyquest/engine/InstanceChannel.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace {

// Both messages end in a newline: the listener acts only on a whole line, and the client reads
// until one arrives.
constexpr char CloseRequest[] = "close\n";
constexpr char ClosedAnswer[] = "closed\n";

} // namespace

QString InstanceChannelName(const QString &programFile)
{
    // Keeps the first 16 hex digits of the SHA-1, so the name's length does not grow with the
    // path, e.g. "tallyquest-1000-" followed by 16 hex digits.
    const QByteArray hash = QCryptographicHash::hash(programFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tallyquest-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool CloseRunningCopy(const QString &channelName, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(channelName);
    // Connecting waits at most one second even when a longer timeout is given, so with no running
    // copy this returns false quickly.
    if (!socket.waitForConnected(qMin(timeoutMs, 1000)))
        return false;
    socket.write(CloseRequest);
    socket.waitForBytesWritten(1000);
    QByteArray answer;
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState) {
        // Each wait uses what remains of one clock, so all reads together stay within timeoutMs.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            break;
        answer += socket.readAll();
    }
    // Picks up bytes that arrived together with the disconnect, which ends the loop before they
    // are read.
    answer += socket.readAll();
    return answer.startsWith(ClosedAnswer);
}

InstanceListener::InstanceListener(const QString &channelName, CloseWindow closeWindow, QObject *parent)
    : QObject(parent)
    , server(new QLocalServer(this))
    , closeWindow(std::move(closeWindow))
{
    // Limits the socket to the user who created it.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A copy that ended without cleaning up leaves its socket file behind.
    if (!server->listen(channelName)) {
        QLocalServer::removeServer(channelName);
        server->listen(channelName);
    }
    connect(server, &QLocalServer::newConnection, this, &InstanceListener::Answer);
}

void InstanceListener::Answer()
{
    QLocalSocket *peer = server->nextPendingConnection();
    if (!peer)
        return;
    // The peer object is deleted once its client disconnects, which is why the reply below holds
    // it through a QPointer.
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (!peer->canReadLine())
            return;
        // Only the exact line "close\n" starts a close; any other line is ignored and the
        // connection stays open.
        if (peer->readLine() != CloseRequest)
            return;
        // The window may take time to close. If the client disconnects meanwhile, the QPointer
        // turns null and no answer is written.
        closeWindow([peer = QPointer<QLocalSocket>(peer)] {
            if (!peer)
                return;
            peer->write(ClosedAnswer);
            peer->waitForBytesWritten(1000);
            peer->disconnectFromServer();
        });
    });
}
