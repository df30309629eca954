// The corrector reads the program's global state (element lists, colours,
// settings): build it once, in a program folder of its own.
#include "quillery/testing/ProgramFolderEnvironment.h"

namespace {
const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(/*withDefaultSettings=*/true));
} // namespace
