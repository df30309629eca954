// Hostile containers at full size. A zip of three 500 MB books (sparse source
// files, so nothing large stays on disk but the one book unpacked) once wrote
// all three into Temp before the user chose one. A Rocket eBook of 10,000
// short pages once ran the whole text engine, with its work files, once per
// page.

#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchRbContainer.h"
#include "bench/common/BenchSupport.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/RbContainer.h"
#include "quillery/import/RbEntryJoin.h"
#include "quillery/windows/UnRarF.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 MB = 1024 * 1024;

qint64 bytesBelow(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

void ZipOfThreeLargeBooks(benchmark::State &state)
{
    BenchProgramFolder folder;
    const QStringList books = {"a.txt", "b.txt", "c.txt"};
    for (const QString &name : books) {
        QFile book(folder.dir.path() + "/" + name);
        book.open(QIODevice::WriteOnly);
        book.resize(500 * 1000 * 1000); // sparse: zeros that take no room
    }
    QProcess zip;
    zip.setWorkingDirectory(folder.dir.path());
    zip.start("zip", QStringList {"-q", "-1", "books.zip"} + books);
    zip.waitForFinished(-1);
    for (const QString &name : books)
        QFile::remove(folder.dir.path() + "/" + name);
    const QString archive = folder.dir.path() + "/books.zip";
    for (auto _ : state) {
        qint64 writtenAtChoice = -1;
        AnswerNextModal([&](QDialog *window) {
            writtenAtChoice = bytesBelow(ArchiveUnpackFolder());
            qobject_cast<UnRarFWindow *>(window)->ListBooks_Click(1);
        });
        QString path = archive;
        if (!CheckInputArchveFile(path, "zip"))
            state.SkipWithError("no book chosen");
        state.counters["at_choice_MB"] = double(writtenAtChoice) / MB;
    }
    state.counters["archive_KB"] = double(QFileInfo(archive).size()) / 1024;
    state.counters["unpacked_MB"] = double(bytesBelow(ArchiveUnpackFolder())) / MB;
    state.counters["peak_MB"] = PeakMemoryMB();
}

// Short pages that are not HTML documents, so each goes through the text engine.
void RbOfTenThousandPages(benchmark::State &state)
{
    BenchProgramFolder folder;
    QList<QPair<QByteArray, QByteArray>> pages;
    for (int i = 0; i < 10000; ++i)
        pages.append({"p" + QByteArray::number(i) + ".html", "<p>Page " + QByteArray::number(i) + ".</p>"});
    const QString rb = folder.write("book.rb", RbContainer(pages, false));
    const QString joined = BookWorkFolder + "/JoinedHtmls.htm";
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const RbExtraction extraction = RbExtractEntries(rb, BookWorkFolder, true);
        state.counters["extract_ms"] = double(clock.restart());
        RbJoinEntriesToHtml(extraction.htmlEntryFiles, joined, "rb");
        state.counters["join_ms"] = double(clock.restart());
    }
    state.counters["input_KB"] = double(QFileInfo(rb).size()) / 1024;
    state.counters["joined_KB"] = double(QFileInfo(joined).size()) / 1024;
    state.counters["peak_MB"] = PeakMemoryMB();
}

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        benchmark::RegisterBenchmark("ZipOfThreeLargeBooks", ZipOfThreeLargeBooks)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("RbOfTenThousandPages", RbOfTenThousandPages)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    });
}
