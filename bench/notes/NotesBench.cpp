// The notes and links lists and the link check on the generated 5 MB book in
// an offscreen 800 x 600 view, with a note and a link put into each of 5,000
// of its paragraphs (every 500th note named twice, every 250th link to no note).
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/notes/LinkFunctions.h"
#include "quillery/notes/NoteLinkLists.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
constexpr int Notes = 5000;

struct NotesBookView
{
    NotesBookView()
    {
        // A note at the start and a link at the end of every fourth paragraph.
        const QString opening = QStringLiteral("<DIV align=justify>");
        QStringList lines = GeneratedEditorBook(false).split(QStringLiteral("\r\n"));
        int made = 0, seen = 0;
        for (QString &line : lines) {
            if (made == Notes || !line.startsWith(opening) || !line.endsWith(QLatin1String("</DIV>")) || seen++ % 4)
                continue;
            const int name = made % 500 == 1 ? made - 1 : made;
            const QString target = made % 250 == 7 ? QStringLiteral("nowhere") : QStringLiteral("n%1").arg(made);
            line.insert(line.size() - 6, QStringLiteral(" <A href=\"#%1\">link</A>").arg(target));
            line.insert(opening.size(), QStringLiteral("<A name=n%1>%2</A>").arg(name).arg(made));
            ++made;
        }
        const QString out = lines.join(QStringLiteral("\r\n"));
        view.resize(800, 600);
        view.document().loadHtml(out);
        view.document().setDesignMode(QStringLiteral("On"));
        view.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        view.layout().documentSize();
    }
    static NotesBookView &Get()
    {
        static auto *book = new NotesBookView;
        return *book;
    }
    HtmlView view;
};

template <AnchorEntries (*Build)(const HtmlDocument &, double)>
void ListBuild(benchmark::State &state)
{
    HtmlDocument &document = NotesBookView::Get().view.document();
    for (auto _ : state)
        benchmark::DoNotOptimize(Build(document, 600).size());
}
BENCHMARK(ListBuild<AllNotes>)->Name("AllNotes")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuild<BadNotes>)->Name("BadNotes")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuild<EmptyNotes>)->Name("EmptyNotes")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuild<AllLinks>)->Name("AllLinks")->Unit(benchmark::kMillisecond);
BENCHMARK(ListBuild<EmptyLinks>)->Name("EmptyLinks")->Unit(benchmark::kMillisecond);

// The pointer moving over plain text, with no pop-up shown.
void CheckOffALink(benchmark::State &state)
{
    HtmlView &view = NotesBookView::Get().view;
    view.document().body().setScrollTop(0);
    const EditingContext context = EditingContextOf(view);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBookLinks(context, 400, 300, {}).action);
}
BENCHMARK(CheckOffALink)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
