// The spell check on the generated 5 MB book (the words the dictionaries lack are its slips) and the quick
// help's main page with its contents.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/spell/Speller.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/help/HelpForm.h"
#include "quillery/spell/SpellCheckF.h"

#include <QApplication>

#include <QString>
#include <QStringList>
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

// The 5 MB book with a slip ("lazzy") in every fifth paragraph: about one every 200 words.
const QString &BookWithSlips()
{
    static const QString book = [] {
        QString html = GeneratedEditorBook(false);
        const QString word = QStringLiteral("lazy dog");
        int n = 0;
        for (qsizetype at = html.indexOf(word); at >= 0; at = html.indexOf(word, at + word.size()))
            if (n++ % 5 == 0)
                html.replace(at, 4, QStringLiteral("lazzy"));
        return html;
    }();
    return book;
}

// Checks with Hunspell but suggests nothing, so a step is timed without the suggestions, measured apart above.
class NoSuggestionsSpeller final : public Speller
{
public:
    NoSuggestionsSpeller() : inner_(MakeHunspellSpeller()) {}
    bool load() override { return inner_->load(); }
    bool available() const override { return inner_->available(); }
    void unload() override { inner_->unload(); }
    QList<MisspeltWord> check(const QString &text) const override { return inner_->check(text); }
    QStringList suggest(const QString &) const override { return {}; }

protected:
    bool isCorrect(const QString &, Script) const override { return true; }

private:
    std::unique_ptr<Speller> inner_;
};

// The spell check over a book in a view from the caret at its top; each iteration ignores the word shown.
void SpellStep(benchmark::State &state, const QString &html, bool suggestions)
{
    HtmlView view;
    view.resize(800, 600);
    view.document().loadHtml(html);
    TextRange start = TextRange::create(view.document());
    start.collapse(true);
    start.select();
    SpellCheckHost host;
    host.document = [&view] { return &view.document(); };
    if (!suggestions)
        host.makeSpeller = [] { return std::make_unique<NoSuggestionsSpeller>(); };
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

// From one shown misspelt word to the next: a part checked, the word placed and selected (no suggestions).
void BM_NextMisspeltWord(benchmark::State &state) { SpellStep(state, BookWithSlips(), false); }
BENCHMARK(BM_NextMisspeltWord)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same step with the suggestions of the word shown.
void BM_NextMisspeltWordWithSuggestions(benchmark::State &state) { SpellStep(state, BookWithSlips(), true); }
BENCHMARK(BM_NextMisspeltWordWithSuggestions)->Unit(benchmark::kMillisecond)->Iterations(50);

// A book without a slip: one step checks it all and finishes.
void BM_CheckWholeCleanBook(benchmark::State &state) { SpellStep(state, GeneratedEditorBook(false), false); }
BENCHMARK(BM_CheckWholeCleanBook)->Unit(benchmark::kMillisecond)->Iterations(2);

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

// A resize of the open main help rebuilds its contents for the new width.
void BM_MainHelpResized(benchmark::State &state)
{
    const QString help = QStringLiteral(LW_PROGRAM_FOLDER "/help");
    Show_CurrentHelp(help + "/LeafwrightHelpRus.htm", help + "/LeafwrightHelpEng.htm", "Main Help", 9000, 8000, {}, 0,
                     0, 0);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        HelpForm()->resize(HelpForm()->width() + (++step % 2 ? 40 : -40), HelpForm()->height());
        QApplication::processEvents();
        benchmark::DoNotOptimize(HelpForm()->Contents.size());
    }
    CloseHelpForm();
}
BENCHMARK(BM_MainHelpResized)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(
        argc, argv, [] { StartupProgramPaths.HelpFolder = QStringLiteral(LW_PROGRAM_FOLDER "/help"); });
}
