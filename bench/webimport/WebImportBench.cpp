// Web pages and Word files to working books, and the exports.
// - the converter alone on a generated 5 MB Word-style page;
// - a DOC of a 1.26 MB text imported whole, and the word processor's own
//   conversion of it alone (its start dominates; our share is the difference);
// - the text export of a 5 MB book; 20 pictures made into DuredirBook binaries;
// - the confined copy of a 1 MB page that the word processor reads: a
//   Word-style page, and one whose styles keep opening url( without closing it;
//   and of pages that link 50,000 and 100,000 style sheets that are missing.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/OpenBook.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/PictureService.h"
#include "quillery/import/TextExport.h"
#include "quillery/import/WordImport.h"
#include "quillery/import/WordInputPage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

// A page in the forms the word processor's HTML takes after its normalising
// step: style rules split into selector and block, classes for bold and
// italic spans, centred paragraphs, headings, lists and now and then a table.
QString wordStylePage(qsizetype size)
{
    QString page = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n"
        "<title>Долгая дорога</title>\r\n<o:Author>Иван Петров</o:Author>\r\n<style>\r\n"
        "p.Centered\r\n\t{text-align:center;}\r\nspan.Strong\r\n\t{font-weight:bold;}\r\n"
        "span.Slanted\r\n\t{font-style:italic;}\r\n</style>\r\n</head>\r\n<body lang=RU>\r\n"
        "<p>Иван Петров</p>\r\n<p>Долгая дорога</p>\r\n");
    int n = 0;
    for (int chapter = 1; page.size() < size; ++chapter) {
        page += QStringLiteral("<h1>Глава %1</h1>\r\n").arg(chapter);
        for (int p = 0; p < 100; ++p, ++n) {
            if (p == 50)
                page += QStringLiteral("<p class=Centered>* * *</p>\r\n");
            if (p == 70)
                page += QStringLiteral("<ul><li>Пункт один</li><li>Пункт два</li></ul>\r\n");
            if (p == 90)
                page += QStringLiteral("<table><tr><td>Ячейка А</td><td>Ячейка Б</td></tr></table>\r\n");
            page += QStringLiteral("<p>") + GeneratedSentence(n) + QStringLiteral(" <span class=Strong>жирное</span> и ")
                + QStringLiteral("<span class=Slanted>наклонное</span> ") + GeneratedSentence(n + 1) + QStringLiteral("</p>\r\n");
        }
    }
    return page + QStringLiteral("</body>\r\n</html>\r\n");
}

