/*
 * Times the Verexa program on a generated book of about 5 MB: its command-line validation as a
 * child process beside xmllint, opening the book into a painted view, validating and saving the
 * view's text, and editing commands on a line deep in the book. writeGeneratedBook writes books
 * into one static temporary folder, and generatedBookPath makes the large one only on its first
 * call. OpenBook sets up the globals, the in-line tags and the settings under a temporary program
 * folder, then loads the book into an HtmlView with open(). EditedBook opens it, turns on design
 * mode and registers the view as the source view that the editing commands act on, clearing that
 * again when it is destroyed.
 */
#include "bench/common/BenchSupport.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/web/DomEvents.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "verexa/core/BookChangeKeys.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/FbSaving.h"
#include "verexa/core/Validation.h"
#include "verexa/core/VerexaBook.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/ViewText.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/NodeShifting.h"
#include "verexa/editor/RePaint.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"
#include "verexa/editor/ViewPaste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace verexa;

namespace {

const QString bin = QStringLiteral(LW_PROGRAM_FOLDER);
const QString schema = bin + QStringLiteral("/Verexa Office/Schemas/DuredirBook.xsd");

// About `textBytes` of Russian paragraphs in sections (one section at least) and `pictures` base64
// pictures of 190 KB, as a file of the folder.
QString writeGeneratedBook(const QString &name, qsizetype textBytes, int pictures)
{
    // Static, so the folder and every file written into it stay in place for the whole process,
    // and later benchmarks can reuse the paths.
    static QTemporaryDir folder;
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\" "
        "xmlns:l=\"http://www.w3.org/1999/xlink\">\n<description><title-info><genre>prose_classic</genre><author>"
        "<first-name>Иван</first-name><last-name>Тургенев</last-name></author><book-title>Записки</book-title>"
        "<lang>ru</lang></title-info><document-info><author><nickname>b</nickname></author><program-used>Verexa"
        "</program-used><date>2024</date><id>1</id><version>1.0</version></document-info></description>\n<body>\n");
    const QString paragraph = QStringLiteral(
        "<p>Кто случался переезжать из Болховского уезда в Жиздринский, тот, вероятно, поражался <emphasis>резкой"
        "</emphasis> разницей между породой людей в Орловской губернии и калужской породой.</p>\n");
    int section = 0;
    // The size is counted in UTF-8 from the header on, so textBytes limits the encoded file, not
    // the QString length.
    qsizetype bytes = text.toUtf8().size();
    // A do-while writes one section even when textBytes is already reached, as with the 1-byte
    // small book.
    do {
        QString part = QStringLiteral("<section id=\"s%1\"><title><p>Глава %1</p></title>\n").arg(++section);
        for (int i = 0; i < 40; ++i)
            part += paragraph;
        // section % 8 cycles the references through #p0.jpg to #p7.jpg, the ids the eight pictures
        // of generatedBookPath are given below.
        part += QStringLiteral("<image l:href=\"#p%1.jpg\"/></section>\n").arg(section % 8);
        bytes += part.toUtf8().size();
        text += part;
    } while (bytes < textBytes);
    text += QStringLiteral("</body>\n");
    for (int picture = 0; picture < pictures; ++picture) {
        // 190 * 1024 = 194560 random bytes become 259416 base64 characters on one line; eight of
        // them give the book's roughly 2 MB of pictures.
        QByteArray bytes(190 * 1024, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(QRandomGenerator::global()->generate());
        text += QStringLiteral("<binary id=\"p%1.jpg\" content-type=\"image/jpeg\">").arg(picture)
                + QString::fromLatin1(bytes.toBase64()) + QStringLiteral("</binary>\n");
    }
    text += QStringLiteral("</DuredirBook>\n");
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

// About 3 MB of text and 2 MB of pictures.
QString generatedBookPath()
{
    // A function-local static, so the 5 MB book is written once, on the first call, and every
    // later caller gets the same path.
    static const QString path = writeGeneratedBook(QStringLiteral("generated.fb2"), 3 * 1000 * 1000, 8);
    return path;
}

void runTimed(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each child gets the offscreen platform on top of the current environment, so it runs
        // without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(60000);
        // Only the exit code is checked; a nonzero one marks the benchmark as failed.
        if (process.exitCode() != 0)
            state.SkipWithError("the check failed");
    }
}

void CommandLineValidation(benchmark::State &state)
{
    runTimed(state, bin + QStringLiteral("/verexa"), {generatedBookPath(), QStringLiteral("-V")});
}

void XmllintSchemaCheck(benchmark::State &state)
{
    runTimed(state, QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema,
                                               generatedBookPath()});
}

