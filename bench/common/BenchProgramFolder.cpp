/*
 * Gives each benchmark program a temporary program folder with the default settings.
 * RunOffscreenBenchmarksInProgramFolder defers the set-up into the setup hook, so it runs once the
 * application exists. BenchProgramFolder does the same steps in its constructor and also opens the
 * book's work folder.
 */
#include "bench/common/BenchProgramFolder.h"

#include "bench/common/BenchSupport.h"
#include "platform/files/ProgramFolder.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QFile>
#include <QString>

int RunOffscreenBenchmarksInProgramFolder(int argc, char **argv, const std::function<void()> &setup)
{
    // The folder lives on the stack until every benchmark has run, then goes away with its files.
    QTemporaryDir folder;
    return RunOffscreenBenchmarks(argc, argv, [&] {
        SetProgramFileFolder(folder.path());
        InitMainDefinitions(ReadScreenMeasures());
        SetDefaultSettings();
        if (setup)
            setup();
    });
}

BenchProgramFolder::BenchProgramFolder()
{
    SetProgramFileFolder(dir.path());
    InitMainDefinitions(ReadScreenMeasures());
    SetDefaultSettings();
    // The serial is set before the work folder is opened.
    InstanceSerial = 1;
    OpenBookWorkFolder();
}

QString BenchProgramFolder::write(const QString &name, const QByteArray &bytes) const
{
    // WriteOnly truncates a file of the same name, so a second write replaces the bytes.
    const QString path = dir.path() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}
