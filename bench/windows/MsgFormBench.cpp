// The message box from the call to its close, painted once while it is up: a
// list of left-out names of 300 characters each joined on one line (400 and
// 800 of them), and a message of 10,000 such lines.
#include "bench/common/BenchSupport.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/windows/MsgForm.h"

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString LongName(int n)
{
    return QStringLiteral("part%1_").arg(n) + QString(288, u'x') + QStringLiteral(".htm");
}

void ShowAndClose(const QString &message)
{
    AnswerNextModal([](QDialog *window) {
        window->repaint();
        qobject_cast<MsgFormWindow *>(window)->BoxBut->click();
    });
    MyMsgBox(MsgBoxRequest{.Message = message, .NoBeep = true});
}

void BM_NamesOnOneLine(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < state.range(0); ++i)
        names << LongName(i);
    const QString message = QStringLiteral("Parts of the book left out: ") + names.join(QStringLiteral(", "));
    for (auto _ : state)
        ShowAndClose(message);
}
BENCHMARK(BM_NamesOnOneLine)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LongLines(benchmark::State &state)
{
    QStringList lines;
    for (int i = 0; i < state.range(0); ++i)
        lines << LongName(i);
    const QString message = lines.join(QStringLiteral("\r\n"));
    for (auto _ : state)
        ShowAndClose(message);
}
BENCHMARK(BM_LongLines)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
