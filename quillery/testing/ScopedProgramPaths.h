// The one way tests point the program paths elsewhere: the paths are read-only
// outside the start-up code, so a test changes them through this object, which
// puts every path back as it was when it goes.
#pragma once

#include "quillery/core/ProgramPaths.h"

class ScopedProgramPaths
{
public:
    ScopedProgramPaths()
        : m_kept(StartupProgramPaths)
    {
    }
    ~ScopedProgramPaths() { StartupProgramPaths = m_kept; }
    ScopedProgramPaths(const ScopedProgramPaths &) = delete;
    ScopedProgramPaths &operator=(const ScopedProgramPaths &) = delete;

    ProgramPathValues &values() { return StartupProgramPaths; }

private:
    ProgramPathValues m_kept;
};
