// The text routines read the program's global state (language tables, text
// constants, settings): build it once, in a program folder of its own.
#include "quillery/testing/ProgramFolderEnvironment.h"

namespace {
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);
} // namespace
