// Hostile pages at full size, each through the whole path: load (parse),
// paint the first screen (laying out what it shows), lay out the rest, paint
// the first screen again, serialise. Deep nesting once
// crashed layout and painting; nested tables, attribute lists, reopened
// formatting elements and deep nesting inside the parser grew with the square
// (or worse) of the input; one picture named many ways was read many times;
// a screen of a one-megabyte paragraph drew all of its lines; every script
// that never ends was read to the page's end; blocks nested after a style
// sheet, title or plain text in svg or math went uncounted.

#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutEngine.h"
#include "platform/webview/LayoutPainter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString repeated(const QString &piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += QString(piece).replace(u'#', QString::number(i));
    return out;
}

void runPage(benchmark::State &state, const QString &html, const QString &filePath = {})
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        HtmlDocument doc;
        LayoutEngine engine(doc);
        engine.setViewport(QSize(1000, 700));
        if (filePath.isEmpty())
            doc.loadHtml(html);
        else
            benchmark::DoNotOptimize(doc.loadFile(filePath));
        state.counters["load_ms"] = double(clock.restart());
        QImage screen(1000, 700, QImage::Format_RGB32);
        const auto paintScreen = [&] {
            QPainter painter(&screen);
            LayoutPainter::paint(painter, engine, screen.rect(), PaintSelection {});
        };
        paintScreen(); // lays out what the screen shows, as a view's first paint does
        state.counters["first_screen_ms"] = double(clock.restart());
        benchmark::DoNotOptimize(engine.documentSize());
        state.counters["layout_ms"] = double(clock.restart()); // the rest
        paintScreen();
        state.counters["paint_ms"] = double(clock.restart());
        benchmark::DoNotOptimize(doc.documentElement().outerHTML());
        state.counters["save_ms"] = double(clock.restart());
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}

struct Page
{
    const char *name;
    QString (*html)();
};

const Page Pages[] = {
    {"NestedDivs20000", [] { return "<body>" + repeated("<div>x", 20000); }},
    {"NestedDivs100000", [] { return "<body>" + repeated("<div>", 100000) + "x"; }},
    {"NestedLists20000", [] { return "<body>" + repeated("<ul><li>x", 20000); }},
    {"NestedBlockquotes20000", [] { return "<body>" + repeated("<blockquote>x", 20000); }},
    {"NestedBlockSpans50000", [] { return "<body>" + repeated("<span style='display:block'>x", 50000); }},
    {"NestedInlineSpans100000", [] { return "<body>" + repeated("<span>", 100000) + "x"; }},
    {"NestedTables22", [] { return "<body>" + repeated("<table border=1><tr><td>cell #<br>", 22) + "x"; }},
    {"Attributes100000", [] { return "<body><div " + repeated("a#=v ", 100000) + ">x</div>"; }},
    {"ReopenedFormatting20000", [] { return "<body>" + repeated("<p><b id=#>x", 20000); }},
    {"MisnestedFormatting20000", [] { return "<body>" + repeated("<b><i>x</b><div>", 20000); }},
    {"UnclosedFormatting20000", [] { return "<body>" + repeated("<b id=#><i id=#><u>x", 20000); }},
    // One paragraph of 1 MB of ordinary words, then the same broken into lines of about 80 characters.
    {"LongParagraph1MB", [] { return "<body><p style=\"text-align:justify\">" + QString("word ").repeated(200000) + "</p>"; }},
    {"LongParagraphBr1MB", [] { return "<body><p>" + repeated(QString("word ").repeated(16) + "<br>", 12500) + "</p>"; }},
    {"LongParagraph16MB", [] { return "<body><p>" + QString("word ").repeated(16 * 200000) + "</p>"; }},
    // Scripts and style sheets that never end, each read on as markup; scripts
    // that hide their end tags behind "<!--" and a script they write; comment
    // openers in attribute values before references past the last character.
    {"UnendedScripts20000", [] { return "<body>" + repeated("<p>x<script src=#.js />", 20000); }},
    {"UnendedStyles20000", [] { return "<body>" + repeated("<p>x<style>", 20000); }},
    {"ScriptsWritingScripts20000",
     [] { return "<body>" + repeated("<p title=\"<!--\">x<script>", 20000) + "</script>"; }},
    {"CommentOpenersInAttributes20000",
     [] { return "<body>" + repeated("<p title=\"<!--\">x &#4294967356;", 20000) + "<!-- -->"; }},
    // Inside svg and math a style sheet, title or plain text holds markup: nested
    // blocks after one once went uncounted, past the depth that walks survive.
    {"NestedDivsAfterMathStyle100000",
     [] { return "<body><math><style>" + repeated("<div>", 100000) + "x</style></math>"; }},
    {"NestedDivsInSvgTitle100000", [] { return "<body><svg><title>" + repeated("<div>", 100000) + "x</title></svg>"; }},
    {"NestedSvgElementsAfterPlaintext100000",
     [] { return "<body><svg><plaintext>" + repeated("<g>", 100000) + "x</plaintext></svg>"; }},
};

// One 4096 x 4096 picture named 40 ways.
void PictureNamedManyWays(benchmark::State &state)
{
    QTemporaryDir dir;
    QImage picture(4096, 4096, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(dir.path() + "/a.png");
    QString html = "<body>";
    QString prefix = "./";
    for (int i = 0; i < 40; ++i, prefix += "./")
        html += "<img src=\"" + prefix + "a.png\" width=40 height=40>";
    QFile page(dir.path() + "/page.htm");
    page.open(QIODevice::WriteOnly);
    page.write(html.toUtf8());
    page.close();
    runPage(state, {}, page.fileName());
}

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        for (const Page &p : Pages) {
            QString html = p.html();
            benchmark::RegisterBenchmark(p.name, [html](benchmark::State &state) { runPage(state, html); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
        benchmark::RegisterBenchmark("PictureNamedManyWays", PictureNamedManyWays)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    });
}
