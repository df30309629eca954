#pragma once

// A loopback web server for the browser tests: it answers every GET with the page stored for its path (404
// for any other), one request a connection.

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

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
        socket->write((found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") + QByteArray("Content-Type: ")
                      + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        buffers.remove(socket);
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};
