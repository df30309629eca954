// The window and the name maker read the program's global state: build it
// once, in a program folder of its own.
#include "quillery/testing/ProgramFolderEnvironment.h"

namespace {
const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(/*withDefaultSettings=*/true));
} // namespace
