// The folder of the running program, which every program of the suite keeps its
// data files in.
#pragma once

#include <QString>

inline QString ProgramFolder; // the program's folder for this run, no trailing "/"

// The folder of the program file. Tests point it at a temporary folder with
// SetProgramFileFolder before they call anything that builds paths from it.
QString ProgramFileFolder();
void SetProgramFileFolder(const QString &folder);
