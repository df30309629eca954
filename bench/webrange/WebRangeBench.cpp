// Range work over a generated book of 1 and 5 MB, so the timings show whether
// it stays linear in the book and cheap per keystroke.
#include "bench/common/BenchSupport.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

QString generatedBook(qsizetype size)
{
    static const QStringList words = {"мама",  "рама",  "яблоня", "дорога", "станция", "ласточка", "весна",
                                      "земля", "семья", "сказка", "лодка",  "причал",  "осень",    "зима"};
    QString html = QStringLiteral("<HTML><BODY>");
    quint32 seed = 12345;
    while (html.size() < size) {
        html += QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
        for (int w = 0; w < 40; ++w) {
            seed = seed * 1103515245u + 12345u;
            const QString &word = words.at((seed >> 16) % words.size());
            html += (seed >> 8) % 13 == 0 ? QStringLiteral("<I>") + word + QStringLiteral("</I>") : word;
            html += QStringLiteral(" ");
        }
        html += QStringLiteral("</DIV>");
    }
    return html + QStringLiteral("</BODY></HTML>");
}

HtmlDocument &book(qsizetype size)
{
    static std::map<qsizetype, std::unique_ptr<HtmlDocument>> books;
    auto &doc = books[size];
    if (!doc) {
        doc = std::make_unique<HtmlDocument>();
        doc->loadHtml(generatedBook(size));
    }
    return *doc;
}

// The unit map rebuilt after a change: what the first range call after an edit pays.
void BM_UnitMapAfterChange(benchmark::State &state)
{
    HtmlDocument &doc = book(state.range(0) * MB);
    CaretUnits &units = DocumentEditing::of(doc).units();
    for (auto _ : state) {
        units.invalidate();
        benchmark::DoNotOptimize(units.length());
    }
}

// Moves and comparisons on an unchanged book use the cached map.
void BM_MovesAndCompares(benchmark::State &state)
{
    HtmlDocument &doc = book(state.range(0) * MB);
    TextRange a = TextRange::create(doc);
    a.collapse(true);
    TextRange b = a.duplicate();
    for (auto _ : state) {
        a.move("character", 1000);
        b.moveEnd("word", 3);
        benchmark::DoNotOptimize(a.compareEndPoints("StartToEnd", b));
    }
}

// Replace-all's search: find the next match from the caret, collapse, repeat.
void BM_FindTextToTheEnd(benchmark::State &state)
{
    HtmlDocument &doc = book(state.range(0) * MB);
    for (auto _ : state) {
        TextRange r = TextRange::create(doc);
        r.collapse(true);
        int found = 0;
        while (found < 200 && r.findText(QStringLiteral("ЛАСТОЧКА"))) {
            r.collapse(false);
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}

// A typed character in the middle of the book, then the caret moves on.
void BM_KeystrokeInTheMiddle(benchmark::State &state)
{
    HtmlDocument &doc = book(state.range(0) * MB);
    Selection &sel = selectionOf(doc);
    CaretUnits &units = DocumentEditing::of(doc).units();
    sel.moveCaretTo(units.length() / 2, false);
    for (auto _ : state) {
        EditCommands::typeText(doc, QStringLiteral("ж"));
        sel.moveCaretTo(sel.focusPosition() + 1, false);
    }
}

// Replace-all that inserts markup: findText, then pasteHTML, 10,000 times in
// the editor's 5 MB book as one undo unit; the undo of that unit is timed apart.
void BM_ReplaceAllWithMarkup(benchmark::State &state)
{
    const int replacements = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        HtmlDocument doc;
        doc.loadHtml(GeneratedEditorBook(false));
        UndoStack &undo = DocumentEditing::of(doc).undoStack();
        state.ResumeTiming();
        int replaced = 0;
        {
            UndoGroup group(undo);
            TextRange r = TextRange::create(doc);
            r.collapse(true);
            while (replaced < replacements && r.findText(QStringLiteral("fox"))) {
                r.pasteHTML(QStringLiteral("<B>wolf</B>"));
                ++replaced;
            }
        }
        state.PauseTiming();
        if (replaced != replacements || undo.undoCount() != 1)
            state.SkipWithError("the replace-all made fewer replacements or more than one undo unit");
        QElapsedTimer undoTime;
        undoTime.start();
        undo.undo();
        state.counters["undo_ms"] = double(undoTime.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_UnitMapAfterChange)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovesAndCompares)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTextToTheEnd)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInTheMiddle)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllWithMarkup)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
