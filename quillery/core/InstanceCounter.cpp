#include "quillery/core/InstanceCounter.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Descriptor of this copy's shared running lock, -1 while it holds none.
int runningLock = -1;

constexpr int CounterLockTimeoutMs = 10000;

QString runningLockPath()
{
    return ProgramFileFolder() + "/ProgInstances.lock";
}

int openRunningLockFile()
{
    return ::open(QFile::encodeName(runningLockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// Whether a process other than this one holds the running lock. Only called
// under the counter lock, so no other copy upgrades its lock meanwhile.
bool othersHoldRunningLock()
{
    if (runningLock >= 0) {
        const bool alone = ::flock(runningLock, LOCK_EX | LOCK_NB) == 0;
        // A failed upgrade may have dropped the shared lock: take it again.
        ::flock(runningLock, LOCK_SH);
        return !alone;
    }
    const int fd = openRunningLockFile();
    if (fd < 0)
        return false;
    const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !alone;
}

void holdRunningLock()
{
    if (runningLock >= 0)
        return;
    runningLock = openRunningLockFile();
    if (runningLock >= 0)
        ::flock(runningLock, LOCK_SH);
}

void releaseRunningLock()
{
    if (runningLock < 0)
        return;
    ::close(runningLock);
    runningLock = -1;
}

// A whole number as the print statement writes it: sign or blank, digits, blank.
QString printedNumber(qint16 n)
{
    return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(qAbs(int(n))) + " ";
}

qint16 lineValue(const QStringList &lines, int index)
{
    return index < lines.size() ? qint16(lines.at(index).trimmed().toInt()) : qint16(0);
}

void readCounter()
{
    const QStringList lines = ReadWholeFile(InstanceFile).split("\r\n");
    InstanceSerial = lineValue(lines, 0);
    InstanceCount = lineValue(lines, 1);
}

// The locks decide which copy is the last; a counter that cannot be written
// (a full disk) only leaves the old numbers for the next copy.
void writeCounter()
{
    static_cast<void>(
        WriteWholeFile(InstanceFile, printedNumber(InstanceSerial) + "\r\n" + printedNumber(InstanceCount) + "\r\n"));
}

QString tempFolder()
{
    return ProgramFileFolder() + "/Temp";
}

// The first serial from `serial` on whose work folder is not in Temp: a folder
// left there by a killed copy may hold saved work, which this copy must not share.
qint16 unusedSerialFrom(qint16 serial)
{
    while (serial < std::numeric_limits<qint16>::max()
           && QFileInfo::exists(tempFolder() + "/tmp" + QString::number(serial)))
        ++serial;
    return serial;
}

void startFirstCopy()
{
    FileOperation(FoDeleteFiles, InstanceFile);
    const QString temp = tempFolder();
    // No copy runs: what a copy that was killed had saved goes to KeptBooks
    // before its work folders go with the Temp tree. Where a saved folder could
    // not be kept (a full disk), the tree goes aside under a name of its own,
    // or stays where it is when it cannot: a start has no one to tell yet, and
    // the only copy of saved work is never deleted.
    const RescuedWork rescued = RescueSavedWorkFolders(temp);
    const QString aside = temp + QStringLiteral(".unsaved-") + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss");
    if (rescued.notRescued.isEmpty())
        FileOperation(FoDeleteFolderTree, temp);
    else
        static_cast<void>(QDir().rename(temp, aside));
    CreateFolderPath(temp);
    InstanceSerial = unusedSerialFrom(1);
    InstanceCount = 1;
    writeCounter();
    holdRunningLock();
}

void startFurtherCopy()
{
    readCounter();
    InstanceCount = qint16(InstanceCount + 1);
    InstanceSerial = unusedSerialFrom(qint16(InstanceSerial + 1));
    writeCounter();
    holdRunningLock();
}

void endCopy()
{
    readCounter();
    const bool last = !othersHoldRunningLock();
    releaseRunningLock();
    // The locks decide: a copy that crashed left the count too high, and a
    // lost counter file must not make a live copy look like the last.
    InstanceCount = last ? qint16(0) : qMax<qint16>(qint16(InstanceCount - 1), 1);
    if (last)
        FileOperation(FoDeleteFiles, InstanceFile);
    else
        writeCounter();
}

void runAction(const QString &action)
{
    if (action == "ini")
        startFirstCopy();
    else if (action == "read")
        readCounter();
    else if (action == "increase")
        startFurtherCopy();
    else if (action == "decrease")
        endCopy();
}

} // namespace

void UpdateInstanceCount(const QString &action)
{
    InstanceFile = ProgramFileFolder() + "/ProgInstances.dat";
    QLockFile counterLock(InstanceFile + ".lock");
    // A copy that crashed while holding the lock leaves a stale lock file,
    // which QLockFile recognises by its dead process; after the time-out
    // the update goes ahead unguarded rather than not at all.
    const bool locked = counterLock.tryLock(CounterLockTimeoutMs);
    runAction(action);
    if (locked)
        counterLock.unlock();
}

bool AnotherCopyIsRunning()
{
    return othersHoldRunningLock();
}

QString RegisterRunningCopy()
{
    InstanceFile = ProgramFileFolder() + "/ProgInstances.dat";
    QLockFile counterLock(InstanceFile + ".lock");
    const bool locked = counterLock.tryLock(CounterLockTimeoutMs);
    const QString action = othersHoldRunningLock() ? QStringLiteral("increase") : QStringLiteral("ini");
    runAction(action);
    if (locked)
        counterLock.unlock();
    return action;
}

QString InstanceTempFolderPath()
{
    return ProgramFolder + "/Temp/tmp" + QString::number(InstanceSerial);
}

QString OpenBookWorkFolder()
{
    BookSessionCounter = qint16(BookSessionCounter + 1);
    InstanceTempFolder = InstanceTempFolderPath();
    BookWorkFolder = InstanceTempFolder + "/" + QString::number(BookSessionCounter);
    // Temp itself too, should it be missing: a book must get its folder.
    for (const QString &folder : {ProgramFolder + "/Temp", InstanceTempFolder}) {
        if (!FolderExists(folder))
            CreateFolderPath(folder);
    }
    if (!FolderExists(BookWorkFolder))
        CreateFolderPath(BookWorkFolder);
    return BookWorkFolder;
}
