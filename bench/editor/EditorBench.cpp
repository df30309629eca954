// Editor operations on the generated 5 MB book (some 20,000 paragraphs) in an
// offscreen 800 x 600 view that has laid out the whole book, with the caret
// deep inside it; and the DuredirBook output passes over the book's text.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookOutputPreparation.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/editor/BookElementFinders.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/EnterSplit.h"
#include "quillery/editor/InlineTagTidying.h"
#include "quillery/editor/SelectionSpan.h"
#include "quillery/editor/StructureDelete.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

// The view with the book, the paragraph 15,000 in the middle of the screen.
struct DeepBook
{
    // Shows the generated book and takes the DIV at zero-based index 15000, the 15,001st, so the
    // book must have more than 15,000 DIVs. It then scrolls so that DIV stands 250 px below the
    // viewport's top and makes the caret ten characters into its text. For example, a paragraph at
    // offsetTop 900,000 gives scrollTop 899,750.
    DeepBook()
    {
        ShowGeneratedEditorBook(view);
        paragraph = view.document().getElementsByTagName(QStringLiteral("DIV")).item(15000);
        view.document().body().setScrollTop(paragraph.offsetTop() - 250);
        caret = TextRange::create(view.document());
        caret.moveToElementText(paragraph);
        // Collapsing to the start and then moving ten characters puts the caret inside the
        // paragraph's first word rather than at its edge; select() makes it the document's
        // selection, which the benchmarks read through the editing context.
        caret.collapse(true);
        caret.move(QStringLiteral("character"), 10);
        caret.select();
    }
    // Made once and left to the end of the process: the view must not outlive
    // the application in a static destructor.
    static DeepBook &Get()
    {
        static DeepBook *book = new DeepBook;
        return *book;
    }
    HtmlView view;
    HtmlElement paragraph;
    // Kept so that any benchmark that changes the selection can put the deep caret back with
    // caret.select() when it ends.
    TextRange caret;
};

