// ConvertTxtFileToHtml0 on a generated Russian novel in Windows-1251: author
// and title lines, chapters with epigraphs, hard-wrapped paragraphs of varied
// sentences, dialogue lines, verses and separator lines; on a text full of
// comments that never close; and on the novel as a page whose script never ends. Each text is written once per size into a
// temporary program folder; each iteration imports it.
#include "bench/common/BenchSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype MB = 1024 * 1024;

const QStringList Words = {"дорога", "станция", "ласточка", "весна",  "земля", "семья",  "сказка", "лодка",
                           "причал", "осень",   "зима",     "книга",  "утро",  "вечер",  "заря",   "поле",
                           "река",   "лес",     "город",    "дом",    "окно",  "свет",   "ветер",  "старик",
                           "девочка", "письмо", "тишина",   "разговор", "сад", "мост",   "берег",  "туман"};

struct Generator
{
    quint32 seed = 12345;
    int Next(int bound)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    }
    QString Sentence()
    {
        QString s;
        const int words = 4 + Next(12);
        for (int w = 0; w < words; ++w) {
            QString word = Words.at(Next(Words.size()));
            if (w == 0)
                word[0] = word[0].toUpper();
            s += word;
            s += w + 1 == words ? QString() : (Next(6) == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
        }
        static const QStringList ends = {".", ".", ".", "!", "?", "..."};
        return s + ends.at(Next(ends.size()));
    }
};

// Hard-wraps a paragraph at about 65 characters, first line indented.
void AppendWrapped(QString &text, const QString &paragraph)
{
    QString line = QStringLiteral("  ");
    for (const QString &word : paragraph.split(u' ')) {
        if (line.size() + word.size() > 65) {
            text += line + QStringLiteral("\n");
            line.clear();
        } else if (!line.trimmed().isEmpty()) {
            line += u' ';
        }
        line += word;
    }
    text += line + QStringLiteral("\n");
}

QByteArray GeneratedNovel(qsizetype size)
{
    Generator g;
    QString text = QStringLiteral("Иван Петров\n\nДолгая дорога\n\n");
    int chapter = 0;
    while (text.size() < size) {
        text += QStringLiteral("\nГлава ") + QString::number(++chapter) + QStringLiteral("\n\n");
        text += QStringLiteral("Тишина бывает громче слов.\nСтарая пословица\n\n");
        for (int p = 0; p < 40; ++p) {
            const int kind = g.Next(20);
            if (kind == 0) {
                text += QStringLiteral("\n* * *\n\n");
            } else if (kind == 1) {
                text += QStringLiteral("\nТихо в поле, тихо в роще,\nВетер спит в густой траве,\n"
                                       "Облака плывут все проще,\nСолнце светит в синеве.\n\n");
            } else if (kind < 5) {
                text += QStringLiteral("  - ") + g.Sentence() + QStringLiteral(" - ") + g.Sentence().toLower()
                    + QStringLiteral("\n");
            } else {
                QString paragraph;
                const int sentences = 2 + g.Next(6);
                for (int s = 0; s < sentences; ++s)
                    paragraph += (s ? QStringLiteral(" ") : QString()) + g.Sentence();
                AppendWrapped(text, paragraph);
            }
        }
    }
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return EncodeText(text, CodePageWindows1251);
}

// A program folder with the default settings, its work folder open.
void PrepareProgramFolder(const QTemporaryDir &folder)
{
    SetProgramFileFolder(folder.path());
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    FindEpigraphs = 1;
    FindVerses = 1;
    ImportMakeContents = 1;
    InstanceSerial = 1;
    OpenBookWorkFolder();
}

// Imports the text file `bytes` (made here once) as often as the state asks.
void ImportEachIteration(benchmark::State &state, const QByteArray &bytes)
{
    QTemporaryDir folder;
    PrepareProgramFolder(folder);
    const QString source = folder.path() + QStringLiteral("/book.txt");
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    qint64 bookBytes = 0;
    for (auto _ : state) {
        CurrentBookAuthor.clear();
        CurrentBookTitle.clear();
        const QString book = ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
        bookBytes = QFileInfo(book).size();
        benchmark::DoNotOptimize(bookBytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["book_MB"] = double(bookBytes) / MB;
    state.counters["peak_RSS_MB"] = PeakMemoryMB();
}

void BM_ImportNovel(benchmark::State &state)
{
    // Only the file stays: the peak memory is the import's own.
    ImportEachIteration(state, GeneratedNovel(state.range(0) * MB));
}
BENCHMARK(BM_ImportNovel)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// A text whose first line ends with "</p>" and whose other lines each open a
// comment that never closes (as the hostile make_open_comments.py writes it):
// 20,000 lines (0.6 MB) and 80,000 (2.5 MB). Deciding whether the text is a
// page once looked for "-->" from every "<!--" to the end: 7 s and 113 s.
void BM_ImportOpenComments(benchmark::State &state)
{
    QByteArray text = "First line.</p>\r\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "Line " + QByteArray::number(i) + " <!-- an opened note\r\n";
    ImportEachIteration(state, text + "Last line.\r\n");
}
BENCHMARK(BM_ImportOpenComments)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The novel as a 5 MB page saved as text: a script written as empty (that
// never ends) at the top of its body, a comment opener in an attribute of every tenth
// paragraph and a comment holding markup after every hundredth. Such a page
// once kept 15 words; book_MB shows that the book comes through whole.
void BM_ImportPageWithUnendedScript(benchmark::State &state)
{
    const QStringList lines = DecodeBytes(GeneratedNovel(5 * MB), CodePageWindows1251).split(QStringLiteral("\r\n"));
    QString page = QStringLiteral("<html><head><title>Долгая дорога</title></head><body><script src=\"counter.js\" />\r\n");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        page += (i % 10 == 0 ? QStringLiteral("<p title=\"<!--\">") : QStringLiteral("<p>")) + lines.at(i)
            + QStringLiteral("</p>\r\n");
        if (i % 100 == 0)
            page += QStringLiteral("<!-- <p>draft</p> > -->\r\n");
    }
    ImportEachIteration(state, EncodeText(page + QStringLiteral("</body></html>\r\n"), CodePageWindows1251));
}
BENCHMARK(BM_ImportPageWithUnendedScript)->Unit(benchmark::kMillisecond)->Iterations(2);

// A page saved as text whose blocks nest without end after a style sheet in
// svg, where the parser reads markup: 125 KB to 1 MB. Once counted as the
// style sheet's text, the nesting reached the parser whole: 1.2, 4.5, 18 and
// 108 s, and a crash past some 6,000 levels.
void BM_ImportPageNestedAfterSvgStyle(benchmark::State &state)
{
    QString page = QStringLiteral("<html><body><p>Начало.</p><svg><style>");
    while (page.size() < state.range(0) * 1024)
        page += QStringLiteral("<div>слово ");
    ImportEachIteration(state, EncodeText(page + QStringLiteral("</style></svg></body></html>"), CodePageWindows1251));
}
BENCHMARK(BM_ImportPageNestedAfterSvgStyle)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
