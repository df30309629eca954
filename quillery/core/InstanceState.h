// This copy of the program among those running: the counter file and this copy's work folders.
#pragma once

#include <QString>

inline QString InstanceFile;
inline qint16 InstanceSerial = 0;
inline qint16 InstanceCount = 0;
inline QString InstanceTempFolder;
