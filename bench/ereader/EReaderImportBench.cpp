// The e-reader drivers on a real text (the GPL's, repeated to 1.26 MB): each
// format to a working book, plus the LIT join and the Rocket eBook extraction
// alone on 5 MB; and the imports that keep the book's format through the word
// processor (a small LIT, Rocket eBook and web page), each twice in a row.
#include "bench/common/BenchRbContainer.h"
#include "bench/common/BenchSupport.h"
#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/word/KeptWordProcessor.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/LitImport.h"
#include "quillery/import/PalmImport.h"
#include "quillery/import/RbContainer.h"
#include "quillery/import/RbImport.h"
#include "quillery/import/TcrImport.h"
#include "quillery/import/WordBookImports.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Binary megabyte, 1,048,576 bytes, so 1.26 * MB truncates to 1,321,205 bytes.
constexpr qsizetype MB = 1024 * 1024;

// Repeats whole copies of the licence text until the size is reached, then cuts to exactly `size`
// bytes.
QByteArray RealText(qsizetype size)
{
    QFile file(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    file.open(QIODevice::ReadOnly);
    // Turning every LF into CRLF makes each blank line "\r\n\r\n", which Pages turns into a
    // paragraph break.
    const QByteArray one = file.readAll().replace("\n", "\r\n");
    QByteArray text;
    while (text.size() < size)
        text += one;
    return text.left(size);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // QFile's WriteOnly truncates an existing file; the file is closed when `file` is destroyed.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Points the program, its work folder and its outside programs at the temporary folder. The Tools
// subfolder is created so that the copied tools (makedoc8, the word converter script, clit) have a
// place. Each benchmark calls this before its own settings changes.
void SetUpProgram(const QTemporaryDir &folder)
{
    SetProgramFileFolder(folder.path());
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    InstanceSerial = 1;
    OpenBookWorkFolder();
    QDir().mkpath(folder.path() + QStringLiteral("/Tools"));
    SetOutsideProgramFolder(folder.path());
    CurrentBookName = QStringLiteral("book");
}

// HTML pages of the text, `count` of them.
QList<QPair<QByteArray, QByteArray>> Pages(const QByteArray &text, int count)
{
    QList<QPair<QByteArray, QByteArray>> pages;
    // The extra byte lets `count` shares cover the whole text. For example, 1,321,205 / 20 =
    // 66,060, plus one gives 66,061; 20 shares cover 1,321,220 bytes, and mid clamps the last page
    // to the text's end.
    const qsizetype share = text.size() / count + 1;
    for (int i = 0; i < count; ++i) {
        QByteArray body = text.mid(i * share, share);
        body.replace("\r\n\r\n", "</p>\r\n<p>");
        // Named page0.html, page1.html and so on; each body is wrapped in one paragraph that its
        // blank lines split.
        pages.append({"page" + QByteArray::number(i) + ".html",
                      "<html><head><title>p</title></head><body><p>" + body + "</p></body></html>"});
    }
    return pages;
}

void Report(benchmark::State &state, const QString &book, qsizetype inputBytes)
{
    // Both figures in binary megabytes; book_MB is the size of the working file of the last
    // iteration.
    state.counters["input_MB"] = double(inputBytes) / MB;
    state.counters["book_MB"] = double(QFileInfo(book).size()) / MB;
}

void BM_TcrImport(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    // plimsa is copied into the temporary folder and run on book.txt; the import then reads
    // book.tcr beside it.
    QFile::copy(QStringLiteral(LW_PROGRAM_FOLDER "/plimsa"), folder.path() + QStringLiteral("/plimsa"));
    const QString text = folder.path() + QStringLiteral("/book.txt");
    WriteFile(text, RealText(qsizetype(1.26 * MB)));
    QProcess::execute(folder.path() + QStringLiteral("/plimsa"), {text});
    QString book;
    for (auto _ : state)
        book = ImportTcrFile(BookImportRequest(folder.path() + QStringLiteral("/book.tcr"), "tcr")).workingFile;
    Report(state, book, QFileInfo(folder.path() + QStringLiteral("/book.tcr")).size());
}
BENCHMARK(BM_TcrImport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PalmImport(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    // makedoc8 goes into the temporary Tools folder; txt2pdbdoc is run from the PATH to make
    // book.pdb.
    QFile::copy(QStringLiteral(LW_PROGRAM_FOLDER "/Tools/makedoc8"), folder.path() + QStringLiteral("/Tools/makedoc8"));
    const QString text = folder.path() + QStringLiteral("/book.txt");
    const QString pdb = folder.path() + QStringLiteral("/book.pdb");
    WriteFile(text, RealText(qsizetype(1.26 * MB)));
    QProcess::execute(QStringLiteral("txt2pdbdoc"), {QStringLiteral("Book"), text, pdb});
    QString book;
    for (auto _ : state)
        book = ImportPalmFile(BookImportRequest(pdb, "pdb")).workingFile;
    Report(state, book, QFileInfo(pdb).size());
}
BENCHMARK(BM_PalmImport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RbImportReformatted(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    // The settings globals for an RB import that reformats the HTML.
    KeepBookFormat = 0;
    ReformatHtml = 1;
    const QString rb = folder.path() + QStringLiteral("/book.rb");
    WriteFile(rb, RbContainer(Pages(RealText(qsizetype(1.26 * MB)), 20)));
    QString book;
    for (auto _ : state)
        book = ImportRbFile(BookImportRequest(rb, "rb")).workingFile;
    Report(state, book, QFileInfo(rb).size());
}
BENCHMARK(BM_RbImportReformatted)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RbExtraction(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    const QString rb = folder.path() + QStringLiteral("/book.rb");
    WriteFile(rb, RbContainer(Pages(RealText(5 * MB), 200)));
    for (auto _ : state) {
        // Every iteration extracts into the same out folder.
        const RbExtraction got = RbExtractEntries(rb, folder.path() + QStringLiteral("/out"), true);
        benchmark::DoNotOptimize(got.htmlEntryFiles.size());
    }
    state.counters["input_MB"] = double(QFileInfo(rb).size()) / MB;
}
BENCHMARK(BM_RbExtraction)->Unit(benchmark::kMillisecond)->Iterations(5);

// A LIT book of the pages: a prepared package, unpacked by a stand-in
// extractor (Debian's cannot make LIT books).
QString LitBookOfPages(const QTemporaryDir &folder, const QList<QPair<QByteArray, QByteArray>> &pages)
{
    // The package folder holds every page and a tmp.opf manifest listing each page as an item
    // whose id and href are both the page's name.
    const QString package = folder.path() + QStringLiteral("/package");
    QDir().mkpath(package);
    QByteArray items;
    for (const auto &[name, page] : pages) {
        WriteFile(package + QLatin1Char('/') + QString::fromLatin1(name), page);
        items += "<item id=\"" + name + "\" href=\"" + name + "\" media-type=\"text/x-oeb1-document\" />\n";
    }
    WriteFile(package + QStringLiteral("/tmp.opf"),
              "<package><metadata><dc:Title>Book</dc:Title></metadata><manifest>\n" + items + "</manifest></package>");
    const QString clit = folder.path() + QStringLiteral("/Tools/clit");
    // The folder to unpack into is the last argument.
    WriteFile(clit, "#!/bin/sh\nfor a; do o=\"$a\"; done\ncp -r \"" + package.toUtf8() + "\"/. \"$o\"\n");
    // The script needs owner-execute permission before the import can run it.
    QFile::setPermissions(clit, QFile::permissions(clit) | QFile::ExeOwner);
    const QString lit = folder.path() + QStringLiteral("/book.lit");
    // The LIT file's bytes are fixed and short; the book's content comes from the package that the
    // clit script copies.
    WriteFile(lit, "ITOLITLS");
    return lit;
}

// A package of 5 MB in 50 parts.
void BM_LitJoinAsIs(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    KeepBookFormat = 0;
    ReformatHtml = 0;
    const QString lit = LitBookOfPages(folder, Pages(RealText(5 * MB), 50));
    QString book;
    for (auto _ : state)
        book = ImportLitFile(BookImportRequest(lit, "lit")).workingFile;
    // The input is reported as the 5 MB of text, not as the size of the small LIT file.
    Report(state, book, 5 * MB);
}
BENCHMARK(BM_LitJoinAsIs)->Unit(benchmark::kMillisecond)->Iterations(5);

// A small book (20 KB of text in two pages) imported twice keeping its format:
// "book" 0 LIT, 1 Rocket eBook, 2 web page; "kept" 1 through the word processor
// kept for the run (the first import starts it), 0 one run of it per import as
// before. first_s and second_s are the two imports' wall times; book_hash is a
// fingerprint of the book made, the same either way.
void BM_OfficeImportTwice(benchmark::State &state)
{
    static const char *const extensions[] = {"lit", "rb", "htm"};
    const int kind = int(state.range(0));
    QTemporaryDir folder;
    SetUpProgram(folder);
    KeepBookFormat = -1;
    // With "kept" 1 the word converter script is copied into Tools; with 0 it is not.
    if (state.range(1) == 1)
        QFile::copy(QStringLiteral(LW_PROGRAM_FOLDER "/Tools/") + QLatin1String(WordConverterScript),
                    folder.path() + QStringLiteral("/Tools/") + QLatin1String(WordConverterScript));
    const auto pages = Pages(RealText(20 * 1024), 2);
    QString input = folder.path() + QStringLiteral("/book.") + QLatin1String(extensions[kind]);
    // LIT replaces `input` with the path that LitBookOfPages returns; RB wraps both pages; the web
    // page is the first page alone.
    if (kind == 0)
        input = LitBookOfPages(folder, pages);
    else if (kind == 1)
        WriteFile(input, RbContainer(pages));
    else
        WriteFile(input, pages[0].second);
    // Builds a new request on each call and picks the import by `kind`, so both calls follow the
    // same path.
    const auto import = [&] {
        const ImportRequest request = BookImportRequest(input, QLatin1String(extensions[kind]));
        return (kind == 0 ? ImportLitFile(request) : kind == 1 ? ImportRbFile(request) : ImportHtmlFile(request))
            .workingFile;
    };
    QString book;
    for (auto _ : state) {
        // Stopping the word processor first means the first import of each iteration starts with
        // none running.
        ProgramWordProcessor().stop();
        QElapsedTimer clock;
        clock.start();
        book = import();
        state.counters["first_s"] = double(clock.nsecsElapsed()) / 1e9;
        clock.restart();
        // The second import's file is only checked for being non-empty; `book` holds the first
        // import's file.
        if (import().isEmpty() || book.isEmpty())
            state.SkipWithError("no book");
        state.counters["second_s"] = double(clock.nsecsElapsed()) / 1e9;
    }
    QFile made(book);
    made.open(QIODevice::ReadOnly);
    const QByteArray digest = QCryptographicHash::hash(made.readAll(), QCryptographicHash::Md5);
    // The first four bytes of the MD5 digest, read as hex, fit an unsigned int of at most
    // 4,294,967,295, which a double holds exactly.
    state.counters["book_hash"] = double(digest.left(4).toHex().toUInt(nullptr, 16));
    ProgramWordProcessor().stop();
}
// Six runs: three book kinds times the two "kept" values. Real time is wall time, which includes
// time spent in outside programs.
BENCHMARK(BM_OfficeImportTwice)->ArgsProduct({{0, 1, 2}, {1, 0}})->ArgNames({"book", "kept"})->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
