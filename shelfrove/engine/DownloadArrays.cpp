/*
 * Keeps the nine parallel download arrays in step by resizing and removing entries in all of them
 * together, and builds and formats start times as day fractions.
 */
#include "shelfrove/engine/DownloadArrays.h"

#include <QTime>
#include <cmath>

bool DownloadArraysDimensioned()
{
    return !DownFileLocation.isEmpty();
}

void RedimDownloadArrays(int upperBound)
{
    const qsizetype size = upperBound + 1;
    DownFileName.resize(size);
    DownStatus.resize(size);
    DownFileLocation.resize(size);
    DownFileSize.resize(size);
    DownStartTime.resize(size);
    DownSavedAs.resize(size);
    const qsizetype oldConnections = DownConnectionInd.size();
    DownConnectionInd.resize(size);
    // Only entries beyond the old size get -1, so kept entries keep their connection; growing from
    // size 3 to 5 sets entries 3 and 4.
    for (qsizetype i = oldConnections; i < size; ++i)
        DownConnectionInd[i] = -1;
    DownBytesReceived.resize(size);
    DownTmpFile.resize(size);
}

void RemoveDownloadEntry(int e)
{
    if (e < 0 || e >= DownFileLocation.size())
        return;
    DownFileName.remove(e);
    DownStatus.remove(e);
    DownFileLocation.remove(e);
    DownFileSize.remove(e);
    DownStartTime.remove(e);
    DownSavedAs.remove(e);
    DownConnectionInd.remove(e);
    DownBytesReceived.remove(e);
    DownTmpFile.remove(e);
}

StartTime CurrentStartTime()
{
    // Milliseconds are dropped, and the day count stays 0; 12:00:00 gives 43200 / 86400 = 0.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000 / 86400.0;
}

QString StartTimeText(const StartTime &time)
{
    if (!time)
        return QString();
    const double fraction = *time - std::floor(*time);
    // The modulo turns a fraction that rounds up to 86400 into 00:00:00.
    const int seconds = static_cast<int>(std::lround(fraction * 86400)) % 86400;
    return QTime::fromMSecsSinceStartOfDay(seconds * 1000).toString(QStringLiteral("HH:mm:ss"));
}
