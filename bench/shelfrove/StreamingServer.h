/*
 * Serves a body of repeated 'b' bytes over HTTP/1.0 on a loopback port the system picks, one reply
 * per connection. Each connection gets two heap counters: the bytes left and whether the reply has
 * started. A readyRead holding the end of the request sends the headers and starts a pump. The
 * pump tops the socket's write queue up to InFlight in 64 KB blocks, and each bytesWritten calls
 * it again. When the socket disconnects, the counters are freed and the socket is deleted later.
 */
#pragma once

// A loopback HTTP server that streams a body of a given size to every request, for the download benches.

#include <QTcpServer>
#include <QTcpSocket>

// Streams one reply of `bodySize` bytes per connection, keeping at most InFlight bytes queued.
class StreamingServer : public QObject
{
public:
    // The cap bounds the server's memory whatever the body size: 1 MB is sixteen 64 KB blocks
    // queued at most.
    static constexpr qint64 InFlight = 1024 * 1024;

    explicit StreamingServer(qint64 bodySize)
        : bodySize(bodySize)
        , block(64 * 1024, 'b')
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            auto *left = new qint64(this->bodySize);
            auto *started = new bool(false);
            const auto pump = [socket, left, this] {
                while (*left > 0 && socket->bytesToWrite() < InFlight) {
                    const qint64 size = std::min<qint64>(*left, block.size());
                    socket->write(block.constData(), size);
                    *left -= size;
                }
                // The server closes only once every byte is counted and the queue is empty, so the
                // client gets the whole body before the close.
                if (*left == 0 && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, started, pump] {
                // The flag stops later chunks of the request from sending the headers a second
                // time.
                if (*started || !socket->readAll().contains("\r\n\r\n"))
                    return;
                *started = true;
                socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(this->bodySize) + "\r\n\r\n");
                pump();
            });
            connect(socket, &QTcpSocket::bytesWritten, socket, pump);
            // The lambdas share the counters through raw pointers, so they are freed here, once
            // per connection.
            connect(socket, &QTcpSocket::disconnected, socket, [socket, left, started] {
                delete left;
                delete started;
                socket->deleteLater();
            });
        });
    }
    int Port() const { return server.serverPort(); }

private:
    QTcpServer server;
    qint64 bodySize;
    QByteArray block;
};
