#pragma once

// A downloader settings file as the download manager leaves it (a finished download and a proxy), written
// through the engine; afterwards the download list counts as not read in this run, as at a start.

#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "platform/testing/TestFiles.h"

inline QByteArray SaveOneDownload(const QString &file)
{
    DownloaderSettingsFile = file;
    RestoreDownloaderSettings();
    DownProxyType = 3;
    DownProxyHost = QStringLiteral("127.0.0.1");
    RedimDownloadArrays(2);
    DownFileName[2] = QStringLiteral("book.fb2");
    DownFileLocation[2] = QStringLiteral("http://127.0.0.1/book.fb2");
    DownStatus[2] = QStringLiteral("finished");
    DownListCount = 1;
    if (!SaveDownloaderSettings())
        return {};
    RedimDownloadArrays(-1);
    return readBytes(file);
}
