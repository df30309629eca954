// The "-V" start: validates a DuredirBook file without the editor, and opens the editor
// only when the file has errors.
#pragma once

#include <QString>

namespace verexa {

// False when the program ends here (the file was valid, or could not be checked).
bool ValidateFileFromCommandLine(const QString &path);

} // namespace verexa
