// Starts the main window on a book named on the command line, offscreen, and
// measures until the load is complete and the view has painted once.
#include "bench/common/BenchSupport.h"
#include "quillery/mainwin/Form1.h"
#include "platform/web/view/HtmlView.h"
#include "quillery/core/MainDefinition.h"

#include <QFile>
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

BENCHMARK(BM_OpenTextBook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenWorkingBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
