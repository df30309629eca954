// The editor routines read the program's global tables: build them once, in a
// program folder of their own.
#include "quillery/testing/ProgramFolderEnvironment.h"

namespace {
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);
} // namespace
