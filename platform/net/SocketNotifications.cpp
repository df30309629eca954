/*
 * Turns per-socket read and write QSocketNotifiers on the Qt event loop into Notify events. Each
 * watched socket starts out connecting, with only its writer enabled. The writer's first
 * activation ends the connect and enables the reader, and the writer then drains whatever Send
 * queued. One hash entry per socket holds its notifiers, flags and queue; Unwatch must run before
 * the socket is closed.
 */
#include "platform/net/SocketNotifications.h"

#include "platform/net/NetSockets.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/socket.h>

SocketNotifications::SocketNotifications(QObject *parent)
    : QObject(parent)
{
}

SocketNotifications::~SocketNotifications()
{
    for (Watched &entry : watched)
        Release(entry);
}

void SocketNotifications::Watch(int socket)
{
    if (socket < 0 || watched.contains(socket))
        return;
    Watched entry;
    // Both notifiers are children of this object. The writer starts enabled, so its first
    // activation reports how the connect ended.
    entry.reader = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    entry.writer = new QSocketNotifier(socket, QSocketNotifier::Write, this);
    connect(entry.reader, &QSocketNotifier::activated, this, [this, socket] { OnReadable(socket); });
    connect(entry.writer, &QSocketNotifier::activated, this, [this, socket] { OnWritable(socket); });
    entry.reader->setEnabled(false); // until the connect has ended
    watched.insert(socket, entry);
}

void SocketNotifications::Unwatch(int socket)
{
    auto it = watched.find(socket);
    if (it == watched.end())
        return;
    Release(*it);
    watched.erase(it);
}

void SocketNotifications::Release(Watched &entry)
{
    // The notifiers may be the very objects whose activation is running now: delete them later.
    entry.reader->setEnabled(false);
    entry.writer->setEnabled(false);
    entry.reader->deleteLater();
    entry.writer->deleteLater();
}

qint64 SocketNotifications::Send(int socket, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return 0;
    auto it = watched.find(socket);
    // Once bytes are queued, later sends go behind them so the stream keeps its order, and they
    // count as fully accepted.
    if (it != watched.end() && !it->unsent.isEmpty()) {
        it->unsent += bytes;
        return bytes.size();
    }
    const qint64 sent = Net::SendSome(socket, bytes.constData(), bytes.size());
    if (sent < 0)
        return -1;
    if (sent < bytes.size()) {
        // An unwatched socket has no writer to finish the send, so the partial count is returned
        // as it is.
        if (it == watched.end())
            return sent;
        it->unsent = bytes.mid(sent);
        it->writer->setEnabled(true);
    }
    return bytes.size();
}

void SocketNotifications::OnWritable(int socket)
{
    auto it = watched.find(socket);
    if (it == watched.end())
        return;
    if (it->connecting) {
        it->connecting = false;
        if (Net::ConnectError(socket) != 0) {
            it->writer->setEnabled(false);
            emit Notify(socket, ConnectFailed);
            return;
        }
        it->reader->setEnabled(true);
        emit Notify(socket, Connected);
        // The handler may have stopped watching the socket.
        it = watched.find(socket);
        if (it == watched.end())
            return;
    }
    if (!it->unsent.isEmpty()) {
        const qint64 sent = Net::SendSome(socket, it->unsent.constData(), it->unsent.size());
        if (sent < 0)
            it->unsent.clear(); // the peer is gone; its close is reported through the reader
        else
            it->unsent.remove(0, sent);
    }
    it->writer->setEnabled(!it->unsent.isEmpty());
    if (it->writeReported)
        return;
    it->writeReported = true;
    emit Notify(socket, CanWrite);
}

void SocketNotifications::OnReadable(int socket)
{
    auto it = watched.find(socket);
    if (it == watched.end())
        return;
    char probe;
    ssize_t got;
    do {
        // Peeking at one byte tells data apart from end of stream without taking anything the
        // reader expects.
        got = ::recv(socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        emit Notify(socket, CanRead);
        return;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    const bool reset = got < 0 && errno == ECONNRESET;
    // End of stream or a reset: reported once, the reader stays quiet from now on.
    it->reader->setEnabled(false);
    emit Notify(socket, reset ? Reset : Closed);
}
