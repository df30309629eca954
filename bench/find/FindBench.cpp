// The find engine on the generated 5 MB book (one "fox" in each of its 20,000
// paragraphs), laid out in an offscreen view as the editor shows it.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchSupport.h"
#include "quillery/find/FindEngine.h"
#include "platform/web/CaretUnits.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Stands in for the find window. It hands the engine the view's document and fixed options, keeps
// the report and replace switch in fields the benchmarks check afterwards, and makes history,
// pointer, beep and focus calls do nothing.
struct BenchWindow : FindHost
{
    explicit BenchWindow(HtmlView &view)
        : view(view)
    {
    }
    HtmlDocument *document() override { return &view.document(); }
    FindOptions options() const override { return opts; }
    void setSelectionOption() override { opts.selection = true; }
    QString findText() const override { return find; }
    QString replaceText() const override { return replace; }
    void addToHistory(bool, const QString &) override {}
    void showReport(const QString &text, bool) override { report = text; }
    bool replaceEnabled() const override { return replaceOn; }
    void setReplaceEnabled(bool enabled) override { replaceOn = enabled; }
    // As the find window does: the book view is not repainted while a run goes on.
    void setButtonsIdle(bool idle) override { view.setUpdatesEnabled(idle); }
    void setBusyPointer(bool) override {}
    void beep() override {}
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers); }
    // The found range is only selected. It is not scrolled into view.
    void showRange(TextRange &range, bool) override { range.select(); }
    void documentChanged(int) override {}
    void focusFindField() override {}

    // Held by reference, so this window must not outlive the view it was given.
    HtmlView &view;
    FindOptions opts;
    QString find, replace, report;
    bool replaceOn = false;
};

// The first half of the book (10,000 paragraphs) selected as the area.
void SelectFirstHalf(HtmlDocument &doc)
{
    // The range collapses to the document's start, then its end moves by half the unit count. For
    // example, 3,000,000 units moves the end by 1,500,000.
    CaretUnits &units = DocumentEditing::of(doc).units();
    TextRange half = TextRange::create(doc);
    half.collapse(true);
    half.moveEnd("character", units.length() / 2);
    half.select();
}

// Each iteration builds a fresh window and engine and selects the first half with timing paused.
// It then times the replace and the repaint, checks the report and that exactly one undo step was
// added, and undoes it outside the timing. This leaves the shared view's book unchanged for the
// next iteration and the other benchmarks.
void ReplaceAll(benchmark::State &state, bool regExp, bool marked)
{
    HtmlView &view = SharedGeneratedEditorBookView();
    HtmlDocument &doc = view.document();
    UndoStack &undo = DocumentEditing::of(doc).undoStack();
    for (auto _ : state) {
        state.PauseTiming();
        BenchWindow window(view);
        window.opts.selection = true;
        window.opts.regExp = regExp;
        window.opts.markReplaced = marked;
        // In the regular-expression case, $1 puts back the captured "o", so both modes turn "fox"
        // into "wolf".
        window.find = regExp ? QStringLiteral("f(o)x") : QStringLiteral("fox");
        window.replace = regExp ? QStringLiteral("w$1lf") : QStringLiteral("wolf");
        FindEngine engine(window);
        SelectFirstHalf(doc);
        engine.InitFindRange(false);
        const int unitsBefore = undo.undoCount();
        state.ResumeTiming();
        QElapsedTimer runTime;
        runTime.start();
        engine.ReplaceAllCommand();
        // run_ms covers the engine alone. The benchmark's own time also includes the repaint
        // below.
        state.counters["run_ms"] = double(runTime.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents(); // the view lays out and paints the change
        state.PauseTiming();
        // One "fox" per paragraph in the 10,000 selected paragraphs gives 10,000. The
        // regular-expression report carries no "Found" part.
        const QString expected = regExp ? QStringLiteral("Replaced: 10000") : QStringLiteral("Found: 10000 Replaced: 10000");
        if (window.report != expected || undo.undoCount() != unitsBefore + 1)
            state.SkipWithError(("unexpected outcome: " + window.report).toUtf8().constData());
        QElapsedTimer undoTime;
        undoTime.start();
        // undo_ms is recorded while timing is paused, so it stays out of the benchmark's own time.
        undo.undo();
        state.counters["undo_ms"] = double(undoTime.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
}

void BM_ReplaceAllPlain(benchmark::State &state) { ReplaceAll(state, false, false); }
void BM_ReplaceAllMarked(benchmark::State &state) { ReplaceAll(state, false, true); }
void BM_ReplaceAllRegExp(benchmark::State &state) { ReplaceAll(state, true, false); }

// F3 near the book's end: one find step from the caret.
void BM_FindNextDeepInTheBook(benchmark::State &state)
{
    HtmlView &view = SharedGeneratedEditorBookView();
    HtmlDocument &doc = view.document();
    BenchWindow window(view);
    window.find = QStringLiteral("river bank");
    FindEngine engine(window);
    CaretUnits &units = DocumentEditing::of(doc).units();
    for (auto _ : state) {
        state.PauseTiming();
        // Moving the caret to nine tenths of the units and starting the range are paused, so only
        // Find_Text is timed.
        selectionOf(doc).moveCaretTo(units.length() * 9 / 10, false);
        engine.InitFindRange(false);
        state.ResumeTiming();
        engine.Find_Text();
        if (!window.report.startsWith("Found"))
            state.SkipWithError("nothing found");
    }
}

// The first regular-expression find of an area: its first chunk's text taken and searched.
void BM_FirstRegExpFind(benchmark::State &state)
{
    HtmlView &view = SharedGeneratedEditorBookView();
    HtmlDocument &doc = view.document();
    BenchWindow window(view);
    window.opts.regExp = true;
    window.find = QStringLiteral("ri(v)er\\s+bank");
    FindEngine engine(window);
    CaretUnits &units = DocumentEditing::of(doc).units();
    for (auto _ : state) {
        // Nothing is paused here. Placing the caret at the middle and starting the range are timed
        // too, so each iteration is the first find of a fresh area.
        selectionOf(doc).moveCaretTo(units.length() / 2, false);
        engine.InitFindRange(false);
        engine.RegExpFindNext();
        if (!window.report.startsWith("Found"))
            state.SkipWithError("nothing found");
    }
}

BENCHMARK(BM_ReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReplaceAllMarked)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReplaceAllRegExp)->Unit(benchmark::kMillisecond)->Iterations(2);
// With no iteration count set, the library chooses how many runs to make.
BENCHMARK(BM_FindNextDeepInTheBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRegExpFind)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No setup is passed. The book view comes from SharedGeneratedEditorBookView, which each
    // benchmark calls itself.
    return RunOffscreenBenchmarks(argc, argv);
}
