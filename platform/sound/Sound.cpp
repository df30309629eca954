/*
 * Plays wave files by running an external command-line player and waiting for it, and sounds the
 * system beep. Each call is counted in file-scope statics that persist for the run, so tests can
 * tell that a sound was asked for.
 */
#include "platform/sound/Sound.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// A sound must not hold the program up for long when a player hangs on a busy device.
constexpr int LongestSoundMs = 30000;

int beepCount = 0;
// Keyed by bare file name, so the same name in two folders adds up in one entry.
QHash<QString, int> waveRequests; // by file name

QString FindPlayer()
{
    // The players are tried in this order, and the first one found on the PATH is used.
    for (const char *name : {"pw-play", "paplay", "aplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

void PlayWaveFile(const QString &path)
{
    // Counted before the checks, so a missing file or an empty path still counts as a request.
    ++waveRequests[QFileInfo(path).fileName()];
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString player = FindPlayer();
    if (player.isEmpty())
        return;
    QStringList args;
    if (QFileInfo(player).fileName() == QLatin1String("aplay"))
        args << QStringLiteral("-q");
    args << path;
    QProcess process;
    // With all three streams on the null device, the player can neither wait for input nor fill a
    // pipe that nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(player, args);
    if (!process.waitForStarted())
        return;
    // After 30 seconds the player is killed and reaped, so the call returns anyway.
    if (!process.waitForFinished(LongestSoundMs))
        process.kill(), process.waitForFinished();
}

void Beep()
{
    ++beepCount;
    QApplication::beep();
}

int BeepCount()
{
    return beepCount;
}

int WaveFileRequests(const QString &fileName)
{
    return waveRequests.value(fileName);
}
