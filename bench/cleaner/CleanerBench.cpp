// Twenty mixed rows over a 10 MB import text, the same rows applied to a whole
// 5 MB book in the editor (one undo unit), and a runaway row over 5 MB, which
// must be given up, not finished.
#include "bench/common/BenchSupport.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/cleanerwin/CleanLoadedBook.h"
#include "quillery/editor/EditingContext.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

// The list holds 8 plain rows, 10 pattern rows that set the fourth field, and 2
// RemoveRepeatedSymbols rows, 20 in all, which matches DenseRange(0, 19).
QList<CleanerRow> mixedRows()
{
    QList<CleanerRow> rows;
    const char *plain[][2] = {{"Глава", "ГЛАВА"}, {" - ", " uni(8212) "}, {"...", "uni(8230)"}, {"ё", "е"},
                              {"chr(133)", "..."}, {"  ", " "}, {"книга", "Книга"}, {"the ", "The "}};
    for (const auto &row : plain)
        rows.append({QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), false, false, true});
    const char *patterns[][2] = {{"(\\d+)-(\\d+)", "$2-$1"}, {"<I>([^<]*)</I>", "<EM>$1</EM>"},
                                 {"\\s+,", ","}, {"([.!?]) +([A-ZА-Я])", "$1 $2"},
                                 {"&nbsp;(&nbsp;)+", "&nbsp;"}, {"(\\w+)@(\\w+)", "$1 at $2"},
                                 {"\"([^\"<>]*)\"(?![^<]*>)", "«$1»"}, {"^\\s+", ""},
                                 {"(ра|ре)(\\w)", "$1$2"}, {"[ \\t]+\\r\\n", "\\r\\n"}};
    for (const auto &row : patterns)
        rows.append({QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), false, true, true});
    rows.append({"RemoveRepeatedSymbols(-)", "", false, false, true});
    rows.append({"RemoveRepeatedSymbols(uni(32))", "", false, false, true});
    return rows;
}

// Copies of the generated book are added until `size` is reached, then cut at exactly `size`
// characters, so the end may fall inside a tag.
QString bookText(qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += GeneratedEditorBook(false);
    return text.left(size);
}

void RowsOverImportText(benchmark::State &state)
{
    // The text and rows are built before the loop, so only ApplyCleanerRows is timed.
    const QString text = bookText(10 * MB);
    const QList<CleanerRow> rows = mixedRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyCleanerRows(text, rows, {}));
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(RowsOverImportText)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each row alone, to find the one that costs most.
void EachRowOverImportText(benchmark::State &state)
{
    const QString text = bookText(10 * MB);
    const QList<CleanerRow> rows = {mixedRows().at(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyCleanerRows(text, rows, {}));
}
BENCHMARK(EachRowOverImportText)->DenseRange(0, 19)->Unit(benchmark::kMillisecond)->Iterations(1);

void ApplyToWholeBook(benchmark::State &state)
{
    HtmlView view;
    view.resize(800, 600);
    const QList<CleanerRow> rows = mixedRows();
    for (auto _ : state) {
        state.PauseTiming();
        // The book is reloaded untimed each iteration, because the clean-up changes the document.
        view.document().loadHtml(QStringLiteral("<HTML><BODY>") + GeneratedEditorBook(false)
                                 + QStringLiteral("</BODY></HTML>"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(CleanLoadedBook(EditingContextOf(view), rows, true).changed);
    }
}
BENCHMARK(ApplyToWholeBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunawayRowGivenUp(benchmark::State &state)
{
    // The "y" at the end lets the engine start; every start then backtracks without end.
    QString text;
    // The runs have 30 to 36 x's: i = 0 gives 30, i = 6 gives 36, i = 7 gives 30 again.
    for (int i = 0; text.size() < 5 * MB; ++i)
        text += QString(30 + i % 7, u'x') + u' ';
    text += u'y';
    const QList<CleanerRow> rows = {{"(x+x+)+y", "", false, true, true}};
    QList<CleanerRowFailure> failures;
    for (auto _ : state) {
        // Cleared each time, so the check after the loop looks only at the last run.
        failures.clear();
        benchmark::DoNotOptimize(ApplyCleanerRows(text, rows, {}, &failures));
    }
    // The row must end as a failure; finishing it counts as an error.
    if (failures.isEmpty())
        state.SkipWithError("the runaway row was not given up");
}
BENCHMARK(RunawayRowGivenUp)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // No program folder or default settings are prepared for these benchmarks.
    return RunOffscreenBenchmarks(argc, argv);
}
