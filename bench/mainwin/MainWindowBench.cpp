// Starts the main window on a book named on the command line, offscreen, and
// measures until the load is complete and the view has painted once; then a
// key deep in a large book and the empty-view guard right after its opening.
#include "bench/common/BenchSupport.h"
#include "platform/files/ProgramFolder.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"

#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// Both generators stop at the first chapter that reaches this size, so each book ends a little
// over 5 MiB.
constexpr qint64 BookBytes = 5 * 1024 * 1024;

// Builds a plain-text book: two heading lines, then numbered chapters of 40 indented lines each,
// all with CRLF line ends.
QByteArray TextBook()
{
    QByteArray text = "John Smith\r\nA Long River\r\n\r\n";
    for (int chapter = 1; text.size() < BookBytes; ++chapter) {
        text += "CHAPTER " + QByteArray::number(chapter) + "\r\n\r\n";
        for (int p = 0; p < 40; ++p)
            text += "    The river ran past the mills and the fields, and the people of the town watched it "
                    "from the bridge, as they had done for a hundred years and more.\r\n";
    }
    return text;
}

QByteArray WorkingBook()
{
    // The charset is declared as windows-1251, but every byte appended is ASCII, so the text reads
    // the same under either encoding.
    QByteArray html = "<HTML>\r\n<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">\r\n"
                      "<BODY style=\"FONT-SIZE:small; FONT-FAMILY:Times New Roman\" text=#000000 bgColor=#FFFFFF>\r\n";
    for (int chapter = 1; html.size() < BookBytes; ++chapter) {
        html += "<SPAN id=title><DIV align=center><B>Chapter " + QByteArray::number(chapter) + "</B></DIV></SPAN>\r\n";
        for (int p = 0; p < 40; ++p)
            html += "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The river ran past the mills and the fields, and the "
                    "people of the town watched it from the bridge.</DIV>\r\n";
    }
    // The closing tags are added after the loop, so the size check never counts them.
    return html + "</BODY></HTML>";
}

// Each iteration works in three stages. Untimed, it creates a fresh temporary program folder,
// writes the book and makes a new main window. Timed, it runs Form_Load until BookLoadFinished
// fires and grabs the view once. Untimed again, it tears everything down.
void OpenBook(benchmark::State &state, const QByteArray &content, const QString &fileName)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        SetProgramFileFolder(dir.path());
        const QString book = dir.filePath(fileName);
        QFile file(book);
        // If the write fails, the run is skipped and the function returns, which ends every
        // remaining iteration.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            state.SkipWithError("cannot write the book");
            return;
        }
        file.close();
        Form1Window *form = Form1();
        bool loaded = false;
        // The signal is connected before Form_Load, so a load that finishes inside that call is
        // still seen.
        QObject::connect(form, &Form1Window::BookLoadFinished, [&loaded] { loaded = true; });
        state.ResumeTiming();

        // The book path is passed in double quotes, as a command line argument would be.
        form->Form_Load(QLatin1Char('"') + book + QLatin1Char('"'));
        // qWaitFor processes events while it waits, for up to 60 s. Any load that completes
        // through those events sets loaded.
        if (!QTest::qWaitFor([&] { return loaded; }, 60000)) {
            state.SkipWithError("the book did not load");
            return;
        }
        // grab makes the viewport paint, so the timed part includes the first paint of the loaded
        // book.
        form->HTMLread->viewport()->grab();

        state.PauseTiming();
        // If the window is still visible after 5 s, the run is marked failed, but unloading still
        // goes ahead.
        form->close();
        if (!QTest::qWaitFor([&] { return !form->isVisible(); }, 5000))
            state.SkipWithError("the main window did not close");
        UnloadForm1();
        // The program folder is cleared before dir goes out of scope and its folder is removed.
        SetProgramFileFolder(QString());
        state.ResumeTiming();
    }
}

void BM_OpenTextBook(benchmark::State &state)
{
    // The static local means the book is generated only once per process, however many runs there
    // are.
    static const QByteArray book = TextBook();
    OpenBook(state, book, QStringLiteral("River.txt"));
}

void BM_OpenWorkingBook(benchmark::State &state)
{
    static const QByteArray book = WorkingBook();
    OpenBook(state, book, QStringLiteral("River.html0"));
}

// The main window on a 5 MB book, loaded once for the interaction benchmarks
// that use that book; another book replaces it in a new main window.
Form1Window *OpenBookOnce(QTemporaryDir &dir, const QByteArray &content)
{
    // The open window and the content it shows are kept between calls. A call with equal content
    // returns the same window without loading again, at the cost of comparing two 5 MB byte
    // arrays.
    static Form1Window *form = nullptr;
    static QByteArray shown;
    if (form && shown == content)
        return form;
    // When the content differs, the old window is closed, waited on and unloaded before the new
    // book is written.
    if (form) {
        form->close();
        (void)QTest::qWaitFor([] { return !form->isVisible(); }, 5000);
        UnloadForm1();
        form = nullptr;
    }
    shown = content;
    // Each caller passes a static QTemporaryDir, so the program folder set here outlives the
    // window.
    SetProgramFileFolder(dir.path());
    const QString book = dir.filePath(QStringLiteral("River.html0"));
    QFile file(book);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return nullptr;
    file.close();
    form = Form1();
    bool loaded = false;
    QObject::connect(form, &Form1Window::BookLoadFinished, [&loaded] { loaded = true; });
    // The window gets a fixed 900 x 700 size before the book loads.
    form->resize(900, 700);
    form->Form_Load(QLatin1Char('"') + book + QLatin1Char('"'));
    if (!QTest::qWaitFor([&] { return loaded; }, 60000))
        return nullptr;
    return form;
}

