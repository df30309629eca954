// Verexa's book cleaner and fragment editor on a generated view of more than
// 5 MB: 20 rules over the whole book (the string work alone, and the run over
// the view with its one undo), and a 1 MB fragment loaded into the editor.
#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "verexa/core/CleanUpFile.h"
#include "verexa/core/CleanUpText.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/tools/CleanUpRun.h"
#include "verexa/tools/EditHtmlWbF.h"

#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace verexa;

namespace {

QString generatedBook()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook><body>\n");
    const QString paragraph = QStringLiteral(
        "<p>Кто случался переезжать из Болховского уезда в Жиздринский, тот, вероятно, поражался <emphasis>резкой"
        "</emphasis> разницей между породой людей в Орловской губернии и калужской породой.</p>\n");
    for (int section = 1; section <= 360; ++section) {
        text += QStringLiteral("<section id=\"s%1\"><title><p>Глава %1</p></title>\n").arg(section);
        for (int i = 0; i < 40; ++i)
            text += paragraph;
        text += QStringLiteral("</section>\n");
    }
    return text + QStringLiteral("</body></DuredirBook>\n");
}

// Twenty rules of the kinds people write: words, tags, case-blind and patterns.
QList<CleanerRow> twentyRules()
{
    QList<CleanerRow> rules;
    const char *plain[] = {"Болховского", "уезда", "<emphasis>", "</emphasis>", "  ", "породой", "губернии",
                           "калужской", "Жиздринский", "вероятно", ",", "людей"};
    for (const char *find : plain)
        rules.append({QString::fromUtf8(find), QString::fromUtf8(find), false, false, true});
    const char *patterns[] = {"\\s+,", "<p>(\\S+)", "(\\w+)</p>", "[Кк]то", "\\d+", "уезд[а-я]*",
                              "<title>\\s*", "ие\\b"};
    for (const char *find : patterns)
        rules.append({QString::fromUtf8(find), QStringLiteral("$&"), false, true, true});
    return rules;
}

struct BigView {
    HtmlView view;
    QString markup; // the view's lines
    BigView()
    {
        const ViewConversion conversion = ConvertFb2ToHtmlView(generatedBook(), VerexaSettingsRecord(), {QString()},
                                                               QStringLiteral("<?xml version=\"1.0\"?>"));
        markup = conversion.page;
        view.resize(1000, 800);
        view.document().loadHtml(conversion.page);
        view.document().setDesignMode(QStringLiteral("On"));
        view.show();
        QTest::qWait(50);
        SetSourceView(&view);
    }
};

BigView &bigView()
{
    static BigView view;
    return view;
}

void CleanUpMarkupOf5MB(benchmark::State &state)
{
    const QString markup = bigView().markup;
    const QList<CleanerRow> rules = twentyRules();
    for (auto _ : state) {
        QString working = markup;
        if (!CleanUpViewMarkup(working, rules))
            state.SkipWithError("the rules failed");
    }
    state.counters["MB"] = double(markup.size()) / 1e6;
}

void CleanUpWholeViewOf5MB(benchmark::State &state)
{
    BigView &big = bigView();
    const QList<CleanerRow> rules = twentyRules();
    // The user's view is laid out before the run; laying out the result is the view's own
    // work (as after loading a book) and is left out.
    big.view.layout().documentSize();
    for (auto _ : state) {
        if (!CleanUpBookFragment(rules, WholeBookScope).done)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        UndoEdits();
        big.view.layout().documentSize();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(big.view.document().body().innerHTML().size()) / 1e6;
}

void LoadOneMegabyteFragment(benchmark::State &state)
{
    BigView &big = bigView();
    EditHtmlWindow window;
    // Whole lines from the top whose markup passes 1 MB.
    TextRange range = TextRange::create(big.view.document());
    range.findText(QStringLiteral("Глава 1<"), 1, 0);
    TextRange end = TextRange::create(big.view.document());
    end.findText(QStringLiteral("Глава 75<"), 1, 0);
    range.setEndPoint(QStringLiteral("EndToEnd"), end);
    for (auto _ : state) {
        range.select();
        window.LoadFragmentIntoEditor();
    }
    state.counters["MB"] = double(window.HtmlEditor->toPlainText().size()) / 1e6;
}

} // namespace

BENCHMARK(CleanUpMarkupOf5MB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CleanUpWholeViewOf5MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LoadOneMegabyteFragment)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
