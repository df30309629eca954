// The "-V" start: validates a DuredirBook file without the editor, and opens the editor
// only when the file has errors. For scripts, its outcome is also an exit code, and
// where no window can be shown (no display) it speaks on standard error instead.
#pragma once

#include <QString>

namespace verexa {

// The exit codes of a "-V" run.
enum class ValidationExit { Valid = 0, Invalid = 1, NotChecked = 2 };

// One line on standard error, "verexa: " first: what a message box says where none can be shown.
void SayOnStandardError(const QString &text);

// Invalid leaves the file open in the editor when windows can be shown; NotChecked when the file
// is missing or its name is refused.
ValidationExit ValidateFileFromCommandLine(const QString &path, bool canShowWindows);

} // namespace verexa
