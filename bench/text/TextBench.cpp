// Each routine runs over a generated Russian book (byte text) of 1 and 5 MB, so
// the two timings show whether it stays linear in the text.
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetConvertersOld.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

// Paragraphs of varied words, some in italics, with double blanks and line breaks.
QString generatedBook(qsizetype size)
{
    static const QStringList words
        = {"мама",   "рама",  "яблоня", "дорога", "станция", "ласточка", "весна", "земля",  "семья",
           "сказка", "лодка", "причал", "осень",  "зима",    "книга",    "глава", "письмо", "утро",
           "вечер",  "заря",  "поле",   "река",   "лес",     "город",    "дом",   "окно",   "свет"};
    QString text;
    text.reserve(size + 100);
    // The fixed seed makes every call produce the same book, so the 5 MB book begins with the 1 MB
    // one.
    quint32 seed = 12345;
    // The size test runs once per paragraph, so the text can pass size by up to one paragraph;
    // reserve adds 100 characters beyond it.
    while (text.size() < size) {
        text += QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
        for (int w = 0; w < 40; ++w) {
            seed = seed * 1103515245u + 12345u;
            // One seed value per word drives three choices from different bits: the word from bits
            // 16 and up, italics when (seed >> 8) % 13 is 0 and the ",  " separator when (seed >>
            // 4) % 7 is 0.
            const QString &word = words.at((seed >> 16) % words.size());
            if ((seed >> 8) % 13 == 0)
                text += QStringLiteral("<I>") + word + QStringLiteral("</I>");
            else
                text += word;
            text += (seed >> 4) % 7 == 0 ? QStringLiteral(",  ") : QStringLiteral(" ");
        }
        text += QStringLiteral("</DIV>\r\n");
    }
    // The Unicode text comes back as Windows-1251 byte text, the form most benchmarks below start
    // from.
    return EncodeToByteText(text, CodePageWindows1251);
}

// The same book in KOI8-R bytes, as charset detection meets it.
QString koi8Book(qsizetype size)
{
    // Decodes the 1251 bytes back to Unicode and encodes them as KOI8-R, so the letters match the
    // 1251 book.
    return EncodeToByteText(DecodeByteText(generatedBook(size), CodePageWindows1251), CodePageKoi8R);
}

// The same book with its letters as decimal references, as Word writes HTML.
QString referencesBook(qsizetype size)
{
    QString text;
    // Starts from a fifth of the size; each letter then grows, U+0430 becoming "&#1072;", seven
    // characters for one, while spaces and tags stay as they are.
    for (QChar c : DecodeByteText(generatedBook(size / 5), CodePageWindows1251)) {
        // 0x400 and above covers every Cyrillic letter the book holds.
        if (c.unicode() >= 0x400)
            text += QStringLiteral("&#%1;").arg(c.unicode());
        else
            text += c;
    }
    return text;
}

void BM_RegExpReplace(benchmark::State &state)
{
    const QString book = generatedBook(state.range(0) * MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RegExpReplace(book, QStringLiteral("<I>([^<]*)</I>"), QStringLiteral("<EM>$1</EM>"), false));
    state.SetBytesProcessed(state.iterations() * book.size());
}

void BM_RemoveTags(benchmark::State &state)
{
    const QString book = generatedBook(state.range(0) * MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(RegExpReplace(book, QStringLiteral("<[^>]*>"), QString(), false));
    state.SetBytesProcessed(state.iterations() * book.size());
}

// A search that finds nothing reads the whole book, every "<" a start to try.
void BM_RegExpSearchNothing(benchmark::State &state)
{
    const QString book = generatedBook(state.range(0) * MB);
    // The book holds <DIV> and <I> tags but no <B>, so the count is always zero.
    for (auto _ : state)
        benchmark::DoNotOptimize(RegExpMatchCount(QStringLiteral("<B>([^<]*)</B>"), book, true));
    state.SetBytesProcessed(state.iterations() * book.size());
}

// Charset detection with the language left to it, and the conversion it picks.
void detectAndConvert(benchmark::State &state, const QString &book)
{
    // BookLanguage is a global, so this setting stays for any benchmark that runs later.
    BookLanguage = QStringLiteral("auto");
    for (auto _ : state) {
        // Each run works on its own copy, so no run starts from text an earlier run already
        // converted.
        QString text = book;
        DetectAndConvertTextCharset(text, false);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * book.size());
}

void BM_DetectAndConvertKoi8(benchmark::State &state)
{
    detectAndConvert(state, koi8Book(state.range(0) * MB));
}

void BM_DetectAndConvertUtf8(benchmark::State &state)
{
    QString book = generatedBook(state.range(0) * MB);
    // The book is turned into UTF-8 before timing, so only detection and the conversion it picks
    // are measured.
    ConvertCodePageToUtf8(book, CodePageWindows1251);
    detectAndConvert(state, book);
}

void BM_IsUtf8Text(benchmark::State &state)
{
    QString book = generatedBook(state.range(0) * MB);
    ConvertCodePageToUtf8(book, CodePageWindows1251);
    for (auto _ : state)
        benchmark::DoNotOptimize(IsUtf8Text(book));
    state.SetBytesProcessed(state.iterations() * book.size());
}

void BM_Win1251ToUtf8ByTable(benchmark::State &state)
{
    const QString book = generatedBook(state.range(0) * MB);
    for (auto _ : state)
        benchmark::DoNotOptimize(Win1251ToUtf8ByTable(book));
    state.SetBytesProcessed(state.iterations() * book.size());
}

void BM_ConvertHtmlUnicodeRefs(benchmark::State &state)
{
    const QString book = referencesBook(state.range(0) * MB);
    for (auto _ : state) {
        // A fresh copy per run, as in detectAndConvert.
        QString text = book;
        benchmark::DoNotOptimize(ConvertHtmlUnicodeFileToWin1251(text));
    }
    state.SetBytesProcessed(state.iterations() * book.size());
}

void BM_NormalizeAndCollapse(benchmark::State &state)
{
    const QString book = generatedBook(state.range(0) * MB);
    for (auto _ : state) {
        QString text = book;
        NormalizeLineBreaks(text, true);
        // The book's ",  " separators give runs of two spaces to collapse, and every paragraph
        // ends in CR LF.
        CollapseRepeated(text, QStringLiteral(" "), QString(), true);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * book.size());
}

} // namespace

// Arg(1) and Arg(5) give 1 MB and 5 MB books; with no Iterations set, the library chooses the run
// count.
BENCHMARK(BM_RegExpReplace)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegExpSearchNothing)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveTags)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectAndConvertKoi8)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectAndConvertUtf8)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsUtf8Text)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Win1251ToUtf8ByTable)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertHtmlUnicodeRefs)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeAndCollapse)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The routines report progress on the main window's status line.
    QTemporaryDir folder;
    // The lambda holds folder by reference; folder lives until RunOffscreenBenchmarks returns, so
    // the program folder stays in place while it runs.
    return RunOffscreenBenchmarks(argc, argv, [&] {
        SetProgramFileFolder(folder.path());
        InitMainDefinitions(ReadScreenMeasures());
    });
}