// "verexa FILE -V" beside a plain libxml2 schema validation of the same 5 MB file (xmllint):
// the validation work is the run less the program's start-up (its run on a one-section book),
// held against xmllint's whole run; the memory is each one's peak. Each figure is the best of
// five runs. The goal: work at most 1.3 times, memory within twice. `unset` empty: with the
// display the program finds (as Quillery starts it); else as a script without one.
void ValidationAgainstPlainLibxml2(benchmark::State &state, const QStringList &unset)
{
    // The small book has one section and no pictures, so its run stands for the program's start-up
    // cost.
    const QString small = writeGeneratedBook(QStringLiteral("small.fb2"), 1, 0);
    const QString verexa = bin + QStringLiteral("/verexa");
    for (auto _ : state) {
        // Each kept figure starts at 1e9 so the first run's time and memory replace it, and the
        // exit code starts at 0 so that any failure survives the max.
        ChildRun whole{0, 1e9, 1e9}, startUp{0, 1e9, 1e9}, plain{0, 1e9, 1e9};
        // The time and the memory are minimised separately, so the best time and the best peak may
        // come from different runs.
        const auto best = [](ChildRun &kept, const ChildRun &run) {
            kept.ms = std::min(kept.ms, run.ms);
            kept.peakMB = std::min(kept.peakMB, run.peakMB);
            kept.exitCode = std::max(kept.exitCode, run.exitCode);
        };
        for (int run = 0; run < 5; ++run) {
            best(whole, RunChildMeasured(verexa, {generatedBookPath(), QStringLiteral("-V")}, unset));
            best(startUp, RunChildMeasured(verexa, {small, QStringLiteral("-V")}, unset));
            // xmllint is given no environment names to unset; only the two Verexa runs follow the
            // captured list.
            best(plain, RunChildMeasured(QStringLiteral("xmllint"),
                                         {QStringLiteral("--noout"), QStringLiteral("--schema"), schema,
                                          generatedBookPath()}));
        }
        if (whole.exitCode != 0 || startUp.exitCode != 0 || plain.exitCode != 0)
            state.SkipWithError("a book did not validate");
        state.counters["verexa_ms"] = whole.ms;
        state.counters["startup_ms"] = startUp.ms;
        state.counters["xmllint_ms"] = plain.ms;
        // With whole 900 ms, start-up 300 ms and xmllint 500 ms, the ratio is (900 - 300) / 500 =
        // 1.2, within the 1.3 goal.
        state.counters["work_ratio"] = (whole.ms - startUp.ms) / plain.ms;
        state.counters["verexa_MB"] = whole.peakMB;
        state.counters["xmllint_MB"] = plain.peakMB;
        // The peak is not reduced by the start-up run: 120 MB against 80 MB gives 1.5, within
        // twice.
        state.counters["memory_ratio"] = whole.peakMB / plain.peakMB;
    }
}

struct OpenBook {
    QTemporaryDir folder;
    // Members are built in declaration order, so folder exists before programFolder is built from
    // its path.
    ScopedProgramFolder programFolder{folder.path()};
    HtmlView view;
    OpenBook()
    {
        // The globals are initialised before the in-line tags file is read and the settings are
        // restored.
        InitVerexaGlobals();
        InLineTags = ReadInLineTagsFile(bin + QStringLiteral("/Verexa Office/InLineTags.dat"));
        (void)RestoreVerexaSettings(true);
        view.resize(1000, 800);
        view.show();
    }
    void open()
    {
        bool complete = false;
        // The signal is connected before Navigate, so a DocumentComplete raised during navigation
        // is not missed.
        QObject::connect(&view, &HtmlView::DocumentComplete, [&] { complete = true; });
        (void)PrepareFbFile(generatedBookPath());
        view.Navigate(ViewPagePath);
        // qWaitFor keeps the event loop running for up to 60 seconds; qFatal then ends the whole
        // benchmark process.
        if (!QTest::qWaitFor([&] { return complete; }, 60000))
            qFatal("the generated book did not load");
        // grab() paints the view into a pixmap, so an open counts only once the book has been
        // painted.
        view.grab();
    }
};

