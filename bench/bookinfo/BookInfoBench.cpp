// The book's marks on the generated 5 MB book laid out whole in an offscreen
// view: 1,000 section marks shown and hidden, page breaks before 500 titles,
// the non-breaking-space view; the element finder over 30,000 italics and the
// two statistics pages.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/FileDocFunctions.h"
#include "quillery/bookinfo/BookInfoPages.h"

#include <QCoreApplication>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Each generated paragraph opens with exactly this tag, and the chapter titles and the closing
// paragraph do not, so BookWith counts 20,000 paragraphs.
const QString ParagraphStart = QStringLiteral("<DIV align=justify>");

// The generated book with `insert(n)` put before its nth paragraph.
QString BookWith(const std::function<QString(int)> &insert)
{
    const QString &book = GeneratedEditorBook(false);
    QString out;
    // A quarter more is reserved for the inserted text.
    out.reserve(book.size() + book.size() / 4);
    qsizetype from = 0;
    int n = 0;
    // Each match copies the text before it, then the insert; `from` stays on the tag, so the tag
    // goes out with the next slice, and the search resumes at at + 1 to step past it.
    for (qsizetype at = book.indexOf(ParagraphStart); at >= 0; at = book.indexOf(ParagraphStart, at + 1)) {
        out += QStringView(book).mid(from, at - from);
        out += insert(n++);
        from = at;
    }
    out += QStringView(book).mid(from);
    return out;
}

// Made once and left to the end of the process: a view must not outlive the application in a static destructor.
HtmlView *ShowBook(const QString &html)
{
    auto *view = new HtmlView;
    view->resize(800, 600);
    view->document().loadHtml(html);
    view->document().setDesignMode(QStringLiteral("On"));
    // The view is shown and events run, so the loaded book is laid out and painted before it is
    // measured.
    view->show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    view->layout().documentSize();
    return view;
}

HtmlView &MarkedBook()
{
    // 500 sections of 20 paragraphs, one start and one end mark each.
    static HtmlView *view = ShowBook(BookWith([](int n) {
        // Starts fall at n = 0, 40, …, 19,960 and ends at n = 20, 60, …, 19,980, giving 500 of
        // each and 20 paragraphs inside every section.
        if (n % 40 == 0 && n < 20000)
            return QStringLiteral("<SPAN id=FbSection></SPAN>");
        if (n % 40 == 20 && n < 20000)
            return QStringLiteral("<SPAN id=FbSectionEnd></SPAN>");
        return QString();
    }));
    return *view;
}

void ShowAndHideSectionMarks(benchmark::State &state)
{
    HtmlDocument &document = MarkedBook().document();
    const QString action = state.range(0) ? QStringLiteral("show") : QStringLiteral("hide");
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed opposite call puts the marks in the state the timed call changes, so each
        // iteration does the full work.
        ShowSectionMarks(document, state.range(0) ? QStringLiteral("hide") : QStringLiteral("show"), {});
        state.ResumeTiming();
        ShowSectionMarks(document, action, {});
    }
    // The marks must survive both directions.
    if (!CheckSectionMarks(document).present)
        state.SkipWithError("the marks are gone");
}
BENCHMARK(ShowAndHideSectionMarks)->Arg(1)->Arg(0)->ArgName("show")->Unit(benchmark::kMillisecond)->Iterations(3);

void RulesBeforeFiveHundredTitlesAndUndo(benchmark::State &state)
{
    static HtmlView *view = ShowBook(BookWith([](int n) {
        // Titles go before n = 10, 50, …, 19,970, which makes 500. The rules are undone outside
        // the timing, so each iteration starts from the same book.
        return n % 40 == 10 ? QStringLiteral("<SPAN id=title><DIV align=center><B>Title</B></DIV></SPAN>")
                            : QString();
    }));
    HtmlDocument &document = view->document();
    for (auto _ : state) {
        InsertRulesBeforeTitles(document, {}, {});
        state.PauseTiming();
        EditCommands::undo(document);
        state.ResumeTiming();
    }
}
BENCHMARK(RulesBeforeFiveHundredTitlesAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

void NbspViewShownAndHidden(benchmark::State &state)
{
    static HtmlView *view = ShowBook(GeneratedEditorBook(false));
    for (auto _ : state) {
        // Both the showing and the hiding are timed; the argument sets only the third parameter of
        // the showing call.
        ShowNbspMarks(&view->document(), QStringLiteral("show"), state.range(0) != 0, false, {});
        ShowNbspMarks(&view->document(), QStringLiteral("hide"), false, false, {});
    }
}
BENCHMARK(NbspViewShownAndHidden)->Arg(0)->Arg(1)->ArgName("inner")->Unit(benchmark::kMillisecond)->Iterations(2);

HtmlView &ItalicBook()
{
    static HtmlView *view
        = ShowBook(BookWith([](int n) { return n < 15000 ? QStringLiteral("<I>a</I> <I>b</I>") : QString(); }));
    return *view;
}

void FinderOverThirtyThousandItalics(benchmark::State &state)
{
    FoundKinds kinds {};
    kinds[size_t(FoundKind::Italic)] = true;
    size_t found = 0;
    // Only the last iteration's count is kept for the check after the loop.
    for (auto _ : state)
        found = FindBookElements(ItalicBook().document(), kinds, 600).size();
    if (found < 30000)
        state.SkipWithError("fewer than 30,000 italics found");
}
BENCHMARK(FinderOverThirtyThousandItalics)->Unit(benchmark::kMillisecond);

void SymbolStatistics(benchmark::State &state)
{
    HtmlDocument &document = ItalicBook().document();
    // innerText is taken inside the loop, so its cost is part of the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeSymbolStatisticsPage(document.body().innerText(), false));
}
BENCHMARK(SymbolStatistics)->Unit(benchmark::kMillisecond);

void BookStatistics(benchmark::State &state)
{
    HtmlDocument &document = ItalicBook().document();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeBookStatisticsPage(document, false));
}
BENCHMARK(BookStatistics)->Unit(benchmark::kMillisecond);

} // namespace

// The program folder and default settings are prepared before the first benchmark.
int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
