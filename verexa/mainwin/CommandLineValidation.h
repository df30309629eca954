// The starts from the command line. "-V" validates a DuredirBook file without the editor,
// and opens the editor only when the file has errors; for scripts, its outcome is also an
// exit code, and where no window can be shown (no display) it speaks on standard error
// instead. Every other start opens the editor, on the file named when there is one.
#pragma once

#include "verexa/core/CommandLine.h"

#include <QString>

namespace verexa {

// The exit codes of a "-V" run.
enum class ValidationExit { Valid = 0, Invalid = 1, NotChecked = 2 };

// One line on standard error, "verexa: " first: what a message box says where none can be shown.
void SayOnStandardError(const QString &text);

// Invalid leaves the file open in the editor when windows can be shown; NotChecked when the file
// is missing or its name is refused.
ValidationExit ValidateFileFromCommandLine(const QString &path, bool canShowWindows);

// The editor's window with its start page, and the file of an open request loaded into it.
void OpenEditorFromCommandLine(const CommandLineRequest &request);

} // namespace verexa