void BM_ConvertWordStylePage(benchmark::State &state)
{
    BenchProgramFolder folder;
    const QString page = EncodeToByteText(wordStylePage(5 * MB), CodePageUtf8);
    QString book;
    for (auto _ : state) {
        book = page;
        if (!ConvertWordHtmlText(book))
            state.SkipWithError("no book");
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["book_MB"] = double(book.size()) / MB;
    state.counters["book_hash"] = double(qHash(book) & 0xFFFFFFFF);
}
BENCHMARK(BM_ConvertWordStylePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page whose style text keeps opening addresses it never closes.
QString unclosedStylePage(qsizetype size)
{
    QString page = QStringLiteral("<html><head><style>");
    while (page.size() < size / 2)
        page += QStringLiteral("p { background: url(a.png } @import url(b.css ; ");
    page += QStringLiteral("</style></head><body>");
    for (int n = 0; page.size() < size; ++n)
        page += QStringLiteral("<p style=\"background:url(x") + QString::number(n)
            + QStringLiteral(" ; color: red\" title='a>b'>") + GeneratedSentence(n) + QStringLiteral("</p>\r\n");
    return page + QStringLiteral("</body></html>");
}

void BM_ConfineWordInputPage(benchmark::State &state)
{
    BenchProgramFolder folder;
    const QString page = EncodeToByteText(state.range(0) == 0 ? wordStylePage(MB) : unclosedStylePage(MB), CodePageUtf8);
    const QString copyFolder = folder.dir.path() + "/copy";
    QDir().mkpath(copyFolder);
    QString copy;
    for (auto _ : state) {
        copy = page;
        ConfineWordInputPage(copy, folder.dir.path(), {}, copyFolder);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.SetLabel(state.range(0) == 0 ? "word-style page" : "unclosed style addresses");
    state.counters["copy_hash"] = double(qHash(copy) & 0xFFFFFFFF);
}
BENCHMARK(BM_ConfineWordInputPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The missing sheets are gathered for the report, each name once.
void BM_ConfinePageOfMissingSheets(benchmark::State &state)
{
    BenchProgramFolder folder;
    QString page = QStringLiteral("<html><head>");
    for (qint64 n = 0; n < state.range(0); ++n)
        page += QStringLiteral("<link rel=\"stylesheet\" href=\"gone%1.css\">").arg(n);
    page += QStringLiteral("</head><body><p>text</p></body></html>");
    const QString copyFolder = folder.dir.path() + "/copy";
    QDir().mkpath(copyFolder);
    qsizetype missing = 0;
    for (auto _ : state) {
        QString copy = page;
        missing = ConfineWordInputPage(copy, folder.dir.path(), {}, copyFolder).missingSheets.size();
    }
    state.counters["missing_sheets"] = double(missing);
}
BENCHMARK(BM_ConfinePageOfMissingSheets)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The DOC made once from a generated 1.26 MB text by the word processor.
QString docOfText(const BenchProgramFolder &folder)
{
    QString text;
    for (int n = 0, chapter = 1; text.toUtf8().size() < qsizetype(1.26 * MB); ++chapter) {
        text += QStringLiteral("Глава %1\n\n").arg(chapter);
        for (int p = 0; p < 60; ++p, ++n)
            text += GeneratedSentence(n) + QLatin1Char(' ') + GeneratedSentence(n + 3) + QStringLiteral("\n\n");
    }
    const QString input = folder.write("story.txt", text.toUtf8());
    const WordResult made = RunWord(input, QLatin1String(WordTargetDoc), folder.dir.path());
    return made.outcome == WordOutcome::Done ? made.outputPath : QString();
}

void BM_ImportDocWhole(benchmark::State &state)
{
    BenchProgramFolder folder;
    const QString doc = docOfText(folder);
    if (doc.isEmpty()) {
        state.SkipWithError("no word processor here");
        return;
    }
    for (auto _ : state) {
        if (!ConvertHtmlToHtml0(doc, BookWorkFolder + "/story.html0", "doc"))
            state.SkipWithError("no book");
    }
    state.counters["doc_MB"] = double(QFileInfo(doc).size()) / MB;
}
BENCHMARK(BM_ImportDocWhole)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_WordProcessorAloneOnDoc(benchmark::State &state)
{
    BenchProgramFolder folder;
    const QString doc = docOfText(folder);
    if (doc.isEmpty()) {
        state.SkipWithError("no word processor here");
        return;
    }
    const QString out = folder.dir.path() + "/out";
    QDir().mkpath(out);
    for (auto _ : state) {
        if (RunWord(doc, QLatin1String(WordTargetHtml), out).outcome != WordOutcome::Done)
            state.SkipWithError("no page");
    }
}
BENCHMARK(BM_WordProcessorAloneOnDoc)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_TextExport(benchmark::State &state)
{
    BenchProgramFolder folder;
    CurrentHtml0File = BookWorkFolder + "/book.html0";
    const QString book = BytesToByteText(GeneratedEditorBook(false).toUtf8());
    QString text;
    for (auto _ : state)
        text = MakeExportText(book, false, 2, QDate(2026, 1, 1));
    state.SetBytesProcessed(state.iterations() * book.size());
    // A fingerprint of the text, to show a faster export writes the same bytes.
    state.counters["text_hash"] = double(qHash(text) & 0xFFFFFFFF);
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PicturesToBinaries(benchmark::State &state)
{
    BenchProgramFolder folder;
    QStringList pictures;
    for (int i = 0; i < 20; ++i) {
        QImage image(400 + 10 * i, 300, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        pictures << folder.dir.path() + QStringLiteral("/p%1.%2").arg(i).arg(i % 2 ? "png" : "jpg");
        image.save(pictures.last());
    }
    for (auto _ : state) {
        for (int i = 0; i < pictures.size(); ++i)
            benchmark::DoNotOptimize(MakeFb2BinaryImage(pictures[i], QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "png" : "jpg"),
                                                        0, 0, false));
    }
}
BENCHMARK(BM_PicturesToBinaries)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
