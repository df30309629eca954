// The element browser's collections on the generated 5 MB book in an
// offscreen 800 x 600 view. "broken sentences" reads every paragraph's place,
// so its first run after loading pays for the book's whole layout.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/elements/ElementCollecting.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
// Each run on a freshly loaded book, not yet laid out.
void BrokenSentencesWithFirstLayout(benchmark::State &state)
{
    HtmlView view;
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        view.document().loadHtml(GeneratedEditorBook(false));
        view.document().setDesignMode(QStringLiteral("On"));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            CollectBrowserElements(view.document(), QStringLiteral("broken sentences"), {}).size());
    }
}
BENCHMARK(BrokenSentencesWithFirstLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

// Kinds on the book laid out whole.
void Collect(benchmark::State &state, const char *kind)
{
    HtmlDocument &document = SharedGeneratedEditorBookView().document();
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectBrowserElements(document, QLatin1String(kind), {}).size());
}
BENCHMARK_CAPTURE(Collect, BrokenSentences, "broken sentences")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Collect, Titles, "titles")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Collect, BoldB, "bold (B)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Collect, ShortParagraphs, "short paragraphs")->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
