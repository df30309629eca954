#pragma once

// The download manager as a new run of the program finds it, for as long as a test runs: its settings as the
// engine holds them before any file is read, its list not read yet. Afterwards its settings are as they were,
// its list again not read, and no window of it is left for the next test.

#include "platform/scoped/ScopedChange.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QString>

class NewDownloaderRun
{
public:
    NewDownloaderRun() { RedimDownloadArrays(-1); }
    ~NewDownloaderRun()
    {
        UnloadDownSet();
        if (DownloaderFLoaded())
            delete DownloaderF();
        RedimDownloadArrays(-1);
    }
    NewDownloaderRun(const NewDownloaderRun &) = delete;
    NewDownloaderRun &operator=(const NewDownloaderRun &) = delete;

private:
    ScopedChange<QString> settingsFile{DownloaderSettingsFile, QString()};
    ScopedChange<QString> outPath{DownOutPath, QString()};
    ScopedChange<qint32> proxyType{DownProxyType, 0};
    ScopedChange<QString> proxyHost{DownProxyHost, QString()};
    ScopedChange<QString> proxyPort{DownProxyPort, QString()};
    ScopedChange<QString> proxyUser{DownProxyUser, QString()};
    ScopedChange<QString> proxyPassword{DownProxyPassword, QString()};
    ScopedChange<qint16> hideWindow{DownHideWindow, 0};
};
