// Hostile book files at full size, from the file to the laid-out page: 34 MB
// of text with no blank and no line end (as a text file, and as the 200 KB TCR
// file of 0xFF bytes that unpacks to it) and one 50 MB paragraph in a
// DuredirBook, an XML and a KML file. Each prints its import time and peak
// memory (this process; run one at a time with --benchmark_filter to see each
// one's own), then the showing of the book in a process of its own, so that
// its time and peak are its alone: a view loads the book, paints the first
// screen and lays out the rest in the background, as the editor shows it.
//
// On the development machine (a busy virtual machine, where each fresh or
// moved page costs about as much as writing it many times over) the 34 MB
// text file imported in 5.7-6.7 s at 227 MB at first, in 2.1-4.5 s at 160 MB
// once its needless work-file copies and passes were gone, and in 1.75-3.1 s
// at 163 MB when the import stopped taking fresh or moved memory for copies
// of the book that memory already held could take (page faults of import and
// showing together: 166,600 before, 125,300 after). Showing took 4.5-6 s at
// 236 MB (5.2-5.9 s at 205 MB in a later, quieter hour), then 1.95-2.15 s at
// 133 MB in that same hour, once the parser no longer walked long runs of
// letters through gumbo one by one, a UTF-8 book was no longer decoded whole
// before parsing, and the caret map shared a block's text instead of copying
// it twice. What is left is mostly Qt's text layout. In the editor's window
// the 34 MB text file then settled after 4.1-4.2 s of CPU, import included
// (7.1-7.4 s before), at a peak of 180 MB (217 MB before).
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/KmlImport.h"
#include "quillery/import/TcrImport.h"
#include "quillery/import/XmlImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <QString>
#include <cstring>

namespace {

constexpr qsizetype MB = 1024 * 1024;

QByteArray tcrOfFF()
{
    // Code 255 stands for 170 letters: 200 KB of it unpack to 34 MB.
    QByteArray tcr = "!!8-Bit!!";
    for (int code = 0; code < 256; ++code) {
        const QByteArray entry = code == 255 ? QByteArray(170, 'a') : QByteArray(1, char(code));
        tcr += char(entry.size()) + entry;
    }
    return tcr + QByteArray(200 * 1000, '\xFF');
}

// Made when a case needs it, not in every process (the showing runs in a process of its own).
QByteArray paragraph()
{
    return QByteArray(50 * MB, 'w');
}

struct Case
{
    const char *name;
    const char *fileName;
    QByteArray (*bytes)();
    QString (*import)(const QString &path);
};

const Case Cases[] = {
    {"Line34MB_txt", "line.txt", [] { return QByteArray(34 * MB, 'a'); },
     [](const QString &path) { return ConvertTxtFileToHtml0(path, {.sourceExt = "txt"}); }},
    {"Line34MB_tcr", "line.tcr", tcrOfFF,
     [](const QString &path) { return ImportTcrFile(BookImportRequest(path, "tcr")).workingFile; }},
    {"Paragraph50MB_fb2", "para.fb2",
     [] {
         return "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info><author><first-name>A"
                "</first-name></author><book-title>T</book-title></title-info></description><body><section><p>"
             + paragraph() + "</p></section></body></DuredirBook>";
     },
     [](const QString &path) { return ImportFb2File(path, BookWorkFolder); }},
    {"WordsParagraph1MB_fb2", "words.fb2",
     [] {
         return "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><body><section><p>" + QByteArray("word ").repeated(200000)
             + "</p></section></body></DuredirBook>";
     },
     [](const QString &path) { return ImportFb2File(path, BookWorkFolder); }},
    {"Paragraph50MB_xml", "para.xml",
     [] { return "<?xml version=\"1.0\" encoding=\"utf-8\"?><BOOK><BODY><P>" + paragraph() + "</P></BODY></BOOK>"; },
     [](const QString &path) { return ImportXmlFile(path, "xml", BookWorkFolder); }},
    {"Paragraph50MB_kml", "para.kml", [] { return "<kml><book><para>" + paragraph() + "</para></book></kml>"; },
     [](const QString &path) { return ImportKmlFile(BookImportRequest(path, "kml")).workingFile; }},
};

void runCase(benchmark::State &state, const Case &c)
{
    BenchProgramFolder folder;
    QFile::copy(QStringLiteral(HOSTILE_BENCH_PLIMSA), folder.dir.path() + QStringLiteral("/plimsa"));
    const QString input = folder.write(c.fileName, c.bytes());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QString book = c.import(input);
        state.counters["import_ms"] = double(clock.restart());
        state.counters["book_MB"] = double(QFileInfo(book).size()) / MB;
        state.counters["import_peak_MB"] = PeakMemoryMB();
        if (book.isEmpty())
            continue; // refused: nothing to show
        const ChildRun shown = RunChildMeasured(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), book});
        state.counters["show_ms"] = shown.ms;
        state.counters["show_peak_MB"] = shown.peakMB;
        state.counters["show_exit_code"] = shown.exitCode;
    }
}

// Run with "--show BOOK": the book shown in a 1000 x 700 view, in this process: loaded, the first
// screen painted, the rest laid out in the background steps of the shown view; exit 0 when done.
int showOnly(const QString &book)
{
    HtmlView view;
    view.resize(1000, 700);
    view.show();
    if (!view.Load(book))
        return 1;
    view.viewport()->repaint();
    while (view.layout().layoutMore(0))
        QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return showOnly(QString::fromLocal8Bit(argv[2]));
    }
    return RunOffscreenBenchmarks(argc, argv, [] {
        for (const Case &c : Cases)
            benchmark::RegisterBenchmark(c.name, [&c](benchmark::State &state) { runCase(state, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    });
}
