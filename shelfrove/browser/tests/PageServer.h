#pragma once

// A loopback web server for the browser tests: it answers every GET with the page stored for its path (404
// for any other), one request a connection. A file can be cut off: its whole length is announced, and after the
// first half of its bytes the connection is closed or reset.

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <sys/socket.h>

class PageServer : public QObject
{
public:
    PageServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
            }
        });
    }

    QString Url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path); }

    QHash<QByteArray, QByteArray> pages; // path -> HTML
    QHash<QByteArray, QByteArray> files; // path -> bytes the server sends as a file to save
    enum class Cut { Close, Reset };
    QHash<QByteArray, Cut> cutOff; // path -> how the connection of that file ends half-way
    QList<QByteArray> requested;

private:
    void Answer(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray path = pending.split(' ').value(1);
        requested << path;
        const auto page = pages.constFind(path);
        const auto file = files.constFind(path);
        const bool found = page != pages.constEnd() || file != files.constEnd();
        const QByteArray body = page != pages.constEnd() ? *page : file != files.constEnd() ? *file : "not here";
        const QByteArray type = file != files.constEnd()
                                    ? "application/octet-stream\r\nContent-Disposition: attachment"
                                    : "text/html; charset=utf-8";
        const auto cut = cutOff.constFind(path);
        socket->write((found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") + QByteArray("Content-Type: ")
                      + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n"
                      + (cut == cutOff.constEnd() ? body : body.left(body.size() / 2)));
        buffers.remove(socket);
        if (cut != cutOff.constEnd() && *cut == Cut::Reset) {
            socket->flush();
            linger reset {1, 0};
            setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            socket->abort();
            return;
        }
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};
