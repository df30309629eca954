// The export window's own figures over the generated editor book (5 MB): the
// description page built and loaded from the book, the head made from the live
// page, and "make book" end to end (read, convert, encode, write).
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// The window shared by all three benchmarks. It is created in the setup passed to
// RunOffscreenBenchmarks, after the folders and settings it reads are in place, and it is never
// deleted.
Fb2Window *window = nullptr;

void BM_DescriptionPageFromBook(benchmark::State &state)
{
    for (auto _ : state) {
        // Events posted by the load are handled inside the loop, so their cost counts towards each
        // timed iteration.
        window->LoadFb2Description_IE5(false, false, QString());
        QCoreApplication::processEvents();
    }
}

void BM_DescriptionHead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(window->Fb2MakeDescriptionXml());
}

void BM_MakeBook(benchmark::State &state)
{
    for (auto _ : state) {
        window->MakeFb2File(false);
        // A run that leaves no file name is reported as an error rather than timed as a success.
        if (window->LastMadeFb2File.isEmpty())
            state.SkipWithError("no file made");
    }
    // This is read once, after the loop, from the last file made. For example, 5,242,880 bytes
    // shows as 5.0.
    state.counters["file MB"] = double(QFileInfo(window->LastMadeFb2File).size()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_DescriptionPageFromBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DescriptionHead)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MakeBook)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The temporary folder lives until main returns, so the program folder, work folder, book and
    // output all sit under it.
    QTemporaryDir folder;
    return RunOffscreenBenchmarks(argc, argv, [&] {
        SetProgramFileFolder(folder.path());
        InitMainDefinitions(ReadScreenMeasures());
        // mkpath below creates the intermediate folders Temp/tmp1 and Temp/tmp1/1 in one call.
        InstanceTempFolder = folder.path() + QStringLiteral("/Temp/tmp1");
        BookWorkFolder = InstanceTempFolder + QStringLiteral("/1");
        QDir().mkpath(BookWorkFolder);
        CurrentHtml0File = BookWorkFolder + QStringLiteral("/Bench.html0");
        QFile book(CurrentHtml0File);
        if (!book.open(QIODevice::WriteOnly))
            qFatal("cannot write the bench book");
        book.write(EncodeToByteText(GeneratedEditorBook(false), CodePageUtf8).toLatin1());
        book.close();
        Fb2OutputFolder = folder.path() + QStringLiteral("/out");
        // The output folder and encoding are set before the window is constructed and its
        // Form_Load runs.
        Fb2Encoding = QStringLiteral("utf-8");
        window = new Fb2Window;
        window->Form_Load();
    });
}
