// Reading an on/off setting kept as a 16-bit number.
#pragma once

#include <QtGlobal>

// A switch is on whenever it is not 0. Windows store a ticked box as 1 or as
// -1 (the two "true"s of the settings' past), and files written by either kind
// of window must keep meaning "on"; testing for one of the two leaves the
// other kind silently off.
constexpr bool SwitchOn(qint16 stored)
{
    return stored != 0;
}
