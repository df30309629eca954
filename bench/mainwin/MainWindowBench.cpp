// Starts the main window on a book named on the command line, offscreen, and
// measures until the load is complete and the view has painted once; then a
// key deep in a large book and the empty-view guard right after its opening.
#include "bench/common/BenchSupport.h"
#include "quillery/mainwin/Form1.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/MainDefinition.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"

#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 BookBytes = 5 * 1024 * 1024;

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
    QByteArray html = "<HTML>\r\n<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">\r\n"
                      "<BODY style=\"FONT-SIZE:small; FONT-FAMILY:Times New Roman\" text=#000000 bgColor=#FFFFFF>\r\n";
    for (int chapter = 1; html.size() < BookBytes; ++chapter) {
        html += "<SPAN id=title><DIV align=center><B>Chapter " + QByteArray::number(chapter) + "</B></DIV></SPAN>\r\n";
        for (int p = 0; p < 40; ++p)
            html += "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The river ran past the mills and the fields, and the "
                    "people of the town watched it from the bridge.</DIV>\r\n";
    }
    return html + "</BODY></HTML>";
}

void OpenBook(benchmark::State &state, const QByteArray &content, const QString &fileName)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        SetProgramFileFolder(dir.path());
        const QString book = dir.filePath(fileName);
        QFile file(book);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            state.SkipWithError("cannot write the book");
            return;
        }
        file.close();
        Form1Window *form = Form1();
        bool loaded = false;
        QObject::connect(form, &Form1Window::BookLoadFinished, [&loaded] { loaded = true; });
        state.ResumeTiming();

        form->Form_Load(QLatin1Char('"') + book + QLatin1Char('"'));
        if (!QTest::qWaitFor([&] { return loaded; }, 60000)) {
            state.SkipWithError("the book did not load");
            return;
        }
        form->HTMLread->viewport()->grab();

        state.PauseTiming();
        form->close();
        if (!QTest::qWaitFor([&] { return !form->isVisible(); }, 5000))
            state.SkipWithError("the main window did not close");
        UnloadForm1();
        SetProgramFileFolder(QString());
        state.ResumeTiming();
    }
}

void BM_OpenTextBook(benchmark::State &state)
{
    static const QByteArray book = TextBook();
    OpenBook(state, book, QStringLiteral("River.txt"));
}

void BM_OpenWorkingBook(benchmark::State &state)
{
    static const QByteArray book = WorkingBook();
    OpenBook(state, book, QStringLiteral("River.html0"));
}

// The main window on the 5 MB working book, loaded once for the interaction benchmarks.
Form1Window *OpenWorkingBookOnce(QTemporaryDir &dir)
{
    static Form1Window *form = nullptr;
    if (form)
        return form;
    SetProgramFileFolder(dir.path());
    const QString book = dir.filePath(QStringLiteral("River.html0"));
    QFile file(book);
    const QByteArray content = WorkingBook();
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return nullptr;
    file.close();
    form = Form1();
    bool loaded = false;
    QObject::connect(form, &Form1Window::BookLoadFinished, [&loaded] { loaded = true; });
    form->resize(900, 700);
    form->Form_Load(QLatin1Char('"') + book + QLatin1Char('"'));
    if (!QTest::qWaitFor([&] { return loaded; }, 60000))
        return nullptr;
    return form;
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
    deep.moveToElementText(document.body());
    deep.collapse(true);
    deep.move(QStringLiteral("character"), 2'000'000);
    deep.select();
    form->HTMLread->setFocus();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(form->HTMLread, &key);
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
        bool empty = true;
        form->EmptyBookCheck(true, empty);
        benchmark::DoNotOptimize(empty);
    }
}

BENCHMARK(BM_OpenTextBook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyDeepInBook)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_EmptyBookCheckAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenWorkingBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
