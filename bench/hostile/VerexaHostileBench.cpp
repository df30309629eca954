// Verexa on hostile DuredirBook files at full size, each in a process of its
// own so that its time and peak memory are its alone: "verexa FILE -V" as a
// script runs it (no display), and the editor's load of the same file: the
// book made into the view's page and shown in a view (the first screen), and
// the same with the rest laid out as the shown view does in the background.
// Each must end, loaded or refused with a message, within a few seconds and
// with memory a small multiple of the file:
// the parser turns away nesting beyond 256 levels and elements with more than
// 1,000 attributes before they cost more.
//
// Sections50000 (2.4 MB; its view page 13.5 MB, 600,000 nodes) on this machine:
// the first screen 235 MB before, 216-221 MB after the tree's nodes shrank
// (176 -> 144 bytes), short texts were shared and a large page's parser
// chunks went back to the system; the whole book laid out 459 MB before,
// 404-416 MB after (the caret map and the runs keep no spare room, a run's
// order lives on its box). The first screen's peak is gumbo's whole tree
// (about 185 MB) beside the page: parsing the body in pieces would be needed
// to go lower. Times did not change beyond the machine's noise.

#include "bench/common/BenchSupport.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "verexa/core/VerexaBook.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <cstring>

using namespace verexa;

namespace {

const QString bin = QStringLiteral(LW_PROGRAM_FOLDER);
const QStringList noDisplay{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                            QStringLiteral("WAYLAND_DISPLAY")};

QByteArray book(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\" "
           "xmlns:l=\"http://www.w3.org/1999/xlink\">\n<description><title-info><genre>prose_classic</genre><author>"
           "<first-name>A</first-name><last-name>B</last-name></author><book-title>T</book-title><lang>ru</lang>"
           "</title-info><document-info><author><nickname>b</nickname></author><program-used>x</program-used>"
           "<date>2024</date><id>1</id><version>1.0</version></document-info></description>\n<body>\n"
           + body + "</body>\n</DuredirBook>\n";
}

struct HostileBook {
    const char *name;
    QByteArray (*bytes)();
};

const HostileBook Books[] = {
    {"Sections50000", [] {
         QByteArray body;
         for (int i = 0; i < 50000; ++i)
             body += "<section><p>Paragraph " + QByteArray::number(i) + " of it.</p></section>\n";
         return book(body);
     }},
    {"NestedSections100000", [] {
         return book(QByteArray("<section><p>x</p>").repeated(100000) + QByteArray("</section>").repeated(100000)
                     + "\n");
     }},
    {"Attributes100000", [] {
         QByteArray tag = "<section ";
         for (int i = 0; i < 100000; ++i)
             tag += "a" + QByteArray::number(i) + "=\"v\" ";
         return book(tag + "><p>x</p></section>\n");
     }},
};

QString writtenBook(const QTemporaryDir &folder, const HostileBook &hostile)
{
    const QString path = folder.filePath(QString::fromLatin1(hostile.name) + QStringLiteral(".fb2"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(hostile.bytes());
    return path;
}

void report(benchmark::State &state, const ChildRun &run, const QString &path)
{
    state.counters["ms"] = run.ms;
    state.counters["peak_MB"] = run.peakMB;
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
    state.counters["exit_code"] = run.exitCode;
}

// Run with "--load FILE" or "--layout FILE": the editor's load alone, in this process, to its first
// screen or with the whole book laid out; exit 0 when it loaded.
int loadOnly(const QString &path, bool wholeLayout)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    InitVerexaGlobals();
    (void)RestoreVerexaSettings(true);
    if (!PrepareFbFile(path).ok)
        return 1;
    HtmlView view;
    view.resize(1000, 700);
    view.show();
    view.Navigate(ViewPagePath);
    view.viewport()->repaint();
    while (wholeLayout && view.layout().layoutMore(0))
        QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool layout = argc == 3 && std::strcmp(argv[1], "--layout") == 0;
    if (argc == 3 && (layout || std::strcmp(argv[1], "--load") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return loadOnly(QString::fromLocal8Bit(argv[2]), layout);
    }
    static QTemporaryDir folder;
    return RunOffscreenBenchmarks(argc, argv, [] {
        const QString self = QCoreApplication::applicationFilePath();
        for (const HostileBook &hostile : Books) {
            const QString path = writtenBook(folder, hostile);
            benchmark::RegisterBenchmark((QByteArray("VerexaValidate/") + hostile.name).constData(),
                                         [path](benchmark::State &state) {
                                             for (auto _ : state)
                                                 report(state,
                                                        RunChildMeasured(bin + QStringLiteral("/verexa"),
                                                                         {path, QStringLiteral("-V")}, noDisplay),
                                                        path);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            for (const char *mode : {"Load", "Layout"}) {
                const QString option = QStringLiteral("--") + QString::fromLatin1(mode).toLower();
                benchmark::RegisterBenchmark((QByteArray("VerexaEditor") + mode + '/' + hostile.name).constData(),
                                             [path, self, option](benchmark::State &state) {
                                                 for (auto _ : state)
                                                     report(state, RunChildMeasured(self, {option, path}), path);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
        }
    });
}
