// The spell check on the generated 5 MB book (the words the dictionaries lack are its slips) and the quick
// help's main page with its contents.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/help/HelpForm.h"
#include "quillery/spell/SpellCheckF.h"
#include "platform/spell/Speller.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/view/HtmlView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadDictionaries(benchmark::State &state)
{
    for (auto _ : state) {
        auto speller = MakeHunspellSpeller();
        benchmark::DoNotOptimize(speller->load());
    }
}
BENCHMARK(BM_LoadDictionaries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckPartOf200Words(benchmark::State &state)
{
    auto speller = MakeHunspellSpeller();
    (void)speller->load();
    QString part;
    for (int i = 0; part.count(u' ') < 200; ++i)
        part += GeneratedSentence(i) + u' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(speller->check(part));
}
BENCHMARK(BM_CheckPartOf200Words)->Unit(benchmark::kMillisecond);

void BM_Suggestions(benchmark::State &state)
{
    auto speller = MakeHunspellSpeller();
    (void)speller->load();
    for (auto _ : state)
        benchmark::DoNotOptimize(speller->suggest(QStringLiteral("recieve")));
}
BENCHMARK(BM_Suggestions)->Unit(benchmark::kMillisecond);

// From one shown misspelt word to the next in the 5 MB book in a view: parts checked, words placed and selected.
void BM_NextMisspeltWord(benchmark::State &state)
{
    HtmlView view;
    view.resize(800, 600);
    view.document().loadHtml(GeneratedEditorBook(false));
    TextRange start = TextRange::create(view.document());
    start.collapse(true);
    start.select();
    SpellCheckHost host;
    host.document = [&view] { return &view.document(); };
    ShowSpellCheck(host);
    SpellCheckWindow *window = SpellCheckF();
    window->StartB_Click();
    for (auto _ : state) {
        if (!window->WordShown())
            window->StartB_Click();
        window->Ignore_Click();
    }
    window->close();
    QApplication::processEvents();
}
BENCHMARK(BM_NextMisspeltWord)->Unit(benchmark::kMillisecond);

void BM_MainHelpWithContents(benchmark::State &state)
{
    const QString help = QStringLiteral(LW_PROGRAM_FOLDER "/help");
    for (auto _ : state) {
        Show_CurrentHelp(help + "/LeafwrightHelpRus.htm", help + "/LeafwrightHelpEng.htm", "Main Help", 9000, 8000, {},
                         0, 0, 0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(HelpForm()->Contents.size());
    }
    CloseHelpForm();
}
BENCHMARK(BM_MainHelpWithContents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv, [] { HelpFolder = QStringLiteral(LW_PROGRAM_FOLDER "/help"); });
}
