// A 200 MB download from a loopback server into a file, with the download client's default block size.
// Reports the rate and the peak resident memory, which must stay flat whatever the size.
#include "bench/common/BenchSupport.h"
#include "shelfrove/engine/DataConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 BodySize = 200LL * 1024 * 1024;
constexpr qint64 InFlight = 1024 * 1024;

// Streams one reply of BodySize bytes per connection, keeping at most InFlight bytes queued.
class StreamingServer : public QObject
{
public:
    StreamingServer()
        : block(64 * 1024, 'b')
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            auto *left = new qint64(BodySize);
            auto *started = new bool(false);
            const auto pump = [socket, left, this] {
                while (*left > 0 && socket->bytesToWrite() < InFlight) {
                    const qint64 size = std::min<qint64>(*left, block.size());
                    socket->write(block.constData(), size);
                    *left -= size;
                }
                if (*left == 0 && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            connect(socket, &QTcpSocket::readyRead, socket, [socket, started, pump] {
                if (*started || !socket->readAll().contains("\r\n\r\n"))
                    return;
                *started = true;
                socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(BodySize) + "\r\n\r\n");
                pump();
            });
            connect(socket, &QTcpSocket::bytesWritten, socket, pump);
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
    QByteArray block;
};

void BM_Download200MB(benchmark::State &state)
{
    StreamingServer server;
    QTemporaryDir folder;
    for (auto _ : state) {
        DataConnection connection;
        connection.SetUseTempFile(false);
        connection.SetFilename(folder.filePath("big.bin"));
        bool done = false;
        bool ok = false;
        QObject::connect(&connection, &DataConnection::Disconnected, [&](int) { done = ok = true; });
        QObject::connect(&connection, &DataConnection::DownloadFailed, [&](int, int) { done = true; });
        connection.FetchURLString(QStringLiteral("http://127.0.0.1:%1/big.bin").arg(server.Port()));
        QDeadlineTimer deadline(120000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!ok || connection.ReceivedBytes() != BodySize)
            state.SkipWithError("download did not complete");
    }
    state.SetBytesProcessed(state.iterations() * BodySize);
    state.counters["peak_rss_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_Download200MB)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
