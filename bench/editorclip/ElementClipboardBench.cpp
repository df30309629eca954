// The clipboard operations of the editor on the generated 5 MB book (some
// 20,000 paragraphs) in an offscreen 800 x 600 view that has laid it out:
// the whole book copied and pasted at its end from the own format and undone,
// a 1 MB page from another program pasted, a page of 100,000 blocks nested
// after a style sheet in math pasted, 1,000 paragraphs moved by drag, and
// the renaming of 2,000 anchors and 4,000 links of pasted HTML.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/clipboard/LwClipboard.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementClipboard.h"
#include "quillery/editor/ElementMove.h"
#include "quillery/editor/FormattedPaste.h"
#include "quillery/editor/PasteAnchors.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

struct LaidOutBook
{
    LaidOutBook()
    {
        ShowGeneratedEditorBook(view);
        original = view.document().body().innerHTML();
    }
    static LaidOutBook &Get()
    {
        static LaidOutBook *book = new LaidOutBook;
        return *book;
    }
    EditingContext Context() { return EditingContextOf(view); }
    HtmlElement Div(int n) { return view.document().getElementsByTagName(QStringLiteral("DIV")).item(n); }
    // The nth justified paragraph that is no part of a special span.
    HtmlElement TopLevel(int n)
    {
        const ElementCollection divs = view.document().getElementsByTagName(QStringLiteral("DIV"));
        for (int i = 0; i < divs.length(); ++i) {
            const HtmlElement div = divs.item(i);
            const QString parent = div.parentElement().tagName();
            if ((parent == QLatin1String("BODY") || parent == QLatin1String("BASEFONT"))
                && div.align() == QLatin1String("justify")
                && n-- == 0)
                return div;
        }
        return {};
    }
    // One undo command, timed, must bring the book back.
    void UndoAndCheck(benchmark::State &state)
    {
        QElapsedTimer timer;
        timer.start();
        UndoRedo(view.document(), QStringLiteral("undo"));
        state.counters["undo_ms"] = double(timer.nsecsElapsed()) / 1e6;
        if (view.document().body().innerHTML() != original)
            state.SkipWithError("the undo did not restore the book");
    }
    void CaretAtEnd()
    {
        TextRange end = TextRange::create(view.document());
        end.moveToElementText(Div(view.document().getElementsByTagName(QStringLiteral("DIV")).length() - 2));
        end.collapse(false);
        end.select();
    }
    HtmlView view;
    QString original;
};

void CopyWholeBookAndPasteAtTheEnd(benchmark::State &state)
{
    LaidOutBook &book = LaidOutBook::Get();
    for (auto _ : state) {
        book.view.selectAll();
        CopyCutSelectionToClipboard(book.Context(), false, false);
        book.CaretAtEnd();
        PasteClipboardFormatted(book.Context(), false, false);
        state.PauseTiming();
        book.UndoAndCheck(state);
        state.ResumeTiming();
    }
}
BENCHMARK(CopyWholeBookAndPasteAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pastes `page` (HTML, with `text` as its plain text) at the book's end as
// often as the state asks, each paste undone untimed.
void PastePageAtTheEnd(benchmark::State &state, const QString &page, const QString &text)
{
    LaidOutBook &book = LaidOutBook::Get();
    for (auto _ : state) {
        state.PauseTiming();
        auto *mime = new QMimeData;
        mime->setHtml(page);
        mime->setText(text);
        QGuiApplication::clipboard()->setMimeData(mime);
        book.CaretAtEnd();
        state.ResumeTiming();
        PasteClipboardFormatted(book.Context(), false, false);
        state.PauseTiming();
        book.UndoAndCheck(state);
        state.ResumeTiming();
    }
}

void PageFromAnotherProgram(benchmark::State &state)
{
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; page.size() < 1'000'000; ++i)
        page += QStringLiteral("<p>Paragraph %1 of the page, with <b>bold</b> and <i>italic</i> words in it.</p>").arg(i);
    PastePageAtTheEnd(state, page + QStringLiteral("</body></html>"), QStringLiteral("the page's text"));
}
BENCHMARK(PageFromAnotherProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page of 100,000 nested blocks after a style sheet in math, pasted: once
// read whole by the parser, it froze the window for 39 to 130 s.
void NestedPageFromAnotherProgram(benchmark::State &state)
{
    QString page = QStringLiteral("<html><body><math><style>");
    for (int i = 0; i < 100000; ++i)
        page += QStringLiteral("<div>");
    PastePageAtTheEnd(state, page + QStringLiteral("x</style></math></body></html>"), QStringLiteral("x"));
}
BENCHMARK(NestedPageFromAnotherProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

void ThousandParagraphsMovedByDrag(benchmark::State &state)
{
    LaidOutBook &book = LaidOutBook::Get();
    for (auto _ : state) {
        state.PauseTiming();
        TextRange range = TextRange::create(book.view.document());
        range.moveToElementText(book.TopLevel(5000));
        TextRange end = range.duplicate();
        end.moveToElementText(book.TopLevel(5999));
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
        range.select();
        // The drop point is taken once the view stands on the target, after the selection.
        HtmlElement target = book.TopLevel(200);
        book.view.document().body().setScrollTop(target.offsetTop() - 100);
        QCoreApplication::processEvents();
        const QPoint drop(target.offsetLeft() + 20, target.offsetTop() + 2 - book.view.document().body().scrollTop());
        CopyCutSelectionToClipboard(book.Context(), false, true);
        state.ResumeTiming();
        const QString before = book.view.document().body().innerHTML();
        MoveCompleteElements(book.Context(), drop.x(), drop.y());
        state.PauseTiming();
        if (book.view.document().body().innerHTML() == before) {
            state.SkipWithError("nothing was moved");
            break;
        }
        book.UndoAndCheck(state);
        state.ResumeTiming();
    }
}
BENCHMARK(ThousandParagraphsMovedByDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

void RenameCollidingAnchorsOfTheBook(benchmark::State &state)
{
    LaidOutBook &book = LaidOutBook::Get();
    QString html = GeneratedEditorBook(false);
    for (int i = 0; i < 2000; ++i) {
        html += QStringLiteral("<DIV align=justify><A name=n%1></A>Note %1</DIV>").arg(i);
        html += QStringLiteral("<DIV><A href=\"#n%1\">a</A> <A href=\"#n%1\">b</A></DIV>").arg(i);
    }
    for (auto _ : state) {
        QString text = html;
        RenameCollidingAnchorsForPaste(book.Context(), text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(RenameCollidingAnchorsOfTheBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv, [] { KeepBookFormat = -1; });
}
