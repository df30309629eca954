// A 200 MB download from a loopback server into a file, with the download client's default block size.
// Reports the rate and the peak resident memory, which must stay flat whatever the size.
#include "bench/common/BenchSupport.h"
#include "shelfrove/engine/DataConnection.h"
#include "StreamingServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 BodySize = 200LL * 1024 * 1024;
void BM_Download200MB(benchmark::State &state)
{
    StreamingServer server(BodySize);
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
