// The one way tests and benchmarks point the program folder elsewhere: it is
// read-only outside the start-up code, so they change it through this object,
// which puts back the folder it found when it goes.
#pragma once

#include "platform/files/ProgramFolder.h"

#include <QString>

class [[nodiscard]] ScopedProgramFolder
{
public:
    // Only keeps the folder, for a fixture that points it once its own folder exists.
    ScopedProgramFolder()
        : m_kept(ProgramFolder)
    {
    }
    explicit ScopedProgramFolder(const QString &folder)
        : m_kept(ProgramFolder)
    {
        SetProgramFolderAtStart(folder);
    }
    ~ScopedProgramFolder() { SetProgramFolderAtStart(m_kept); }
    ScopedProgramFolder(const ScopedProgramFolder &) = delete;
    ScopedProgramFolder &operator=(const ScopedProgramFolder &) = delete;

    // Points the folder elsewhere; the folder found at the start still comes back at the end.
    void pointAt(const QString &folder) { SetProgramFolderAtStart(folder); }

private:
    QString m_kept;
};
