// The book routines read the program's global state (text constants, element
// colours, output settings): build it once, in a program folder of its own.
#include "quillery/testing/ProgramFolderEnvironment.h"

namespace {
const auto *const environment
    = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(/*withDefaultSettings=*/true));
} // namespace
