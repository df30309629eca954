/*
 * Shows the wait pointer through the status services found at construction, and ends it on that
 * same object at destruction.
 */
#include "quillery/core/HourglassWhileWorking.h"

#include "quillery/core/MainWindowServices.h"

HourglassWhileWorking::HourglassWhileWorking()
    : status(InstalledStatusServices())
{
    if (status)
        status->BeginWaitPointer();
}

HourglassWhileWorking::~HourglassWhileWorking()
{
    if (status)
        status->EndWaitPointer();
}
