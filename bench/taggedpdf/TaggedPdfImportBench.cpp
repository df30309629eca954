// The tagged-text and PDF imports on generated English books: a 5 MB text
// that still holds bold, links and a picture every 50 paragraphs; 5 MB of
// hard-wrapped PDF text for the PDF-text engine alone; and a PDF made from
// 1.26 MB of text imported whole, beside pdftohtml alone on the same PDF.
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/ImportDrivers.h"
#include "quillery/import/PdfConverter.h"
#include "quillery/import/PdfTextEngine.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

// The 24 words every sentence is drawn from are plain ASCII, so the Latin-1 bytes made from them
// and code page 1252 agree on every character.
const QStringList Words = {"harbour", "lantern", "morning", "river",  "garden", "window", "letter", "village",
                           "winter",  "station", "orchard", "bridge", "meadow", "candle", "road",   "evening",
                           "sister",  "stranger", "kettle", "island", "forest", "shore",  "story",  "silence"};

// A fresh Generator always starts from the same seed, so TaggedText and PdfLikeText give the same
// text on every call and the timings stay comparable.
struct Generator
{
    quint32 seed = 4242;
    // Steps the seed and returns a value from 0 to bound - 1, taken from the seed's upper bits;
    // bound must be positive, since zero would divide by zero.
    int Next(int bound)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    }
    // One sentence of 5 to 16 words (5 + Next(12)), its first word capitalised, words joined by
    // single spaces, ending with a full stop.
    QString Sentence()
    {
        QString s;
        const int words = 5 + Next(12);
        for (int w = 0; w < words; ++w) {
            QString word = Words.at(Next(Words.size()));
            if (w == 0)
                word[0] = word[0].toUpper();
            s += word + (w + 1 == words ? QString() : QStringLiteral(" "));
        }
        return s + QStringLiteral(".");
    }
    QString Paragraph(int sentences)
    {
        QString p;
        for (int s = 0; s < sentences; ++s)
            p += (s ? QStringLiteral(" ") : QString()) + Sentence();
        return p;
    }
};

// Hard-wraps at about 70 characters; the first line indented.
QString Wrapped(const QString &paragraph)
{
    QString text;
    // The three spaces are the first-line indent; the first word joins without a space because the
    // trimmed line is still empty.
    QString line = QStringLiteral("   ");
    for (const QString &word : paragraph.split(u' ')) {
        // The check leaves out the joining space, so a line can reach 71 characters; a word that
        // does not fit ends the line and starts the next one with no indent.
        if (line.size() + word.size() > 70) {
            text += line + QStringLiteral("\n");
            line.clear();
        } else if (!line.trimmed().isEmpty()) {
            line += u' ';
        }
        line += word;
    }
    return text + line + QStringLiteral("\n");
}

// Points the program at the temporary folder before building definitions and defaults; the import
// flags and the Win1252 encoding are set after SetDefaultSettings, so they hold whatever the
// defaults are.
void SetUpProgram(const QTemporaryDir &folder)
{
    SetProgramFileFolder(folder.path());
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    FindEpigraphs = 1;
    FindVerses = 1;
    ImportMakeContents = 1;
    DefaultTextEncoding = QStringLiteral("Win1252");
    InstanceSerial = 1;
    OpenBookWorkFolder();
    InputFilePath = folder.path() + QStringLiteral("/book.htm");
}

// The tagged book: author and title, a bold chapter heading before paragraphs 0, 200, 400 and so
// on, and hard-wrapped paragraphs of 2 to 6 sentences, each followed by an empty line.
QByteArray TaggedText(qsizetype size)
{
    Generator g;
    QString text = QStringLiteral("Mary Ashton\n\nThe Lantern Road\n\n");
    int paragraph = 0;
    int chapter = 0;
    while (text.size() < size) {
        if (paragraph % 200 == 0)
            text += QStringLiteral("\n\n<b>Chapter ") + QString::number(++chapter) + QStringLiteral("</b>\n\n");
        QString p = g.Paragraph(2 + g.Next(5));
        // Tags go in at the first space at or after the paragraph's middle; when a paragraph gets
        // both, as paragraphs 0, 21 and 42 do, the link lands before the bold words because both
        // are inserted at the same position.
        const int cut = p.indexOf(u' ', p.size() / 2);
        if (paragraph % 3 == 0)
            p.insert(cut, QStringLiteral(" <b>bold words</b>"));
        if (paragraph % 7 == 0)
            p.insert(cut, QStringLiteral(" <a href=\"#c%1\">a link</a>").arg(chapter));
        text += Wrapped(p) + QStringLiteral("\n");
        // The counter is raised before the test, so a picture follows paragraphs 49, 99, 149 and
        // so on, counting from 0.
        if (++paragraph % 50 == 0)
            text += QStringLiteral("<img src=\"lamp.png\" width=\"60\">\n\n");
    }
    // Line ends become CR LF only after the loop, so the size test counts single line feeds and
    // the bytes come out larger than asked by one per line.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toLatin1();
}

