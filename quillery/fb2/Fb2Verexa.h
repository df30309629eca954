// Starting the suite's DuredirBook editor and validator, "verexa" in the
// program folder, without waiting for it. The file goes as an argument of its
// own, so a path with blanks or quotes stays one argument.
#pragma once

#include <QString>

// Without a file; "verexa not found" when the program is missing.
void RunVerexa();
// "path -V" (validate) for an existing ".fb2" file (any case); "cannot
// validate file: verexa not found" when the program is missing.
void ValidateFb2InVerexa(const QString &fb2File);
// "path -L" (open in the editor), with the same checks and message.
void OpenFb2InVerexa(const QString &fb2File);
