// The hourglass over whatever pointer is set, for the life of the object
// (nested ones stack); nothing without a main window.
#pragma once

class StatusServices;

class HourglassWhileWorking
{
public:
    HourglassWhileWorking();
    ~HourglassWhileWorking();
    HourglassWhileWorking(const HourglassWhileWorking &) = delete;
    HourglassWhileWorking &operator=(const HourglassWhileWorking &) = delete;

private:
    StatusServices *status;
};
