// Extracting the pictures of a 5 MB book: 3 MB of paragraphs and 50 pictures of
// about 30 KB each (40 KB of wrapped base64), all written into a fresh folder.
#include "verexa/core/BinaryParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace verexa;

namespace {

// The loop compares the QString length in UTF-16 units with 1.5 million; the paragraph is mostly
// Cyrillic, at two UTF-8 bytes a letter, so the encoded text comes to about 3 MB.
QString fiveMegabyteBook()
{
    QString text = QStringLiteral("<DuredirBook><body>\n");
    const QString paragraph = QStringLiteral(
        "<p>Кто случался переезжать из Болховского уезда в Жиздринский, тот, вероятно, поражался резкой "
        "разницей между породой людей в Орловской губернии и калужской породой.</p>\n");
    while (text.size() < 3 * 1000 * 1000 / 2) // two UTF-8 bytes a letter
        text += paragraph;
    text += QStringLiteral("</body>\n");
    // A fixed seed of 7 gives the same picture bytes on every run, so each run extracts identical
    // files.
    QRandomGenerator random(7);
    for (int i = 1; i <= 50; ++i) {
        QByteArray bytes(30000, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        // Overwrites the first four random bytes with the PNG signature's opening bytes, so each
        // picture begins the way its declared image/png content type does.
        bytes.replace(0, 4, "\x89PNG");
        const QString base64 = QString::fromLatin1(bytes.toBase64());
        text += QStringLiteral("<binary id=\"picture%1\" content-type=\"image/png\">").arg(i);
        // Wraps the base64 at 76 characters with CRLF line ends: 30000 bytes give 40000
        // characters, so 526 full lines and one of 24, and the extractor has to join them.
        for (qsizetype at = 0; at < base64.size(); at += 76)
            text += base64.mid(at, 76) + QStringLiteral("\r\n");
        text += QStringLiteral("</binary>\r\n");
    }
    return text + QStringLiteral("</DuredirBook>");
}

void ExtractFiftyPictures(benchmark::State &state)
{
    const QString book = fiveMegabyteBook();
    for (auto _ : state) {
        // The fresh folder is made while the clock is paused, so each pass writes into an empty
        // folder without the cost of creating it.
        state.PauseTiming();
        QTemporaryDir folder;
        state.ResumeTiming();
        const ExtractedImages extracted = ExtractAllImages(book, folder.path() + QStringLiteral("/Extracted Images"));
        // Every one of the 50 binaries must come out; a lower count marks the run as failed.
        if (extracted.count != 50)
            state.SkipWithError("not every picture was extracted");
    }
    // The counter reports the book's UTF-8 size, not its QString length.
    state.counters["book_MB"] = double(book.toUtf8().size()) / 1e6;
}

} // namespace

BENCHMARK(ExtractFiftyPictures)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char **argv)
{
    // Only a core application is created here, with no view or widgets, since extraction works on
    // the text alone.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
