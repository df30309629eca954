// The download manager's window: opening and saving a list of 10,000 downloads, 20 simultaneous 50 MB loopback
// downloads with the window shown against the engine alone, and the help window's contents of a page with
// 500 headings.
#include "StreamingServer.h"
#include "bench/common/BenchSupport.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/webview/HtmlView.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloadTransfers.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/help/HelpForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

constexpr int SavedDownloads = 10000;
constexpr int Simultaneous = 20;
constexpr qint64 EachBody = 50LL * 1024 * 1024;

// Pumps the event loop in 20 ms slices until the condition holds or `ms` runs out. It then checks
// once more, so a finish on the last slice returns true.
bool WaitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A program folder whose "Tovrelay.ini" holds `count` finished downloads; the list then counts as not read.
// The caller points the program folder at `folder` for as long as it uses the list.
void WriteSavedList(const QTemporaryDir &folder, int count)
{
    // The settings file is set before Restore, so reading and saving stay inside the temporary
    // folder.
    DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
    RestoreDownloaderSettings();
    RedimDownloadArrays(count + 1);
    for (int e = 2; e <= count + 1; ++e) {
        DownFileName[e] = QStringLiteral("book%1.fb2.zip").arg(e);
        DownStatus[e] = QStringLiteral("finished");
        DownFileLocation[e] = QStringLiteral("http://library.example/books/%1/book%1.fb2.zip").arg(e);
        // Sizes vary by index: entry 2 gets "100002".
        DownFileSize[e] = QString::number(100000 + e);
        DownSavedAs[e] = DownOutPath + QStringLiteral("/book%1.fb2.zip").arg(e);
        DownBytesReceived[e] = 100000 + e;
        DownTmpFile[e] = PartialDownloadsFolder() + QStringLiteral("/book%1.fb2.zip").arg(e);
    }
    DownListCount = count;
    // The open and save benchmarks both depend on this file, so a failed write stops the run.
    if (!SaveDownloaderSettings())
        qFatal("cannot write the saved list");
    RedimDownloadArrays(-1);
}

