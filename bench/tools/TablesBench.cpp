// The table commands on the generated 5 MB book with a 3 x 3 table after
// every 66th paragraph (300 tables), in an offscreen 800 x 600 view that has
// laid out the whole book. Each command is undone outside the timing.
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/tables/TableClipboardCommands.h"
#include "quillery/tables/TableColumnResize.h"
#include "quillery/tables/TableInsertion.h"

#include <QCoreApplication>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

constexpr int TableCount = 300;

QString BookWithTables()
{
    QString book = GeneratedEditorBook(false);
    const QString table = QStringLiteral("<TABLE border=1><TBODY><TR><TD>a</TD><TD>b</TD><TD>c</TD></TR>"
                                         "<TR><TD>d</TD><TD>e</TD><TD>f</TD></TR><TR><TD>g</TD><TD>h</TD><TD>i</TD></TR>"
                                         "</TBODY></TABLE>");
    qsizetype at = 0;
    // Walks the paragraph ends one by one; at += 6 steps past the six characters of "</DIV>".
    for (int n = 0, paragraph = 0; n < TableCount; ++paragraph) {
        at = book.indexOf(QLatin1String("</DIV>"), at);
        // A book with fewer than 300 * 66 = 19800 paragraphs gets fewer tables.
        if (at < 0)
            break;
        at += 6;
        // Paragraph indexes 65, 131, 197 and so on, one table after every 66th paragraph; the
        // table holds no </DIV>, so the next search passes over it.
        if (paragraph % 66 == 65) {
            book.insert(at, table);
            ++n;
        }
    }
    return book;
}

struct TablesBook
{
    TablesBook()
    {
        view.resize(800, 600);
        view.document().loadHtml(BookWithTables());
        view.document().setDesignMode(QStringLiteral("On"));
        view.show();
        // Twenty rounds of events let the loaded page settle before documentSize is read.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        view.layout().documentSize();
        // The caret is set, collapsed to its start, in the eleventh DIV (item 10), so the
        // insertions below start from a fixed selection.
        TextRange caret = TextRange::create(view.document());
        caret.moveToElementText(view.document().getElementsByTagName(QStringLiteral("DIV")).item(10));
        caret.collapse(true);
        caret.select();
    }
    static TablesBook &Get()
    {
        // Built once on first use and never deleted; all three benchmarks share this book, which
        // is why each undoes its change.
        static TablesBook *book = new TablesBook;
        return *book;
    }
    void Undo() { UndoRedo(view.document(), QStringLiteral("undo")); }
    HtmlView view;
};

void ConvertAllTablesToText(benchmark::State &state)
{
    TablesBook &book = TablesBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    for (auto _ : state) {
        RemoveOrConvertAllTables(context, true);
        // The check and the undo run with timing paused, so only the conversion is measured.
        state.PauseTiming();
        if (book.view.document().getElementsByTagName(QStringLiteral("TABLE")).length() != 0)
            state.SkipWithError("not every table was converted");
        book.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(ConvertAllTablesToText)->Unit(benchmark::kMillisecond);

void ResizeAColumnOfA1000RowTable(benchmark::State &state)
{
    TablesBook &book = TablesBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    // Inserts a 3-column, 1000-row table; it is found below by its row count.
    if (!InsertEmptyTable(context, 3, 1000))
        state.SkipWithError("no table inserted");
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const ElementCollection tables = book.view.document().getElementsByTagName(QStringLiteral("TABLE"));
    HtmlElement table;
    // The loop stops at the first table with 1000 rows.
    for (int i = 0; i < tables.length() && !table; ++i)
        if (tables.item(i).rows().length() == 1000)
            table = tables.item(i);
    int width = 50;
    for (auto _ : state) {
        // width rises each run, 51, 52 and so on, so each call sets a first column width the
        // previous run did not.
        if (!ApplyTableColumnWidths(context, table, {++width, 60, 70}))
            state.SkipWithError("nothing changed");
        state.PauseTiming();
        book.Undo();
        state.ResumeTiming();
    }
    // A last undo removes the inserted 1000-row table before the next benchmark.
    book.Undo();
}
BENCHMARK(ResizeAColumnOfA1000RowTable)->Unit(benchmark::kMillisecond);

void InsertTheLargestEmptyTable(benchmark::State &state)
{
    TablesBook &book = TablesBook::Get();
    const EditingContext context = EditingContextOf(book.view);
    for (auto _ : state) {
        // The largest table the inserter accepts, per MaxInsertedTableColumns and
        // MaxInsertedTableRows, undone after each run.
        if (!InsertEmptyTable(context, MaxInsertedTableColumns, MaxInsertedTableRows))
            state.SkipWithError("no table inserted");
        state.PauseTiming();
        book.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(InsertTheLargestEmptyTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
