// Web pages opened with their format kept, on the program's own share of the
// route and through the word processor, and re-formatted by the text engine:
// - a generated 5 MB manual (sections with code, definitions outside
//   paragraphs, program text in preformatted blocks, tables, lists);
// - a page whose one preformatted line holds 128 KB or 1 MB of blanks, of
//   tabs, or of ordinary words.
// The program's own share is the copy handed to the word processor and the
// conversion of the page it hands back, here the copy itself, as a word
// processor that changes nothing would; through the real word processor (when
// it is there) the time is the whole import's, the word processor's included.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/WordBookImports.h"
#include "quillery/import/WordImport.h"
#include "quillery/import/WordInputPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype KB = 1024;
constexpr qsizetype MB = 1024 * KB;

// One section of a program's manual, in the forms such pages take.
QString ManualSection(int n)
{
    const QString sentence = GeneratedSentence(n);
    return QStringLiteral(
               "<h2 id=\"s%1\">%1. Options of <code>calc</code></h2>\n"
               "<p>The program <code>calc</code> reads <var>file</var> and <em>writes</em> its "
               "<a href=\"#s%1\">result</a>: %2</p>\n<dl compact=\"compact\">\n<dt><code>-w, --warn</code></dt>\n"
               "<dd>See \"<code>/etc/group</code>\" and <code>crypt</code>(3); W<font color=red>o</font>rd "
               "\u2018<samp>-o</samp>\u2019. %2</dd>\n<dt><code>-q</code></dt>\n<dd><p>Do not print the "
               "<span class=\"x\">welcome</span>. %2</p></dd>\n</dl>\n<pre class=\"example\">\ndefine f (x) {\n"
               "  if (x &lt;= 1) return (1);\n\treturn (f(x-1) * x);\n}\n</pre>\n<table border=1><tr><th>Name</th>"
               "<th>Value</th></tr><tr><td><b>%1</b></td><td><i>%2</i></td></tr></table>\n"
               "<ul><li>First <strong>item</strong></li><li>Second <tt>item</tt></li></ul>\n")
        .arg(n)
        .arg(sentence);
}

QByteArray ManualPage(qsizetype size)
{
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>calc</title></head><body>\n");
    for (int n = 0; page.size() < size; ++n)
        page += ManualSection(n);
    return (page + QStringLiteral("</body></html>\n")).toUtf8();
}

enum LineKind { Blanks, Tabs, Words };

const char *LineKindName(int kind)
{
    return kind == Blanks ? "blanks" : kind == Tabs ? "tabs" : "words";
}

// A page whose one preformatted line holds `size` bytes of blanks, tabs or
// words between a word at each end.
QByteArray LongLinePage(int kind, qsizetype size)
{
    const QByteArray unit = kind == Blanks ? " "
        : kind == Tabs                     ? "\t"
                                           : "word \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE ";
    QByteArray line = "Start";
    line.reserve(size + 16);
    while (line.size() < size)
        line += unit;
    return "<html><head><meta charset=\"utf-8\"><title>Line</title></head><body><p>Before the block.</p><pre>" + line
        + "end.</pre><p>After the block.</p></body></html>";
}

// The program's share of the route that keeps the format: the confined copy,
// then the converter on that copy as the word processor's page.
void OwnShare(benchmark::State &state, const QByteArray &page)
{
    BenchProgramFolder folder;
    const QString copyFolder = folder.dir.path() + QStringLiteral("/copy");
    QDir().mkpath(copyFolder);
    const QString source = BytesToByteText(page);
    QString book;
    for (auto _ : state) {
        book = source;
        ConfineWordInputPage(book, folder.dir.path(), {}, copyFolder);
        NormalizeWordHtml(book);
        if (!ConvertWordHtmlText(book))
            state.SkipWithError("no book");
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["book_MB"] = double(book.size()) / MB;
}

// The whole import of the page as the book opening runs it.
void Imported(benchmark::State &state, const QByteArray &page, int keep, int reformat)
{
    BenchProgramFolder folder;
    QDir().mkpath(folder.dir.path() + QStringLiteral("/Tools"));
    QFile::copy(QStringLiteral(LW_PROGRAM_FOLDER "/Tools/wordconvert.py"),
                folder.dir.path() + QStringLiteral("/Tools/wordconvert.py"));
    KeepBookFormat = keep;
    ReformatHtml = reformat;
    const QString input = folder.write(QStringLiteral("page.html"), page);
    qint64 made = 0;
    for (auto _ : state) {
        const ImportResult result = ImportHtmlFile(BookImportRequest(input, QStringLiteral("html")));
        if (result.workingFile.isEmpty())
            state.SkipWithError("no book");
        made = QFileInfo(result.workingFile).size();
    }
    state.counters["book_MB"] = double(made) / MB;
}

void BM_ManualOwnShare(benchmark::State &state)
{
    OwnShare(state, ManualPage(5 * MB));
}
BENCHMARK(BM_ManualOwnShare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ManualReformatted(benchmark::State &state)
{
    Imported(state, ManualPage(5 * MB), 0, 1);
}
BENCHMARK(BM_ManualReformatted)->Unit(benchmark::kMillisecond)->Iterations(3);

bool WordProcessorHere(benchmark::State &state)
{
    if (!FindOutsideProgram(QStringLiteral("soffice")).isEmpty())
        return true;
    state.SkipWithError("no word processor here");
    return false;
}

// Through the word processor the program keeps running, as it opens a page:
// the first import of the run waits for its start too.
void BM_ManualThroughWordProcessor(benchmark::State &state)
{
    if (WordProcessorHere(state))
        Imported(state, ManualPage(5 * MB), -1, 0);
}
BENCHMARK(BM_ManualThroughWordProcessor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void LineSizes(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({{Blanks, Tabs, Words}, {128, 1024}})->ArgNames({"kind", "KB"});
}

void BM_LongLineOwnShare(benchmark::State &state)
{
    state.SetLabel(LineKindName(int(state.range(0))));
    OwnShare(state, LongLinePage(int(state.range(0)), state.range(1) * KB));
}
BENCHMARK(BM_LongLineOwnShare)->Apply(LineSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongLineReformatted(benchmark::State &state)
{
    state.SetLabel(LineKindName(int(state.range(0))));
    Imported(state, LongLinePage(int(state.range(0)), state.range(1) * KB), 0, 1);
}
BENCHMARK(BM_LongLineReformatted)->Apply(LineSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongLineThroughWordProcessor(benchmark::State &state)
{
    if (!WordProcessorHere(state))
        return;
    state.SetLabel(LineKindName(int(state.range(0))));
    Imported(state, LongLinePage(int(state.range(0)), state.range(1) * KB), -1, 0);
}
BENCHMARK(BM_LongLineThroughWordProcessor)
    ->Apply(LineSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
