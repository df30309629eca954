// The corrector's bulk commands on a 5 MB book dense in headings (20,000
// paragraphs; a page break and a title every 10 paragraphs, a subtitle between
// them) shown in an offscreen view: each command timed until the view has
// painted its result, then undone untimed; and the hyphenation of the book's text.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "quillery/corrector/TitleCommands.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/text/Hyphenation.h"

#include <QHash>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

HtmlView &HeadingBookView()
{
    static HtmlView *view = [] {
        auto *v = new HtmlView;
        ShowBookHtml(*v, GeneratedHeadingBook());
        return v;
    }();
    return *view;
}

// Times the command until the view has painted its result; checks that it made
// one undo step and prints a fingerprint of the book it left; undoes it untimed.
void CommandThenUndo(benchmark::State &state, void (*command)(const EditingContext &))
{
    HtmlView &view = HeadingBookView();
    const EditingContext context = EditingContextOf(view);
    HtmlDocument &document = view.document();
    const QString before = document.savedHtml();
    UndoStack &stack = DocumentEditing::of(document).undoStack();
    QString after;
    for (auto _ : state) {
        const int done = stack.doneCount();
        command(context);
        view.viewport()->repaint();
        state.PauseTiming();
        if (stack.doneCount() - done != 1)
            state.SkipWithError("the command was not one undo step");
        after = document.savedHtml();
        EditCommands::undo(document);
        if (document.savedHtml() != before)
            state.SkipWithError("the undo did not restore the book");
        state.ResumeTiming();
    }
    state.counters["html_hash"] = double(qHash(after) & 0xFFFFFFFF);
}

void TitlesToSubtitles(benchmark::State &state)
{
    CommandThenUndo(state, ConvertTitlesToSubtitles);
}
BENCHMARK(TitlesToSubtitles)->Unit(benchmark::kMillisecond);

void SubtitlesToTitles(benchmark::State &state)
{
    CommandThenUndo(state, ConvertSubtitlesToTitles);
}
BENCHMARK(SubtitlesToTitles)->Unit(benchmark::kMillisecond);

void TitlesAndSubtitlesToParagraphs(benchmark::State &state)
{
    CommandThenUndo(state, ConvertTitlesAndSubtitlesToParagraphs);
}
BENCHMARK(TitlesAndSubtitlesToParagraphs)->Unit(benchmark::kMillisecond);

void RemovePageBreaks(benchmark::State &state)
{
    CommandThenUndo(state, RemoveAllPageBreaks);
}
BENCHMARK(RemovePageBreaks)->Unit(benchmark::kMillisecond);

void Contents(benchmark::State &state)
{
    CommandThenUndo(state, MakeNewContents);
}
BENCHMARK(Contents)->Unit(benchmark::kMillisecond);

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