Form1Window *OpenWorkingBookOnce(QTemporaryDir &dir)
{
    // WorkingBook is rebuilt on every call. Its bytes are always the same, so the second caller
    // gets the cached window.
    return OpenBookOnce(dir, WorkingBook());
}

// A typed letter deep in the book, through the key chain, change tracking and a repaint.
void BM_KeyDeepInBook(benchmark::State &state)
{
    static QTemporaryDir dir;
    Form1Window *form = OpenWorkingBookOnce(dir);
    if (!form) {
        state.SkipWithError("the book did not load");
        return;
    }
    HtmlDocument &document = form->HTMLread->document();
    TextRange deep = selectionOf(document).createRange();
    // The range is collapsed to the start of the body, moved 2,000,000 characters forward and
    // selected. This leaves the caret far down the book before timing starts.
    deep.moveToElementText(document.body());
    deep.collapse(true);
    deep.move(QStringLiteral("character"), 2'000'000);
    deep.select();
    // Focus is given once, before the loop, and the key press is then sent straight to the view.
    form->HTMLread->setFocus();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(form->HTMLread, &key);
        // repaint paints synchronously, so each iteration's time includes the paint after the key.
        form->HTMLread->viewport()->repaint();
    }
}

// The empty-view guard right after the book opened: it must not lay the whole book out.
void BM_EmptyBookCheckAfterOpening(benchmark::State &state)
{
    static QTemporaryDir dir;
    Form1Window *form = OpenWorkingBookOnce(dir);
    if (!form) {
        state.SkipWithError("the book did not load");
        return;
    }
    for (auto _ : state) {
        // empty starts as true on every iteration, and DoNotOptimize keeps the check's result
        // alive.
        bool empty = true;
        form->EmptyBookCheck(true, empty);
        benchmark::DoNotOptimize(empty);
    }
}

// A bulk corrector command on a book rich in headings, through the main
// window's entry as its menu item calls it, until the view has painted the
// result; then a fingerprint of the book it left, and its undo, untimed.
void BulkCommand(benchmark::State &state, const Entry<> &command)
{
    static QTemporaryDir dir;
    // The heading book differs from the working book, so the first bulk command replaces the
    // cached window. Later bulk commands then reuse it.
    Form1Window *form = OpenBookOnce(dir, GeneratedHeadingBook().toUtf8());
    if (!form) {
        state.SkipWithError("the book did not load");
        return;
    }
    HtmlDocument &document = *form->FileDoc;
    // before is taken once. Each iteration's untimed undo must bring the book back to it, so every
    // timed command starts from the same book.
    const QString before = document.savedHtml();
    QString after;
    for (auto _ : state) {
        RunCommand(command);
        form->HTMLread->viewport()->repaint();
        state.PauseTiming();
        after = document.savedHtml();
        // A command that changes nothing marks the run as skipped. The undo still follows.
        if (after == before)
            state.SkipWithError("the command changed nothing");
        RunCommand(Entries::UndoRedo, QStringLiteral("undo"));
        if (document.savedHtml() != before)
            state.SkipWithError("one undo did not restore the book");
        state.ResumeTiming();
    }
    // The hash is masked to 32 bits so that the double counter holds it exactly.
    state.counters["html_hash"] = double(qHash(after) & 0xFFFFFFFF);
}

void BM_TitlesToSubtitles(benchmark::State &state)
{
    BulkCommand(state, Entries::ConvertTitlesToSubtitles);
}

void BM_SubtitlesToTitles(benchmark::State &state)
{
    BulkCommand(state, Entries::ConvertSubtitlesToTitles);
}

void BM_TitlesAndSubtitlesToParagraphs(benchmark::State &state)
{
    BulkCommand(state, Entries::ConvertTitlesAndSubtitlesToParagraphs);
}

void BM_RemoveAllPageBreaks(benchmark::State &state)
{
    BulkCommand(state, Entries::RemoveAllPageBreaks);
}

void BM_InsertContents(benchmark::State &state)
{
    BulkCommand(state, Entries::ToggleContents);
}

// Benchmarks run in this registration order. The key and empty-check runs share the window that
// OpenWorkingBookOnce keeps, and the bulk commands later switch that window to the heading book.
BENCHMARK(BM_OpenTextBook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyDeepInBook)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_EmptyBookCheckAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenWorkingBook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TitlesToSubtitles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SubtitlesToTitles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TitlesAndSubtitlesToParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveAllPageBreaks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertContents)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
