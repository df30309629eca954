#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace {

QString programFileFolderOverride;
QString programFolderOfThisRun;

} // namespace

// Bound at compile time, so it is valid before any other file's globals are built.
const QString &ProgramFolder = programFolderOfThisRun;

void SetProgramFolderAtStart(const QString &folder)
{
    programFolderOfThisRun = folder;
}

QString ProgramFileFolder()
{
    if (!programFileFolderOverride.isEmpty())
        return programFileFolderOverride;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void SetProgramFileFolder(const QString &folder)
{
    programFileFolderOverride = QDir::cleanPath(folder);
}
