// Program folders of the benchmarks' own, with the program's tables and the
// default settings, for the benchmarks of the book's operations.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// RunOffscreenBenchmarks in a temporary program folder made ready once the
// application exists; `setup` runs after that, before the first benchmark.
int RunOffscreenBenchmarksInProgramFolder(int argc, char **argv, const std::function<void()> &setup = {});

// A folder with a work folder for the book as well, for the imports and exports.

struct BenchProgramFolder
{
    BenchProgramFolder();
    // Writes the bytes to a file of the folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;

    QTemporaryDir dir;
};