void OpenToPaintedView(benchmark::State &state)
{
    (void)generatedBookPath(); // made before the clock runs
    OpenBook book;
    // Each pass prepares the file again and navigates anew, timing the whole load and paint.
    for (auto _ : state)
        book.open();
}

void ValidateView(benchmark::State &state)
{
    OpenBook book;
    book.open();
    for (auto _ : state) {
        // The view's lines are turned back into text inside the loop, so the timing covers that
        // conversion as well as the schema validation.
        const QString text = Fb2TextFromViewLines(ViewLinesOfDocument(book.view.document()));
        benchmark::DoNotOptimize(ValidateFb2Text(text, true, schema));
    }
}

// A paragraph left open at the start of a 5 MB book's body, found out only at the body's end: the
// fault is named at its start tag, found by walking the book from there to where the parser stopped.
void ValidateUnclosedNearTheStart(benchmark::State &state)
{
    OpenBook book;
    book.open();
    QString text = Fb2TextFromViewLines(ViewLinesOfDocument(book.view.document()));
    // Adding 6, the length of "<body>", places the stray <p> directly after the body's start tag.
    text.insert(text.indexOf(QStringLiteral("<body>")) + 6, QStringLiteral("<p>"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidateFb2Text(text, false, QString()));
}

void SaveTagsTree(benchmark::State &state)
{
    OpenBook book;
    book.open();
    // The global output style is set before the loop, so every save below writes in the tags-tree
    // style.
    Settings.OutputStyle = QStringLiteral("tags tree");
    for (auto _ : state) {
        // Each pass overwrites the same saved.fb2 in the book's temporary folder.
        const BookOutcome outcome = SaveFbFile(book.folder.filePath(QStringLiteral("saved.fb2")),
                                               ViewLinesOfDocument(book.view.document()), true);
        if (!outcome.ok)
            state.SkipWithError("not saved");
    }
}

// The opened book in design mode as the editor's view, the caret `deep` into a line in the book's middle.
struct EditedBook : OpenBook {
    EditedBook()
    {
        open();
        view.document().setDesignMode(QStringLiteral("On"));
        // The wait lets design mode take effect before documentSize() forces the layout and the
        // view becomes the source view.
        QTest::qWait(100);
        view.layout().documentSize();
        SetSourceView(&view);
    }
    // Clears the source view so the global does not keep pointing at this view once it is
    // destroyed.
    ~EditedBook() { SetSourceView(nullptr); }
    TextRange caretDeep()
    {
        TextRange range = TextRange::create(view.document());
        range.findText(QStringLiteral("Глава 200"));
        // The found range is collapsed to a single point and moved three characters on, so the
        // caret sits inside the title line rather than at its edge.
        range.collapse();
        range.move(CharacterUnit, 3);
        return range;
    }
};

void TypedKeyWithChangeTracking(benchmark::State &state)
{
    EditedBook book;
    book.caretDeep().select();
    for (auto _ : state) {
        // The change-tracking check runs before each typed letter, as it would on a key press; the
        // letters pile up, so the line grows by one character each pass.
        benchmark::DoNotOptimize(KeyChangesBook(65, false, false));
        EditCommands::typeText(book.view.document(), QStringLiteral("a"));
    }
}

void FindLineDeep(benchmark::State &state)
{
    EditedBook book;
    const TextRange caret = book.caretDeep();
    for (auto _ : state) {
        // Both ends of the same collapsed range are looked up, so each pass times two line
        // searches.
        benchmark::DoNotOptimize(FindLineAtRangeStart(caret));
        benchmark::DoNotOptimize(FindLineAtRangeEnd(caret));
    }
}

// The caret panel's "ln:, col:" for a caret deep in the book, as every caret move shows it, named by
// the file's lines as after loading.
void CaretPanelDeep(benchmark::State &state)
{
    EditedBook book;
    FileLines.SetViewText(Fb2TextFromViewLines(ViewLinesOfDocument(book.view.document())));
    // If the view's text cannot be matched with the file, the run is marked failed, but the loop
    // still runs.
    if (!FileLines.IsSet())
        state.SkipWithError("the view's text was not matched with the file");
    book.caretDeep().select();
    for (auto _ : state)
        benchmark::DoNotOptimize(CaretPositionText(book.view.document(), 0, FileLines));
}

// What a load adds for the file's lines: the view's text made and matched with the file's.
void NumberViewByFileLines(benchmark::State &state)
{
    OpenBook book;
    book.open();
    // The lambda is invoked at once; if the file cannot be opened it yields an empty array, so the
    // file text is empty.
    const QString fileText = QString::fromUtf8([] {
        QFile file(generatedBookPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    for (auto _ : state) {
        // Both texts are set again on every pass, so the timing covers making the view's text and
        // matching it with the file.
        FileLines.SetFileText(fileText);
        FileLines.SetViewText(Fb2TextFromViewLines(ViewLinesOfDocument(book.view.document())));
        if (!FileLines.IsSet())
            state.SkipWithError("the view's text was not matched with the file");
    }
}

// One command on a line deep in the book, then its undo.
void CommandAndUndo(benchmark::State &state, void (*command)())
{
    EditedBook book;
    for (auto _ : state) {
        // The caret is selected again before each command, so every pass starts from the same
        // place in the book.
        book.caretDeep().select();
        command();
        // Undoing restores the book, so the next pass runs the command on the same content.
        UndoEdits();
    }
}

void ShiftAndUndo(benchmark::State &state)
{
    CommandAndUndo(state, ShiftNodeRight);
}

void RepaintAndUndo(benchmark::State &state)
{
    // A lambda without captures converts to the plain function pointer that CommandAndUndo takes.
    CommandAndUndo(state, [] {
        QString none;
        RePaintSelection(false, none);
    });
}

void PasteAndUndo(benchmark::State &state)
{
    CommandAndUndo(state, [] {
        // The clipboard is filled again on every pass, just before the paste reads it.
        HTW().setClipboardData(QStringLiteral("Text"), QStringLiteral("<DIV>pasted line</DIV>"));
        PasteHtmlIntoView();
    });
}

void CopyThousandLines(benchmark::State &state)
{
    EditedBook book;
    const ElementCollection lines = book.view.document().body().children();
    // The selection starts a third of the way down the body's child elements and ends at the
    // 1000th element from there.
    const int from = lines.length() / 3;
    TextRange range = book.caretDeep();
    range.moveToElementText(lines.item(from));
    TextRange end = range.duplicate();
    end.moveToElementText(lines.item(from + 999));
    range.setEndPoint(QStringLiteral("EndToEnd"), end);
    range.select();
    int first = -1, last = -1;
    (void)ExpandSelectionToNodes(first, last, true, false, false, false);
    // Reports 1000 only if the 1000th element exists, which shows whether the book was long
    // enough.
    state.counters["lines"] = double(lines.item(from + 999).node() ? 1000 : 0);
    for (auto _ : state)
        CopySelection(false);
}

} // namespace

BENCHMARK(TypedKeyWithChangeTracking)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(FindLineDeep)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK(CaretPanelDeep)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(NumberViewByFileLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ShiftAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(RepaintAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(PasteAndUndo)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(CopyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// An empty list leaves the environment as it is, so the program finds whatever display there is.
BENCHMARK_CAPTURE(ValidationAgainstPlainLibxml2, display, QStringList())->Unit(benchmark::kMillisecond)->Iterations(1);
// This case unsets the platform and both display variables for the Verexa runs, as a script
// without a display would run them.
BENCHMARK_CAPTURE(ValidationAgainstPlainLibxml2, script,
                  QStringList{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                              QStringLiteral("WAYLAND_DISPLAY")})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(CommandLineValidation)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(XmllintSchemaCheck)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(OpenToPaintedView)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ValidateView)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ValidateUnclosedNearTheStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SaveTagsTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
