// A book of about 5 MB (Cyrillic paragraphs in UTF-8) with ten pictures of
// 100 kB: making the compressed book file from the working document, writing
// it from memory, and reading it back into a working document.
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwBookReader.h"
#include "quillery/book/LwBookWriter.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Folder owns the temporary tree that holds every path set in prepare. It is created there and
// deleted in main only after all benchmarks have returned, so the folders exist for each run.
QTemporaryDir *Folder = nullptr;
// Body holds the generated working document bytes. They are written to CurrentHtml0File, passed to
// WriteLwCompressedFile and measured for the book_MB counter.
QByteArray Body;
// Pictures is handed to EmbedLwPictureData in prepare. It is then passed to WriteLwCompressedFile
// and measured for the pictures_kB counter.
QByteArray Pictures;
// BookFile keeps the result of the MakeLwBookFile call in prepare. Both read benchmarks use it as
// their input.
QString BookFile;

void prepare()
{
    Folder = new QTemporaryDir;
    // The program folder is set and created first, before the main definitions and the default
    // settings are set up.
    SetProgramFileFolder(Folder->path() + QStringLiteral("/program"));
    QDir().mkpath(ProgramFileFolder());
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    BookWorkFolder = Folder->path() + QStringLiteral("/work");
    QDir().mkpath(BookWorkFolder);
    LwOutputFolder = Folder->path() + QStringLiteral("/out");
    // MakeLwBookFile is given no document path, so the working document must already be written
    // here before it is called below.
    CurrentHtml0File = BookWorkFolder + QStringLiteral("/book.html0");
    LoadedFilePath = Folder->path() + QStringLiteral("/book.fb2");

    const QByteArray paragraph = QStringLiteral("<DIV align=justify>Съешь же ещё этих мягких французских булок, да "
                                                "выпей чаю. The quick brown fox %1.</DIV>\r\n")
                                     .toUtf8();
    Body = "<HTML><HEAD><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"></HEAD><BODY>\r\n";
    // The loop stops at the first paragraph that takes Body past 5 × 1024 × 1024 = 5,242,880
    // bytes. Body therefore ends a little over that size before the closing tags are added.
    for (int i = 0; Body.size() < 5 * 1024 * 1024; ++i) {
        Body += QByteArray(paragraph).replace("%1", QByteArray::number(i));
        // A picture follows paragraphs 0, 3000, 6000 and so on, and i / 3000 < 10 stops the count
        // at ten. For example, i = 6000 gives pic2.jpg, and i = 30000 adds none.
        if (i % 3000 == 0 && i / 3000 < 10) {
            const QString name = QStringLiteral("pic%1.jpg").arg(i / 3000);
            QImage image(200, 170, QImage::Format_RGB32);
            // Random pixels leave JPEG little to compress, so each saved picture stays large.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, QRandomGenerator::global()->generate());
            image.save(BookWorkFolder + u'/' + name, "JPEG", 100);
            // The IMG src is the bare file name, which matches the picture saved in
            // BookWorkFolder.
            Body += "<DIV align=center><IMG src=\"" + name.toLatin1() + "\"></DIV>\r\n";
        }
    }
    Body += "</BODY></HTML>\r\n";
    // qFatal stops the process, so no benchmark runs without the working document.
    if (!WriteFileBytes(CurrentHtml0File, Body))
        qFatal("cannot write %s", qPrintable(CurrentHtml0File));
    // This is the same call that BM_MakeCompressedBookFile times. Its output is kept here for the
    // read benchmarks.
    BookFile = MakeLwBookFile(LwHeaderFields(), {true, true, QString()}, QStringLiteral("bench"));
    QString text = BytesToByteText(Body);
    EmbedLwPictureData(text, Pictures, true, Folder->path() + QStringLiteral("/convert"), {BookWorkFolder});
}

void BM_MakeCompressedBookFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeLwBookFile(LwHeaderFields(), {true, true, QString()}, QStringLiteral("bench")));
    // The counters report input sizes only, and they are set once after the timed loop.
    state.counters["book_MB"] = double(Body.size()) / (1024 * 1024);
    state.counters["pictures_kB"] = double(Pictures.size()) / 1024;
}
BENCHMARK(BM_MakeCompressedBookFile)->Unit(benchmark::kMillisecond);

void BM_WriteCompressedFile(benchmark::State &state)
{
    // Every iteration overwrites this one file.
    const QString out = Folder->path() + QStringLiteral("/written.html0");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteLwCompressedFile(LwHeaderFields(), Body, out, Pictures));
}
BENCHMARK(BM_WriteCompressedFile)->Unit(benchmark::kMillisecond);

void BM_ReadCompressedBookFile(benchmark::State &state)
{
    const QString out = BookWorkFolder + QStringLiteral("/read.html0");
    for (auto _ : state) {
        // The picture folder and the isLw flag are fresh locals in each iteration, so nothing from
        // one read carries into the next.
        QString pictureFolder;
        bool isLw = false;
        benchmark::DoNotOptimize(Html0ToHtml0(BookFile, out, pictureFolder, false, false, true, isLw));
    }
}
BENCHMARK(BM_ReadCompressedBookFile)->Unit(benchmark::kMillisecond);

void BM_ExpandBodyOnly(benchmark::State &state)
{
    QByteArray file;
    if (!ReadFileBytes(BookFile, file))
        qFatal("cannot read %s", qPrintable(BookFile));
    // The header is cut off here, outside the timed loop, so the loop measures only the expansion
    // of the compressed body.
    const QByteArray data = file.mid(LwHeaderLength(file));
    for (auto _ : state) {
        QByteArray body;
        benchmark::DoNotOptimize(ExpandLwCompressedBody(data, body));
    }
}
BENCHMARK(BM_ExpandBodyOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // prepare is handed over as the setup step. Folder is deleted only once every benchmark has
    // returned, and this removes the temporary tree.
    const int result = RunOffscreenBenchmarks(argc, argv, prepare);
    delete Folder;
    return result;
}
