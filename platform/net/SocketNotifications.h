#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

class QSocketNotifier;

// Watches sockets on the Qt event loop and reports, through Notify, the network events: the connect has
// ended (16 connected, 128 refused or failed), the socket can be read (1), it can be written (2), the peer has
// closed it (32), the connection was reset (64): an orderly close ends a stream of unknown length, a reset cuts it.
// A socket may be watched while its connect still runs: nothing but the connect's end is reported before it
// ends, and nothing at all after a failed connect.
// "Can write" is reported once per watched socket: Linux sockets stay writable, and the first report is the
// one that starts an exchange. Bytes that a send could not pass at once are kept and sent as the socket takes
// them, so a request always goes out whole.
class SocketNotifications : public QObject
{
    Q_OBJECT
public:
    enum Event { CanRead = 1, CanWrite = 2, Connected = 16, Closed = 32, Reset = 64, ConnectFailed = 128 };

    explicit SocketNotifications(QObject *parent = nullptr);
    ~SocketNotifications() override;

    void Watch(int socket);
    // Stops every report for the socket and drops its unsent bytes; call before the socket is closed.
    void Unwatch(int socket);
    bool IsWatched(int socket) const { return watched.contains(socket); }

    // Sends all bytes: what the socket does not take now follows as it becomes writable.
    // Returns the byte count, 0 for nothing to send, -1 on a socket error.
    qint64 Send(int socket, const QByteArray &bytes);

signals:
    void Notify(int socket, int event);

private:
    struct Watched
    {
        QSocketNotifier *reader = nullptr;
        QSocketNotifier *writer = nullptr;
        bool connecting = true;
        bool writeReported = false;
        QByteArray unsent;
    };

    void OnReadable(int socket);
    void OnWritable(int socket);
    void Release(Watched &entry);

    QHash<int, Watched> watched;
};