QByteArray PdfLikeText(qsizetype size)
{
    Generator g;
    QString text = QStringLiteral("Mary Ashton\nThe Lantern Road\n\n");
    int paragraph = 0;
    while (text.size() < size) {
        // The test uses the old value and the heading the raised one: paragraph 0 becomes 1,
        // giving Chapter 1 (1 / 200 + 1), and paragraph 200 becomes 201, giving Chapter 2.
        if (paragraph++ % 200 == 0)
            text += QStringLiteral("\nChapter ") + QString::number(paragraph / 200 + 1) + QStringLiteral("\n\n");
        // PDF text: hard line ends, no indent, no empty lines between paragraphs.
        text += Wrapped(g.Paragraph(2 + g.Next(5))).mid(3);
    }
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toLatin1();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void BM_TaggedTextImport(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    // A 60 x 30 picture written beside book.htm, where the relative src="lamp.png" in the text
    // points.
    QImage lamp(60, 30, QImage::Format_RGB32);
    lamp.fill(Qt::darkYellow);
    lamp.save(folder.path() + QStringLiteral("/lamp.png"));
    const QString source = folder.path() + QStringLiteral("/book.htm");
    const QByteArray text = TaggedText(state.range(0) * MB);
    WriteFile(source, text);
    qint64 bookBytes = 0;
    for (auto _ : state) {
        // Author and title are emptied so every run starts from the same state, not from the
        // previous run's book.
        CurrentBookAuthor.clear();
        CurrentBookTitle.clear();
        // Each run starts from an empty work folder, as a new book does.
        QDir(BookWorkFolder).removeRecursively();
        const QString book = ConvertTxtFileToHtml0(source, {.sourceExt = "htm"});
        bookBytes = QFileInfo(book).size();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["book_MB"] = double(bookBytes) / MB;
    // Counts the files named LwTxtImg_* that the last run left in the work folder.
    state.counters["pictures"] = double(QDir(BookWorkFolder).entryList({QStringLiteral("LwTxtImg_*")}).size());
    state.counters["peak_RSS_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_TaggedTextImport)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfTextEngine(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    const QString source = folder.path() + QStringLiteral("/book.txt");
    const QByteArray text = PdfLikeText(state.range(0) * MB);
    WriteFile(source, text);
    // The generated text is pure ASCII, so the 1252 code page reads the Latin-1 bytes as written.
    PdfTextCodePage = 1252;
    qint64 bookBytes = 0;
    for (auto _ : state) {
        const QString book = ConvertPdfTxtToHtml0(source, BookWorkFolder);
        bookBytes = QFileInfo(book).size();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["book_MB"] = double(bookBytes) / MB;
    state.counters["peak_RSS_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_PdfTextEngine)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The PDF of 1.26 MB of text, made once.
QString BenchPdf(const QTemporaryDir &folder)
{
    // Each call writes qsizetype(1.26 * MB) = 1321205 characters of PDF-like text into the given
    // folder and makes story.pdf there.
    const QString text = folder.path() + QStringLiteral("/story.txt");
    const QString pdf = folder.path() + QStringLiteral("/story.pdf");
    WriteFile(text, PdfLikeText(qsizetype(1.26 * MB)));
    // QProcess::execute waits for python3 to finish, so the script is done when the path is
    // returned; its path comes from the LW_TEXT_PDF_SCRIPT macro.
    QProcess::execute(QStringLiteral("python3"), {QStringLiteral(LW_TEXT_PDF_SCRIPT), text, pdf});
    return pdf;
}

void BM_PdfImportWhole(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    const QString pdf = BenchPdf(folder);
    qint64 bookBytes = 0;
    for (auto _ : state) {
        const QString book = ConvertPdfToHtml0(BookImportRequest(pdf, "pdf")).workingFile;
        bookBytes = QFileInfo(book).size();
    }
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / MB;
    state.counters["book_MB"] = double(bookBytes) / MB;
}
BENCHMARK(BM_PdfImportWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// The converter's share: pdftohtml alone with the import's options.
void BM_PdfConverterAlone(benchmark::State &state)
{
    QTemporaryDir folder;
    SetUpProgram(folder);
    const QString pdf = BenchPdf(folder);
    // The copy named tmp.pdf, together with the working directory set to the folder, lets
    // pdftohtml take the relative names tmp.pdf and tmp.html.
    QFile::copy(pdf, folder.path() + QStringLiteral("/tmp.pdf"));
    for (auto _ : state) {
        QProcess converter;
        converter.setWorkingDirectory(folder.path());
        converter.start(QStringLiteral("pdftohtml"), {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("-p"),
                                                      QStringLiteral("-noframes"), QStringLiteral("-enc"),
                                                      QStringLiteral("UTF-8"), QStringLiteral("tmp.pdf"),
                                                      QStringLiteral("tmp.html")});
        // A limit of -1 waits with no timeout, so each iteration times one complete conversion;
        // every run writes tmp.html again.
        converter.waitForFinished(-1);
    }
}
BENCHMARK(BM_PdfConverterAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
