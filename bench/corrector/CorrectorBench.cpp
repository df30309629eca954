// The corrector's bulk commands on the generated 5 MB book (20,000 paragraphs,
// 100 titles) laid out whole in an offscreen view, each followed by the undo
// that takes it back; and the hyphenation of the book's text.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/UndoStack.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/text/Hyphenation.h"
#include "quillery/corrector/TitleCommands.h"
#include "quillery/editor/EditingContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Runs the command, checks that it made one undo unit, and undoes it.
template<typename Command>
void CommandAndUndo(benchmark::State &state, Command command)
{
    HtmlView &view = SharedGeneratedEditorBookView();
    const EditingContext context = EditingContextOf(view);
    const int elements = view.document().all().length();
    // The book's end is placed again after each change, as a paint there
    // would: the layout's entries are rebuilt once for the whole burst, and
    // the changed blocks laid out anew.
    const auto placeEnd = [&] {
        const ElementCollection all = view.document().all();
        benchmark::DoNotOptimize(all.item(all.length() - 1).offsetTop());
    };
    UndoStack &stack = DocumentEditing::of(view.document()).undoStack();
    for (auto _ : state) {
        const int done = stack.doneCount();
        command(context);
        placeEnd();
        if (stack.doneCount() - done != 1)
            state.SkipWithError("the command was not one undo step");
        EditCommands::undo(view.document());
        placeEnd();
        if (view.document().all().length() != elements)
            state.SkipWithError("the undo did not restore the book");
    }
}

void TitlesToSubtitlesAndUndo(benchmark::State &state)
{
    CommandAndUndo(state, ConvertTitlesToSubtitles);
}
BENCHMARK(TitlesToSubtitlesAndUndo)->Unit(benchmark::kMillisecond);

void ContentsAndUndo(benchmark::State &state)
{
    CommandAndUndo(state, MakeNewContents);
}
BENCHMARK(ContentsAndUndo)->Unit(benchmark::kMillisecond);

void RemoveHundredPageBreaksAndUndo(benchmark::State &state)
{
    HtmlDocument &document = SharedGeneratedEditorBookView().document();
    if (document.getElementsByTagName(QStringLiteral("HR")).length() == 0) {
        const ElementCollection titles = document.getElementsByName(QStringLiteral("title"));
        for (int i = 0; i < titles.length(); ++i)
            titles.item(i).insertAdjacentHTML(QStringLiteral("beforeBegin"), QStringLiteral("<HR>"));
    }
    CommandAndUndo(state, RemoveAllPageBreaks);
}
BENCHMARK(RemoveHundredPageBreaksAndUndo)->Unit(benchmark::kMillisecond);

void HyphenateTheBook(benchmark::State &state)
{
    const QString &book = GeneratedEditorBook(false);
    const HyphenationTables tables = HyphenationTablesFor(QStringLiteral("Russian"));
    for (auto _ : state) {
        QString html = book;
        HyphenateHtmlText(html, tables);
        if (!html.contains(QChar(0x00AD)))
            state.SkipWithError("no soft hyphen was placed");
        benchmark::DoNotOptimize(html);
    }
    state.counters["MB"] = book.size() / 1e6;
}
BENCHMARK(HyphenateTheBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
