// Layout costs on a generated book of about 5 MB (some 20,000 paragraphs):
// the first screen after a load, the whole book, a keystroke deep inside it,
// and painting one screen.

#include "bench/common/BenchSupport.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "platform/webview/LayoutEngine.h"
#include "platform/webview/LayoutPainter.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// doc is declared before engine, so it is built first and engine(doc) receives a document that
// already exists.
struct Book
{
    Book()
        : engine(doc)
    {
        // The viewport is set before the book loads, so every benchmark that uses Book works on a
        // 1000 by 700 screen.
        engine.setViewport(QSize(1000, 700));
        doc.loadHtml(GeneratedEditorBook(true));
    }
    HtmlDocument doc;
    LayoutEngine engine;
};

void LoadAndFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        // Book is built inside the loop, so each iteration times the parse together with the
        // layout of the first 700 pixels.
        Book book;
        book.engine.ensureLaidOutTo(700);
        benchmark::DoNotOptimize(book.engine.elementFromPoint(QPoint(100, 100)));
    }
}
BENCHMARK(LoadAndFirstScreen)->Unit(benchmark::kMillisecond);

void FirstScreenOfParsedBook(benchmark::State &state)
{
    // The parse happens once, outside the timing; set against LoadAndFirstScreen, this leaves the
    // cost of a fresh engine's first screen.
    HtmlDocument doc;
    doc.loadHtml(GeneratedEditorBook(true));
    for (auto _ : state) {
        LayoutEngine engine(doc);
        engine.setViewport(QSize(1000, 700));
        engine.ensureLaidOutTo(700);
        benchmark::DoNotOptimize(engine.elementFromPoint(QPoint(100, 100)));
    }
}
BENCHMARK(FirstScreenOfParsedBook)->Unit(benchmark::kMillisecond);

void FirstScreenOnly(benchmark::State &state)
{
    Book book;
    for (auto _ : state) {
        // Alternating between 2 and 3 makes each iteration a real change of zoom (2→3→2…), so
        // every iteration lays out again.
        book.engine.setZoomLevel(book.engine.zoomLevel() == 2 ? 3 : 2); // drops every box
        book.engine.ensureLaidOutTo(700);
    }
}
BENCHMARK(FirstScreenOnly)->Unit(benchmark::kMillisecond);

void WholeBook(benchmark::State &state)
{
    Book book;
    for (auto _ : state) {
        book.engine.setZoomLevel(book.engine.zoomLevel() == 2 ? 3 : 2);
        // Reading the body's full height after the zoom change is what this benchmark times as
        // laying out the whole book.
        benchmark::DoNotOptimize(book.doc.body().scrollHeight());
    }
}
BENCHMARK(WholeBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void KeystrokeDeepInside(benchmark::State &state)
{
    Book book;
    book.doc.setDesignMode(QStringLiteral("On"));
    // Lays out the whole book once before the loop, so the loop times only the typed character,
    // the relayout and one paint.
    book.doc.body().scrollHeight();
    HtmlElement target = book.doc.getElementById(QStringLiteral("p15000"));
    TextRange caret = TextRange::create(book.doc);
    // Places the caret at the end of the text of paragraph p15000, deep in the book.
    caret.moveToElementText(target);
    caret.collapse(false);
    caret.select();
    QImage screen(1000, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        EditCommands::typeText(book.doc, QStringLiteral("x"));
        QPainter painter(&screen);
        LayoutPainter::paint(painter, book.engine, screen.rect(), {});
        benchmark::DoNotOptimize(book.doc.body().scrollHeight());
    }
}
BENCHMARK(KeystrokeDeepInside)->Unit(benchmark::kMillisecond);

void PaintOneScreen(benchmark::State &state)
{
    Book book;
    // Scrolls far from the top, so the paint covers a screen deep inside the book.
    book.doc.body().setScrollTop(50000);
    QImage screen(1000, 700, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        LayoutPainter::paint(painter, book.engine, screen.rect(), {});
    }
}
BENCHMARK(PaintOneScreen)->Unit(benchmark::kMillisecond);

// A shown view: load, first paint, then the background layout of the rest
// in small steps on the event loop.
void ViewLoadAndBackgroundLayout(benchmark::State &state)
{
    for (auto _ : state) {
        HtmlView view;
        view.resize(1000, 700);
        view.show();
        QElapsedTimer clock;
        clock.start();
        view.setDocumentHTML(GeneratedEditorBook(true));
        // restart returns the milliseconds since the last start and starts again, so each counter
        // holds its own step alone.
        state.counters["load_ms"] = double(clock.restart());
        view.viewport()->repaint();
        state.counters["first_paint_ms"] = double(clock.restart());
        // Steps through the rest of the layout until layoutMore reports nothing left, letting the
        // event loop run between steps.
        while (view.layout().layoutMore(0))
            QCoreApplication::processEvents();
        state.counters["rest_ms"] = double(clock.restart());
    }
}
BENCHMARK(ViewLoadAndBackgroundLayout)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
