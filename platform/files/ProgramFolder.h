// The folder of the running program, which every program of the suite keeps its
// data files in.
#pragma once

#include <QString>

// The program's folder for this run, no trailing "/". Read-only: the start-up
// code sets it through SetProgramFolderAtStart, so a write anywhere else does
// not compile. Tests point it elsewhere through ScopedProgramFolder
// (platform/testing).
extern const QString &ProgramFolder;
void SetProgramFolderAtStart(const QString &folder);

// The folder of the program file. Tests point it at a temporary folder with
// SetProgramFileFolder before they call anything that builds paths from it.
QString ProgramFileFolder();
void SetProgramFileFolder(const QString &folder);
