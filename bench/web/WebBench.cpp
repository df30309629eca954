// Parse, serialise, round-trip and look-up costs on a generated book of about
// 5 MB (some 20,000 paragraphs in the editor's dialect).

#include "HtmlDocument.h"

#include <benchmark/benchmark.h>

namespace {

const QString &bookHtml()
{
    static const QString html = [] {
        const QString paragraph = QString::fromUtf8(
            "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Съешь же ещё этих мягких французских булок, да выпей чаю. "
            "The quick brown fox jumps over the lazy dog, <I>again</I> and <B>again</B>; and then "
            "it rests a while under the old oak tree by the river bank.</DIV>\r\n");
        QString out = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=utf-8\"><title>Book</title></head>\r\n<body text=000000 "
                                     "bgColor=FFFFFF><BASEFONT face=\"Times New Roman\" size=3>\r\n");
        int chapter = 0;
        for (int i = 0; i < 20000; ++i) {
            if (i % 200 == 0) {
                ++chapter;
                out += QStringLiteral("<A id=lwb__%1 name=lwn__%1></A><BR>\r\n<SPAN id=title><DIV align=center>"
                                      "<FONT color=#001950><B>Chapter %1</B></FONT></DIV></SPAN><BR>\r\n")
                           .arg(chapter);
            }
            out += paragraph;
        }
        out += QStringLiteral("<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV></BASEFONT></body></html>");
        return out;
    }();
    return html;
}

void Parse(benchmark::State &state)
{
    const QString &html = bookHtml();
    for (auto _ : state) {
        HtmlDocument doc;
        doc.loadHtml(html);
        benchmark::DoNotOptimize(doc.body().node());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * html.toUtf8().size());
}
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);

void Serialise(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(bookHtml());
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.body().innerHTML());
}
BENCHMARK(Serialise)->Unit(benchmark::kMillisecond);

void SaveBytes(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(bookHtml());
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.savedBytes());
}
BENCHMARK(SaveBytes)->Unit(benchmark::kMillisecond);

void InnerHtmlRoundTrip(benchmark::State &state)
{
    HtmlDocument doc;
    doc.loadHtml(bookHtml());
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
    doc.loadHtml(bookHtml());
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
