// Parse, input bounds, serialise, round-trip and look-up costs on a generated book of about
// 5 MB (some 20,000 paragraphs in the editor's dialect).

#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlInputBounds.h"

#include <benchmark/benchmark.h>

namespace {

void Parse(benchmark::State &state)
{
    const QString &html = GeneratedEditorBook(false);
    for (auto _ : state) {
        HtmlDocument doc;
        doc.loadHtml(html);
        benchmark::DoNotOptimize(doc.body().node());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * html.toUtf8().size());
}
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);

// The pass that bounds what reaches the parser, alone: it reads every tag of
// the page before the parse starts.
void InputBounds(benchmark::State &state)
{
    const QString &html = GeneratedEditorBook(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlInputBounds::bound(html));
    state.SetBytesProcessed(int64_t(state.iterations()) * html.toUtf8().size());
}
BENCHMARK(InputBounds)->Unit(benchmark::kMillisecond);

void Serialise(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(GeneratedEditorBook(false));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.body().innerHTML());
}
BENCHMARK(Serialise)->Unit(benchmark::kMillisecond);

void SaveBytes(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(GeneratedEditorBook(false));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.savedBytes());
}
BENCHMARK(SaveBytes)->Unit(benchmark::kMillisecond);

void InnerHtmlRoundTrip(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(GeneratedEditorBook(false));
    for (auto _ : state) {
        HtmlElement body = doc.body();
        body.setInnerHTML(body.innerHTML());
    }
}
BENCHMARK(InnerHtmlRoundTrip)->Unit(benchmark::kMillisecond);

// The editor's pattern: change one paragraph, then find an element by index or id again.
void EditThenLookUp(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(GeneratedEditorBook(false));
    int i = 0;
    for (auto _ : state) {
        HtmlElement paragraph = doc.all().item(10000 + (i++ % 100));
        paragraph.insertAdjacentHTML("afterEnd", "<SPAN id=NewElem></SPAN>");
        HtmlElement mark = doc.getElementById("NewElem");
        benchmark::DoNotOptimize(mark.sourceIndex());
        mark.setOuterHTML("");
    }
}
BENCHMARK(EditThenLookUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
