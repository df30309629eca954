#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace {

QString programFileFolderOverride;

} // namespace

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
