#pragma once

#include "platform/record/StoredSwitch.h"

#include <QString>

// The download manager's settings and its saved download list, kept in "Tovrelay.ini" in the program folder.

inline const char *const DefaultProxyHost = "127.0.0.1";

inline QString DownloaderSettingsFile; // ProgramFolder + "/Tovrelay.ini"
inline QString DownOutPath;
inline qint32 DownProxyType = 0; // 0 none, 1 HTTP, 2 SOCKS4, 3 SOCKS5
inline QString DownProxyHost;
inline QString DownProxyPort;
inline QString DownProxyUser;
inline QString DownProxyPassword;
inline qint16 DownHideWindow = 0;

// Whether a folder setting can name the download folder: an absolute path. An empty or relative one would
// name the root or a folder of wherever the program was started.
bool IsDownloadFolderPath(const QString &path);

// Sets the output folder, the proxy and the hide flag to their defaults; the download list is left alone.
void SetDefaultDownloaderSettings();

// The partial folder, ProgramFolder + "/Downloads/partial".
QString PartialDownloadsFolder();
// Creates ProgramFolder + "/Downloads" and its "partial" folder where they are missing.
void CreateDownloadFolders();

// Sets every setting and the download list from their defaults, then from the file when it can be read whole; an
// output folder that is not an absolute path is read as the default one. Returns whether the file was read. A file
// read whole with an empty list empties the partial folder; a missing or damaged file, or a list with downloads,
// leaves every partial file where it is: one the list does not know may be what is left of a download the user still
// wants. Downloads the file shows as running are settled as interrupted (SettleInterruptedDownloads): nothing runs
// them in this run yet. A file that is there but cannot be read whole (and is not empty) is moved aside, so that
// writing the list anew loses nothing of it; its new path goes to damagedCopy, which stays empty otherwise.
bool RestoreDownloaderSettings(QString *damagedCopy = nullptr);
// Writes the settings and downloads 1 to DownListCount through a temporary file renamed over the old one,
// readable by its owner only (it holds the proxy password). Returns false, keeping the old file, on failure.
[[nodiscard]] bool SaveDownloaderSettings();
// Writes the settings with every download of the arrays, so that a crash or a kill loses no change of the list.
// Called whenever the list changes; does nothing while the list has not been read in this run, as writing then
// would replace the saved list by an empty one. False when nothing was written.
bool SaveDownloadList();