void BM_OpenSavedList10000(benchmark::State &state)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    WriteSavedList(folder, SavedDownloads);
    for (auto _ : state) {
        DownloaderFWindow *window = DownloaderF();
        window->show();
        QApplication::processEvents();
        // Timing covers only creating the window, showing it and one round of events. The row
        // check and the teardown are paused.
        state.PauseTiming();
        if (window->DownloadList->topLevelItemCount() != SavedDownloads)
            state.SkipWithError("the list is not whole");
        window->close();
        QApplication::processEvents();
        // Resetting the arrays each time makes the next DownloaderF() read the list from the file
        // again.
        RedimDownloadArrays(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSavedList10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveList10000(benchmark::State &state)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    WriteSavedList(folder, SavedDownloads);
    // Reloads the saved list into the arrays, so every iteration saves the same 10,000 entries.
    RestoreDownloaderSettings();
    for (auto _ : state) {
        if (!SaveDownloaderSettings())
            state.SkipWithError("cannot save");
    }
    RedimDownloadArrays(-1);
}
BENCHMARK(BM_SaveList10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// 20 downloads of 50 MB at once; argument 1 shows the download manager and lets its rows follow them.
void BM_TwentyLoopbackDownloads(benchmark::State &state)
{
    const bool withWindow = state.range(0) == 1;
    StreamingServer server(EachBody);
    for (auto _ : state) {
        // Each iteration gets a fresh folder, settings file and download folders, and this setup
        // is not timed.
        state.PauseTiming();
        QTemporaryDir folder;
        ScopedProgramFolder programFolder(folder.path());
        DownloaderSettingsFile = folder.filePath("Tovrelay.ini");
        RestoreDownloaderSettings();
        CreateDownloadFolders();
        std::unique_ptr<DownloadTransfers> alone;
        DownloaderFWindow *window = nullptr;
        if (withWindow) {
            window = DownloaderF();
            window->show();
            QApplication::processEvents();
        } else {
            alone = std::make_unique<DownloadTransfers>();
        }
        // From here on the same code drives either the window's transfers or the standalone
        // object.
        DownloadTransfers &transfers = withWindow ? window->Transfers() : *alone;
        transfers.Closing = true; // no sounds
        QList<int> entries;
        state.ResumeTiming();
        for (int i = 0; i < Simultaneous; ++i) {
            // The new entry's index is the current size of DownFileLocation, so each download is
            // appended after whatever entries the restored settings hold.
            const int e = static_cast<int>(DownFileLocation.size());
            DownArrayInd = e;
            RedimDownloadArrays(e);
            const QString name = QStringLiteral("big%1.bin").arg(i);
            DownFileName[e] = name;
            DownFileLocation[e] = QStringLiteral("http://127.0.0.1:%1/%2").arg(server.Port()).arg(name);
            DownSavedAs[e] = DownOutPath + u'/' + name;
            DownTmpFile[e] = PartialDownloadsFolder() + u'/' + name;
            // Keeps the count in line with the numbering used in WriteSavedList, where entry e is
            // the (e-1)th download.
            DownListCount = e - 1;
            if (window)
                window->AddItemToDownloadList();
            transfers.AssignConnection();
            entries << e;
        }
        const bool finished = WaitFor(
            [&] {
                for (int e : entries) {
                    if (DownStatus[e] != u"finished" && !DownStatus[e].startsWith(u"failed"))
                        return false;
                }
                return true;
            },
            300000);
        state.PauseTiming();
        for (int e : entries) {
            if (!finished || DownStatus[e] != u"finished")
                state.SkipWithError("a download did not finish");
        }
        if (window) {
            window->close();
            QApplication::processEvents();
        }
        // Destroys the standalone transfers. In the window case the pointer is null and reset does
        // nothing.
        alone.reset();
        RedimDownloadArrays(-1);
        state.ResumeTiming();
    }
    // Each iteration moves 20 × 50 MB, which is 1000 MB.
    state.SetBytesProcessed(state.iterations() * Simultaneous * EachBody);
    state.counters["peak_rss_MB"] = PeakMemoryMB();
}
// Real time is reported, since the downloads spend their time waiting on sockets and the event
// loop.
BENCHMARK(BM_TwentyLoopbackDownloads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_HelpContentsOf500Headings(benchmark::State &state)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    QDir().mkpath(folder.filePath("help"));
    QByteArray page = "<html><body>";
    for (int i = 1; i <= 500; ++i)
        page += "<h2><a name=h" + QByteArray::number(i) + " id=" + (i % 5 ? "_Part_" : "Chapter_")
            + QByteArray::number(i) + ">Heading " + QByteArray::number(i) + "</a></h2><p>A paragraph of text.</p>";
    page += "</body></html>";
    const QString file = folder.filePath("help/BigEng.htm");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size())
        qFatal("cannot write the page");
    out.close();
    Show_CurrentHelp(file, file, QStringLiteral("Big"), 7000, 5000);
    HelpFormWindow *window = HelpForm();
    // Timing starts only once the help window has gathered all 500 headings, or after 10 s.
    WaitFor([&] { return window->Contents.size() == 500; }, 10000);
    for (auto _ : state) {
        window->CollectHelpContents();
        window->ShowContBut->click();
        // The iteration ends when the contents view has loaded the generated ContHelp.htm.
        WaitFor([&] { return window->ContHTML->LoadedDocumentUrl().endsWith(u"ContHelp.htm"); }, 10000);
        QApplication::processEvents();
        state.PauseTiming();
        if (window->Contents.size() != 500)
            state.SkipWithError("contents not whole");
        window->ContHTML->Navigate(QStringLiteral("about:blank"));
        window->ContHTML->hide();
        state.ResumeTiming();
    }
    window->close();
}
BENCHMARK(BM_HelpContentsOf500Headings)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
