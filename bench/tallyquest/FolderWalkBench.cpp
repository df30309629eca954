// A search run of the search window on a generated tree: 100,000 book files in 1,111 folders (the root,
// 10 folders, 100 below them, 1,000 below those), a third of them with "marsh" in their names, Cyrillic and
// Latin. "*" lists every file (all their types are in the list), "*marsh*" a third; both end with the sort.
// Reports the rows and the peak resident memory.
#include "bench/common/BenchSupport.h"
#include "platform/files/ProgramFolder.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/windows/ResultListModel.h"
#include "tallyquest/windows/TallyquestF.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace {

constexpr int FileCount = 100000;

std::unique_ptr<QTemporaryDir> Tree; // removed with its 100,000 files at exit

void MakeTree()
{
    Tree = std::make_unique<QTemporaryDir>();
    QStringList folders {Tree->path() + "/books"};
    for (int a = 0; a < 10; ++a) {
        folders << QString("%1/books/shelf %2").arg(Tree->path()).arg(a);
        for (int b = 0; b < 10; ++b) {
            folders << QString("%1/books/shelf %2/Полка %3").arg(Tree->path()).arg(a).arg(b);
            for (int c = 0; c < 10; ++c)
                folders << QString("%1/books/shelf %2/Полка %3/box %4").arg(Tree->path()).arg(a).arg(b).arg(c);
        }
    }
    for (const QString &f : folders)
        QDir().mkpath(f);
    const QStringList authors {"Marsh Anna", "Брук Иван", "Winter", "Зима Ольга", "Harbour", "Анна MARSH"};
    const QStringList types {"txt", "fb2", "html", "doc", "rtf", "htm"};
    for (int i = 0; i < FileCount; ++i) {
        const QString author = authors[i % 3 == 0 ? (i / 3) % 2 * 5 : 1 + (i % 4)];
        const QString name = QString("%1/%2_(%3) Книга %4.%5")
                                 .arg(folders[i % folders.size()], author)
                                 .arg(i % 40)
                                 .arg(i)
                                 .arg(types[i % types.size()]);
        QFile file(name);
        file.open(QIODevice::WriteOnly);
    }
    SetProgramFileFolder(Tree->path());
}

void Search(benchmark::State &state, const QString &text)
{
    TallyquestForm *window = TallyquestF();
    window->show();
    SearchFolderCount = 1;
    window->DirToSearchB->clear();
    window->DirToSearchB->addItem(Tree->path() + "/books/");
    window->MakeSearchInText();
    window->FindWhatB->setText(text);
    ExtensionList = "txt;fb2;html;doc;rtf;htm";
    for (auto _ : state)
        window->FindB->click();
    state.counters["rows"] = window->Rows()->Rows();
    state.counters["peak_MB"] = PeakMemoryMB();
}

void AllFiles(benchmark::State &state)
{
    Search(state, "*");
}

void MarshFiles(benchmark::State &state)
{
    Search(state, "marsh");
}

BENCHMARK(AllFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MarshFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv, MakeTree);
}
