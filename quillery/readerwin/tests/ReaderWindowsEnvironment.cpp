// The global tables (font size words and the like) in a program folder of the tests' own.
#include "quillery/testing/ProgramFolderEnvironment.h"

static ::testing::Environment *const readerEnvironment
    = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment());
