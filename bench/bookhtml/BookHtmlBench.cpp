// Each routine runs over a generated book in the editor's dialect of 1 and 5 MB,
// so the two timings show whether it stays linear in the text.
//
// On a virtual machine the first touch of each freshly mapped page is costly, and
// every step of a 5 MB book allocates strings above malloc's mapping threshold;
// that cost then dominates and grows faster than the text. To see the routines'
// own cost, keep freed memory for reuse:
//   GLIBC_TUNABLES=glibc.malloc.mmap_threshold=1073741824:glibc.malloc.trim_threshold=4294967295
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlTextRewriters.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace BookMarkup;

namespace {

constexpr qsizetype MB = 1024 * 1024;

// Chapters of titles, epigraphs, verses, notes and paragraphs with inline tags,
// blanks between tags and hidden section marks.
QString generatedBook(qsizetype size)
{
    static const QStringList words = {"spring", "river",  "snow", "the",   "water", "early", "town",
                                      "light",  "window", "road", "field", "year",  "ice",   "bird"};
    QString book = MakeHtmlHeader("#FFFFFF", "#000000", "small", "Times New Roman", true, false, false, "normal",
                                  "245px", "normal", false)
        + BookAuthorHeading("Ivan Petrov") + BookTitleHeading("Spring Waters") + QStringLiteral("\r\n");
    quint32 seed = 12345;
    auto sentence = [&] {
        QString text;
        for (int w = 0; w < 30; ++w) {
            seed = seed * 1103515245u + 12345u;
            const QString &word = words.at((seed >> 16) % words.size());
            text += (seed >> 8) % 11 == 0 ? QStringLiteral("<B>") + word + QStringLiteral("</B> ") : word + u' ';
        }
        return text;
    };
    for (int chapter = 1; book.size() < size; ++chapter) {
        book += HiddenSectionStart + EmptyLine + ChapterAnchor(chapter) + Title(sentence().left(30)) + EmptyLine
            + QStringLiteral("\r\n") + Epigraph(Paragraph(sentence()), TextAuthor("Proverb")) + QStringLiteral(" \r\n");
        for (int p = 0; p < 40; ++p)
            book += Paragraph(sentence() + QStringLiteral("<A name=uBmk_1>1</A>")) + QStringLiteral(" \r\n");
        book += Verse(Paragraph(sentence()) + EmptyLine + Paragraph(sentence())) + EmptyParagraphHtml
            + QStringLiteral(" ") + HiddenSectionEnd + QStringLiteral("\r\n");
    }
    return book + NoteBlock(Paragraph("1. The note.")) + LastParagraph() + PageEnd;
}

const QString &book(qsizetype megabytes)
{
    static QString one = generatedBook(MB);
    static QString five = generatedBook(5 * MB);
    return megabytes == 1 ? one : five;
}

template<typename Step> void run(benchmark::State &state, Step step)
{
    const QString &source = book(state.range(0));
    for (auto _ : state) {
        QString text = source;
        step(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * source.size() * 2);
}

void BM_RemoveBlanksBetweenTags(benchmark::State &state)
{
    run(state, [](QString &text) { RemoveBlanksBetweenTags(text, false, false); });
}

void BM_RemoveAnchorTags(benchmark::State &state)
{
    run(state, [](QString &text) { RemoveAnchorTags(text); });
}

void BM_ReplaceEnclosedText(benchmark::State &state)
{
    run(state, [](QString &text) { ReplaceEnclosedText(text, "<SPAN id=title>", "</SPAN>", "<HR>", true); });
}

void BM_RemoveNestedElements(benchmark::State &state)
{
    run(state, [](QString &text) { RemoveNestedElements(text, "<SPAN", "</SPAN>", true, 1000000, 200, true); });
}

void BM_HtmlFragmentToText(benchmark::State &state)
{
    run(state, [](QString &text) { text = HtmlFragmentToText(text, true); });
}

void BM_GetBodyPlainText(benchmark::State &state)
{
    run(state, [](QString &text) { text = GetBodyPlainText(text); });
}

void BM_NormalizeBookHead(benchmark::State &state)
{
    run(state, [](QString &text) { NormalizeBookHead(text, false); });
}

void BM_NormalizeStructureTagCase(benchmark::State &state)
{
    run(state, [](QString &text) { NormalizeStructureTagCase(text); });
}

void BM_RemoveEditorTags(benchmark::State &state)
{
    const EditorTagRemoval everything {true, true, true, true, true, true, false};
    run(state, [&](QString &text) { RemoveEditorTags(text, everything); });
}

} // namespace

BENCHMARK(BM_RemoveBlanksBetweenTags)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAnchorTags)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceEnclosedText)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveNestedElements)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlFragmentToText)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetBodyPlainText)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeBookHead)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeStructureTagCase)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEditorTags)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The clean-up reports progress on the main window's status line.
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
