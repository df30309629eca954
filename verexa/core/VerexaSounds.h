// Verexa's sounds: wave files of the program folder's "sounds" folder, found
// without regard to case, played to the end when sounds are on; with the beep
// fallback an error still beeps when they are off.
#pragma once

#include <QString>

namespace verexa {

QString SoundFilePath(const QString &name);
void PlaySoundFile(const QString &name, bool beep);

} // namespace verexa
