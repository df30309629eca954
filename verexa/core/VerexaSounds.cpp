/*
 * Finds Verexa's sound files under the program folder, matching the "sounds" folder and the file
 * name without regard to case. It plays a sound when sounds are switched on, or beeps instead when
 * asked.
 */
#include "verexa/core/VerexaSounds.h"

#include "platform/files/ProgramFolder.h"
#include "platform/sound/Sound.h"
#include "verexa/core/VerexaSettings.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace verexa {

namespace {

// The first entry that matches without regard to case wins. With no match, the name is joined as
// given, so the result is a path that does not exist rather than an empty one.
QString entryIgnoringCase(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return folder + u'/' + name;
}

} // namespace

QString SoundFilePath(const QString &name)
{
    return entryIgnoringCase(entryIgnoringCase(ProgramFolder, QStringLiteral("sounds")), name);
}

void PlaySoundFile(const QString &name, bool beep)
{
    // The beep stands in only when sounds are off.
    if (SwitchOn(Settings.SoundsOn))
        PlayWaveFile(SoundFilePath(name));
    else if (beep)
        Beep();
}

} // namespace verexa
