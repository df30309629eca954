// "Make book" stages over the generated editor book (5 MB, 100 titles) with
// 500 note links and their note block; a second run adds ten 1000 x 750 JPEG
// pictures, which the stages scale and encode as binaries.
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/image/ImageService.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Set by main before any benchmark runs; it holds the pictures and each run's book file.
QTemporaryDir *pictureFolder = nullptr;

// The book as UTF-8 byte text, a note link in every 40th paragraph, the note
// block at the end, and with `pictures` a picture in every 2000th paragraph.
QString benchBook(bool pictures)
{
    QString book = GeneratedEditorBook(false);
    const QString paragraphEnd = QStringLiteral("</DIV>\r\n");
    int paragraph = 0;
    int notes = 0;
    int picture = 0;
    QString out;
    out.reserve(book.size() + 100000);
    qsizetype pos = 0;
    // Cuts the book at each paragraph end, adding a note link to every 40th paragraph up to 500
    // (paragraphs 40 to 20,000) and, with `pictures`, an IMG to every 2000th up to 10 (paragraphs
    // 2000 to 20,000).
    for (qsizetype end = book.indexOf(paragraphEnd); end >= 0; end = book.indexOf(paragraphEnd, pos)) {
        out += QStringView(book).mid(pos, end - pos);
        ++paragraph;
        if (paragraph % 40 == 0 && notes < 500) {
            ++notes;
            out += QStringLiteral(" <A href=\"#lwn__note%1\">%1</A>").arg(notes);
        }
        if (pictures && paragraph % 2000 == 0 && picture < 10)
            out += QStringLiteral(" <IMG src=\"pic%1.jpg\">").arg(picture++);
        out += paragraphEnd;
        pos = end + paragraphEnd.size();
    }
    // The rest after the last paragraph end gets the note block before its </body>, matched
    // case-insensitively, or at its end when there is none.
    QString rest = book.mid(pos);
    QString block = QStringLiteral("<SPAN id=NoteBlock><FONT color=#9400D3>");
    for (int n = 1; n <= notes; ++n)
        block += QStringLiteral("<DIV align=justify><A name=lwn__note%1></A>%1. A note on <I>this</I> page.</DIV>").arg(n);
    block += QStringLiteral("</FONT></SPAN>\r\n");
    const qsizetype bodyEnd = rest.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    rest.insert(bodyEnd < 0 ? rest.size() : bodyEnd, block);
    // All paragraph and note numbering matches, because link n and anchor lwn__note n use the same
    // counter.
    return EncodeToByteText(out + rest, CodePageUtf8);
}

void writePictures()
{
    // One image, a gradient with 200 outlined ellipses, saved ten times as pic0.jpg to pic9.jpg; a
    // failed save ends the process.
    QImage image(1000, 750, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QLinearGradient(0, 0, 1000, 750));
    for (int i = 0; i < 200; ++i)
        painter.drawEllipse(i * 5, i * 3, 80, 60);
    painter.end();
    for (int i = 0; i < 10; ++i) {
        const QString path = pictureFolder->path() + QStringLiteral("/pic%1.jpg").arg(i);
        if (!SaveImageFile(image, path, QStringLiteral("jpg")))
            qFatal("cannot write the bench picture %s", qPrintable(path));
    }
}

void BM_Fb2Stages(benchmark::State &state)
{
    const bool pictures = state.range(0) == 1;
    const QString book = benchBook(pictures);
    for (auto _ : state) {
        Fb2Run run;
        // The run's book file sits in the folder that holds pic0.jpg to pic9.jpg.
        run.bookFile = pictureFolder->path() + QStringLiteral("/book.html0");
        Fb2FileRequest request;
        request.bookHtml = book;
        const QString file = Fb2MakeFileText(request, run);
        benchmark::DoNotOptimize(file);
        state.counters["file MB"] = double(file.size()) / (1024 * 1024);
    }
    state.counters["book MB"] = double(book.size()) / (1024 * 1024);
    // The process's peak memory after all iterations, measured by the shared bench support.
    state.counters["peak MB"] = PeakMemoryMB();
}

} // namespace

BENCHMARK(BM_Fb2Stages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Both temporary folders live until the benchmarks return. The picture folder also serves as
    // the book work folder, and the pictures are written in the setup callback that is passed to
    // the runner.
    QTemporaryDir folder;
    QTemporaryDir pictures;
    pictureFolder = &pictures;
    return RunOffscreenBenchmarks(argc, argv, [&] {
        SetProgramFileFolder(folder.path());
        InitMainDefinitions(ReadScreenMeasures());
        BookWorkFolder = pictures.path();
        writePictures();
    });
}
