#pragma once

// A loopback TCP server for the download tests. Each accepted connection plays one script: a list of
// exchanges, each waiting for the client's bytes (an exact count, or an HTTP request up to its blank line)
// and answering with chunks that go out a few milliseconds apart, so that the client sees them in separate
// receives. What the client sent is kept for assertions.

#include "platform/testing/WaitFor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <sys/socket.h>
#include <memory>
#include <vector>

struct Exchange
{
    int expectBytes = -1; // -1: an HTTP request, up to and including its blank line
    QList<QByteArray> reply;
    bool closeAfter = true; // close the connection after the last chunk of this exchange
};

using Script = QList<Exchange>;

class ScriptedServer : public QObject
{
public:
    explicit ScriptedServer(QList<Script> scripts = {})
        : scripts(std::move(scripts))
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                Start(socket);
        });
    }

    int Port() const { return server.serverPort(); }
    QString Url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path); }

    QList<Script> scripts;
    QList<QByteArray> received; // one entry per finished exchange, over all connections
    int accepted = 0;

    // A chunk that resets the connection (a TCP reset, not an orderly close) in place of being sent.
    inline static const QByteArray ResetChunk = "<reset the connection>";

    // An HTTP reply of a status line, header lines and a body, all in one chunk.
    static QByteArray Reply(const QByteArray &status, const QByteArray &body, const QByteArray &headers = {})
    {
        return status + "\r\n" + headers + "\r\n" + body;
    }

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        Script script;
        int step = 0;
        QByteArray pending;
    };

    void Start(QTcpSocket *socket)
    {
        // The server owns its connections: a socket's destroyed signal does not reach a server being destroyed.
        connections.push_back(std::make_unique<Connection>(
            Connection {socket, accepted < scripts.size() ? scripts[accepted] : Script {}, 0, {}}));
        Connection *connection = connections.back().get();
        ++accepted;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { Read(connection); });
    }

    void Read(Connection *connection)
    {
        connection->pending += connection->socket->readAll();
        if (connection->step >= connection->script.size())
            return;
        const Exchange &exchange = connection->script[connection->step];
        qsizetype size = exchange.expectBytes;
        if (size < 0) {
            const qsizetype end = connection->pending.indexOf("\r\n\r\n");
            size = end < 0 ? -1 : end + 4;
        }
        if (size < 0 || connection->pending.size() < size)
            return;
        received << connection->pending.left(size);
        connection->pending.remove(0, size);
        ++connection->step;
        Send(connection->socket, exchange.reply, 0, exchange.closeAfter);
    }

    void Send(QPointer<QTcpSocket> socket, QList<QByteArray> chunks, int index, bool closeAfter)
    {
        if (!socket)
            return;
        if (index >= chunks.size()) {
            if (closeAfter)
                socket->disconnectFromHost();
            return;
        }
        if (chunks[index] == ResetChunk) {
            linger reset {1, 0};
            setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            socket->abort();
            return;
        }
        socket->write(chunks[index]);
        socket->flush();
        QTimer::singleShot(5, this, [=, this] { Send(socket, chunks, index + 1, closeAfter); });
    }

    QTcpServer server;
    std::vector<std::unique_ptr<Connection>> connections;
};
