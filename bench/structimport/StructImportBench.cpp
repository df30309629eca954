// A generated 5 MB DuredirBook book with 20 pictures and a 5 MB XML book to
// working books; a zip of the book and 100 pictures unpacked and its book
// chosen; a deflate bomb refused; 5 MB re-encoded; the preview page of a 5 MB book.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/archive/ArchiveExtraction.h"
#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/EncodingChoice.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/ReEncoding.h"
#include "quillery/import/XmlImport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// A binary megabyte, 1,048,576 bytes.
constexpr qsizetype MB = 1024 * 1024;

// Makes a small 64×48 picture with hue (n*37) % 360, so n=10 gives hue 10. Odd n are saved as PNG
// and even n as JPG.
QByteArray pictureBase64(int n)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, n % 2 ? "PNG" : "JPG");
    return bytes.toBase64();
}

QByteArray generatedFb2(qsizetype size)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook xmlns:l=\"http://www.w3.org/1999/xlink\">"
                                  "<description><title-info><author><first-name>Иван</first-name><last-name>Петров</last-name>"
                                  "</author><book-title>Долгая дорога</book-title><coverpage><image l:href=\"#p0\"/></coverpage>"
                                  "</title-info></description><body>");
    int n = 0;
    int section = 0;
    // The loop compares QString length in UTF-16 units. Cyrillic text takes two bytes each in
    // UTF-8, so the file comes out larger than `size` bytes.
    while (text.size() < size) {
        text += QStringLiteral("<section id=\"s%1\"><title><p>Глава %1</p></title>").arg(++section);
        if (section <= 19)
            text += QStringLiteral("<image l:href=\"#p%1\"/>").arg(section);
        // Paragraphs 0 and 50 of each section link to the single note n1.
        for (int p = 0; p < 100; ++p, ++n)
            text += "<p>" + GeneratedSentence(n) + (p % 50 == 0 ? QStringLiteral("<a l:href=\"#n1\" type=\"note\">1</a>") : QString())
                + "</p>\n";
        text += QStringLiteral("</section>\n");
    }
    text += QStringLiteral("</body><body name=\"notes\"><section id=\"n1\"><p>Примечание.</p></section></body>");
    QByteArray bytes = text.toUtf8();
    for (int i = 0; i < 20; ++i)
        bytes += "<binary id=\"p" + QByteArray::number(i) + "\" content-type=\"image/png\">" + pictureBase64(i) + "</binary>\n";
    return bytes + "</DuredirBook>";
}

QByteArray generatedXml(qsizetype size)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<book><description><author>Иван Петров</author>"
                                  "<book-title>Долгая дорога</book-title></description><BODY>");
    int n = 0;
    while (text.size() < size) {
        // A chapter holds 100 paragraphs, so n=0 gives chapter 1 and n=100 gives chapter 2.
        text += QStringLiteral("<CHAPTER name=\"Глава %1\">").arg(n / 100 + 1);
        for (int p = 0; p < 100; ++p, ++n)
            text += "<P>" + GeneratedSentence(n) + "</P>\n";
        text += QStringLiteral("</CHAPTER>\n");
    }
    return (text + QStringLiteral("</BODY></book>")).toUtf8();
}

// A short hash of the files an import wrote to the work folder, by name and
// content, so that a speed change can be checked to write the same book.
std::string workFolderHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Files are taken in name order, so the same files always give the same hash.
    for (const QString &name : QDir(BookWorkFolder).entryList(QDir::Files, QDir::Name)) {
        QFile file(BookWorkFolder + "/" + name);
        file.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(file.readAll());
    }
    // Only the first 12 hex digits are kept for the label.
    return "output " + hash.result().toHex().left(12).toStdString();
}

// The imports make their contents and bookmarks, as the settings window offers.
struct Folder : BenchProgramFolder
{
    Folder()
    {
        ImportMakeContents = 1;
        ImportMakeBookmarks = 1;
    }
};