void FirstAndLastElementOfADeepCaret(benchmark::State &state)
{
    DeepBook &book = DeepBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    for (auto _ : state) {
        // Each iteration starts from the stored caret, so nothing one probe does to the range
        // carries into the next iteration.
        TextRange range = book.caret;
        const int first = GetBookElementAtSelection(context, ProbeFirst, true, false, range);
        const int last = GetBookElementAtSelection(context, ProbeLast, true, false, range);
        // Both probes must land on the caret's own paragraph, compared by sourceIndex, or the run
        // is marked as failed.
        if (first != book.paragraph.sourceIndex() || last != first)
            state.SkipWithError("the caret's paragraph was not found");
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(FirstAndLastElementOfADeepCaret)->Unit(benchmark::kMillisecond);

void ShowElementTypeAtADeepClick(benchmark::State &state)
{
    DeepBook &book = DeepBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    // The caret's first client rect is its line box; the click goes 5 px right of that line's left
    // edge, at its vertical centre, inside the paragraph's first line.
    const QRect line = book.caret.getClientRects().front();
    const QPoint click(line.left() + 5, line.center().y());
    for (auto _ : state) {
        ShowElementTypeAtCaret(context, click);
        // ShowElementTypeAtCaret reports through the global CurrentElementIndex, which is read
        // after each call.
        if (CurrentElementIndex != book.paragraph.sourceIndex())
            state.SkipWithError("the click did not select the paragraph");
    }
}
BENCHMARK(ShowElementTypeAtADeepClick)->Unit(benchmark::kMillisecond);

void SelectionElementsOfTheWholeBook(benchmark::State &state)
{
    DeepBook &book = DeepBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    for (auto _ : state) {
        // Selecting the whole book is left out of the timing, so only the gathering of the
        // selection's elements is measured.
        state.PauseTiming();
        book.view.selectAll();
        state.ResumeTiming();
        const SelectionElements elements = GetSelectionElements(context, false, true, false);
        benchmark::DoNotOptimize(elements.html.size());
        state.counters["kind"] = elements.kind;
        state.counters["MB"] = elements.html.size() / 1e6;
    }
    // Puts the deep caret back, since selectAll replaced it.
    book.caret.select();
}
BENCHMARK(SelectionElementsOfTheWholeBook)->Unit(benchmark::kMillisecond);

// The anchor of the one above: the whole book's HTML through a text range.
void HtmlTextOfTheWholeBook(benchmark::State &state)
{
    DeepBook &book = DeepBook::Get();
    TextRange all = TextRange::create(book.view.document());
    for (auto _ : state)
        benchmark::DoNotOptimize(all.htmlText().size());
}
BENCHMARK(HtmlTextOfTheWholeBook)->Unit(benchmark::kMillisecond);

void OutputPassesOverTheBook(benchmark::State &state)
{
    const QString book = GeneratedEditorBook(false);
    for (auto _ : state) {
        state.PauseTiming();
        // The copy and the detach run untimed, so the passes do not pay for the deep copy that
        // Qt's implicit sharing would make on their first write.
        QString text = book;
        text.detach();
        state.ResumeTiming();
        // The three passes rewrite `text` in place, in this order.
        Fb2StripFontTags(text, true);
        PrepareBookHtmlForOutput(text, true);
        RemoveHeadAnnotationSpan(text, 4000);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(OutputPassesOverTheBook)->Unit(benchmark::kMillisecond);

// The structure-keeping edits on the whole book: each is taken back by the
// undo command (one step), which must restore the book
// exactly; the undo's time is the counter "undo_ms".
struct WholeBookEdit
{
    // Members are initialised in declaration order: state, book, context, then original. The
    // context needs the book's view, so `book` must stay declared before `context`. `original` is
    // the body's HTML before any edit, which every undo must reproduce exactly.
    explicit WholeBookEdit(benchmark::State &state)
        : state(state)
        , book(DeepBook::Get())
        , context(EditingContextOf(book.view))
        , original(book.view.document().body().innerHTML())
    {
    }
    void UndoAndCheck()
    {
        QElapsedTimer timer;
        timer.start();
        // Timed by hand because callers run this with the benchmark's timing paused. The counter
        // keeps only the last iteration's figure.
        UndoRedo(book.view.document(), QStringLiteral("undo"));
        state.counters["undo_ms"] = double(timer.nsecsElapsed()) / 1e6;
        if (book.view.document().body().innerHTML() != original)
            state.SkipWithError("the undo did not restore the book");
    }
    benchmark::State &state;
    DeepBook &book;
    const EditingContext context;
    const QString original;
};

void WholeBookReplacedByNewHtml(benchmark::State &state)
{
    WholeBookEdit edit(state);
    QString newHtml = edit.original;
    // Built once, outside the timed loop: a case-sensitive replace of every "the" with "THE", so
    // the new HTML differs from the book in many places.
    newHtml.replace(QStringLiteral("the"), QStringLiteral("THE"));
    for (auto _ : state) {
        state.PauseTiming();
        edit.book.view.selectAll();
        state.ResumeTiming();
        int first = 0, last = 0;
        // A false result marks the run as failed; `first` and `last` are required outputs that go
        // unused here.
        if (!RemoveSelectionFormatting(edit.context, newHtml, false, false, first, last))
            state.SkipWithError("nothing was replaced");
        state.PauseTiming();
        edit.UndoAndCheck();
        state.ResumeTiming();
    }
    edit.book.caret.select();
}
BENCHMARK(WholeBookReplacedByNewHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

void SelectAllAndDelete(benchmark::State &state)
{
    WholeBookEdit edit(state);
    for (auto _ : state) {
        state.PauseTiming();
        edit.book.view.selectAll();
        state.ResumeTiming();
        EditorDeleteSelection(edit.context, true, false);
        state.PauseTiming();
        edit.UndoAndCheck();
        state.ResumeTiming();
    }
    edit.book.caret.select();
}
BENCHMARK(SelectAllAndDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

void EnterInAParagraphNearTheEnd(benchmark::State &state)
{
    WholeBookEdit edit(state);
    const ElementCollection divs = edit.book.view.document().getElementsByTagName(QStringLiteral("DIV"));
    // The DIV 100 from the end; with 20,000 DIVs that is index 19,900. The collection must hold at
    // least 100 DIVs.
    const HtmlElement paragraph = divs.item(divs.length() - 100);
    for (auto _ : state) {
        state.PauseTiming();
        // A new caret is built each iteration, 20 characters into the paragraph, because the
        // previous split and its undo changed the document.
        TextRange caret = TextRange::create(edit.book.view.document());
        caret.moveToElementText(paragraph);
        caret.collapse(true);
        caret.move(QStringLiteral("character"), 20);
        caret.select();
        state.ResumeTiming();
        // The element count before the split; a split that worked leaves a different count,
        // checked after the timed call.
        const int elements = edit.book.view.document().all().length();
        SplitParagraphOnEnter(edit.context);
        state.PauseTiming();
        if (edit.book.view.document().all().length() == elements)
            state.SkipWithError("the paragraph was not split");
        edit.UndoAndCheck();
        state.ResumeTiming();
    }
    edit.book.caret.select();
}
BENCHMARK(EnterInAParagraphNearTheEnd)->Unit(benchmark::kMillisecond)->Iterations(10);

// The process's peak resident memory in MB (VmHWM), 0 where /proc is missing.
double PeakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Where /proc/self/status cannot be opened the result is 0.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Ten whole-book rewrites in a row, all kept by the engine's undo.
void TenWholeBookRewritesPeakMemory(benchmark::State &state)
{
    WholeBookEdit edit(state);
    QString newHtml = edit.original;
    newHtml.replace(QStringLiteral("the"), QStringLiteral("THE"));
    for (auto _ : state) {
        state.counters["peak_MB_before"] = PeakMemoryMb();
        // Ten whole-book replacements with no undo between them, so all ten stay in the undo
        // history and count toward the peak. Each needs a fresh selectAll, because a replacement
        // changes the selection.
        for (int i = 0; i < 10; ++i) {
            edit.book.view.selectAll();
            int first = 0, last = 0;
            (void)RemoveSelectionFormatting(edit.context, newHtml, false, false, first, last);
        }
        // VmHWM is a high-water mark, so the after figure is never below the before figure.
        state.counters["peak_MB_after"] = PeakMemoryMb();
    }
    // The book is restored by setting the body's HTML directly rather than undoing ten times.
    edit.book.view.document().body().setInnerHTML(edit.original);
    edit.book.caret.select();
}
BENCHMARK(TenWholeBookRewritesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
