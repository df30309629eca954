// The join and find-book windows shown, as the user clicks them. Join: "find" in a folder of N text files
// whose names mix scripts and letter case and come in no sorted order (both lists filled, the sorted one
// kept in order as it grows, until the shown list is wholly laid out), and "join" of 3,002 small files with
// the count label painted before each. Find book: "find" in a tree of N such files, three in each folder
// (the walk lets events run after each folder), until its list is wholly laid out.
#include "bench/common/BenchProgramFolder.h"
#include "quillery/bookwin/FindBookF.h"
#include "quillery/bookwin/JoinFilesF.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace {

std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> Folders; // removed with their files at exit

// A folder of `count` one-line text files, `perFolder` in each subfolder of it (0: all in the folder
// itself), made once for each count and layout.
QString FolderOf(int count, int perFolder = 0)
{
    std::unique_ptr<QTemporaryDir> &folder = Folders[{count, perFolder}];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QStringList stems {"Глава", "part", "Часть", "Chapter", "глава", "PART"};
        for (int i = 0; i < count; ++i) {
            // Numbers scattered so that neither the walk's order nor the names' order is the adding order.
            const int n = int((i * 7919L) % count);
            const QString sub = perFolder > 0 ? QStringLiteral("/book %1").arg(i / perFolder) : QString();
            QDir().mkpath(folder->path() + sub);
            QFile file(QStringLiteral("%1%2/%3 %4.txt").arg(folder->path(), sub, stems[n % stems.size()]).arg(n));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray("line of part ") + QByteArray::number(n) + "\r\n");
        }
    }
    return folder->path();
}

// Runs the click, then events, until the list's last row has a place: the list lays out what lies past its
// first rows while events run on, and until then the user cannot scroll to it.
void ClickUntilListed(QPushButton *button, const QListWidget *shown)
{
    button->click();
    while (shown->count() > 0 && shown->visualItemRect(shown->item(shown->count() - 1)).isEmpty())
        QCoreApplication::processEvents();
}

JoinFilesWindow *WindowOn(const QString &folder)
{
    JoinFilesWindow *window = JoinFilesF();
    window->show();
    window->FileExtB->setCurrentText(QStringLiteral("txt"));
    window->PathToSearchT->setText(folder);
    return window;
}

void BM_FindFiles(benchmark::State &state)
{
    JoinFilesWindow *window = WindowOn(FolderOf(int(state.range(0))));
    QListWidget *shown = window->FoundBooksSL;
    for (auto _ : state)
        ClickUntilListed(window->FindB, shown);
    state.counters["files"] = window->FoundBooksSL->count();
}
BENCHMARK(BM_FindFiles)->Arg(1000)->Arg(3002)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindBooks(benchmark::State &state)
{
    FindBookWindow *window = FindBookF();
    window->show();
    window->FindWhatB->setText(QStringLiteral("*.txt"));
    const QString folder = FolderOf(int(state.range(0)), 3);
    for (auto _ : state) {
        window->SearchInB->setText(folder);
        ClickUntilListed(window->FindB, window->FoundBooksL);
    }
    state.counters["files"] = window->FoundBooksL->count();
}
BENCHMARK(BM_FindBooks)->Arg(1000)->Arg(3002)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_JoinFiles(benchmark::State &state)
{
    const QString folder = FolderOf(int(state.range(0)));
    JoinFilesWindow *window = WindowOn(folder);
    window->FindB->click();
    for (auto _ : state) {
        window->Text1->setText(folder + QStringLiteral("/joined.out"));
        window->JoinFilesB->click();
    }
    state.counters["files"] = window->FoundBooksSL->count();
}
BENCHMARK(BM_JoinFiles)->Arg(3002)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