void BM_ImportFb2(benchmark::State &state)
{
    Folder folder;
    const QString input = folder.write("book.fb2", generatedFb2(5 * MB));
    LoadedFilePath = input;
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportFb2File(input, BookWorkFolder));
    // Each iteration counts the whole input file as processed.
    state.SetBytesProcessed(state.iterations() * QFileInfo(input).size());
    // Counts the pictures written to the work folder, by the file name prefix the import gives
    // them.
    state.counters["pictures"] = QDir(BookWorkFolder).entryList({"Fb2toLwIm_*"}).size();
    state.counters["peak_RSS_MB"] = PeakMemoryMB();
    state.SetLabel(workFolderHash());
}
BENCHMARK(BM_ImportFb2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportXml(benchmark::State &state)
{
    Folder folder;
    const QString input = folder.write("book.xml", generatedXml(5 * MB));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportXmlFile(input, "xml", BookWorkFolder));
    state.SetBytesProcessed(state.iterations() * QFileInfo(input).size());
    state.SetLabel(workFolderHash());
}
BENCHMARK(BM_ImportXml)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnpackBookWithPictures(benchmark::State &state)
{
    Folder folder;
    QDir().mkpath(folder.dir.path() + "/in/pictures");
    folder.write("in/book.fb2", generatedFb2(5 * MB));
    for (int i = 0; i < 100; ++i)
        folder.write(QStringLiteral("in/pictures/%1.png").arg(i), QByteArray::fromBase64(pictureBase64(i)));
    QProcess zip;
    zip.setWorkingDirectory(folder.dir.path() + "/in");
    // Writes the archive to the parent folder, so the recursive zip does not take in its own
    // output.
    zip.start("zip", {"-q", "-r", "../book.zip", "."});
    zip.waitForFinished(60000);
    const QString archive = folder.dir.path() + "/book.zip";
    for (auto _ : state) {
        QString path = archive;
        // A fresh copy of the path is made each iteration, since the call takes it by non-const
        // reference.
        if (!CheckInputArchveFile(path, "zip"))
            state.SkipWithError("no book chosen");
    }
}
BENCHMARK(BM_UnpackBookWithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RefuseBomb(benchmark::State &state)
{
    Folder folder;
    // 64 MB of zeros compresses to a small archive, while the 8 MB entry limit set below makes the
    // unpacking expected to be refused.
    QByteArray zeros(64 * MB, '\0');
    const QString source = folder.write("zeros.txt", zeros);
    zeros.clear();
    QProcess zip;
    zip.setWorkingDirectory(folder.dir.path());
    zip.start("zip", {"-q", "-9", "bomb.zip", "zeros.txt"});
    zip.waitForFinished(60000);
    // Only the archive is left, so the input cannot be mistaken for unpacked output.
    QFile::remove(source);
    const QString unpack = folder.dir.path() + "/unpack";
    QDir().mkpath(unpack);
    UnpackLimits limits;
    limits.entryBytes = 8 * MB;
    for (auto _ : state) {
        UnpackResult result;
        // Success here means the call returns false and also reports the refusal.
        if (UnpackArchiveToFolder(folder.dir.path() + "/bomb.zip", unpack, result, {}, limits) || !result.refused)
            state.SkipWithError("the bomb was not refused");
    }
    // Sums what the refused unpackings left in the folder after all iterations.
    qint64 left = 0;
    for (QDirIterator it(unpack, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        left += QFileInfo(it.next()).size();
    state.counters["bytes_left"] = double(left);
    state.counters["archive_KB"] = QFileInfo(folder.dir.path() + "/bomb.zip").size() / 1024.0;
}
BENCHMARK(BM_RefuseBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReEncode(benchmark::State &state)
{
    const QString book = BytesToByteText(generatedXml(5 * MB));
    for (auto _ : state) {
        // Each iteration converts a fresh copy, since the conversion changes the text in place.
        QString text = book;
        ConvertFileEncodingWithBrowser(text, "utf-8", "windows-1251", true, true);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * book.size());
}
BENCHMARK(BM_ReEncode)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EncodingPreview(benchmark::State &state)
{
    const QString book = BytesToByteText(GeneratedEditorBook(false).toUtf8());
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodingPreviewText(book, "koi8-r"));
    state.SetBytesProcessed(state.iterations() * book.size());
}
BENCHMARK(BM_EncodingPreview)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
