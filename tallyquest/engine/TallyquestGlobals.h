// Tallyquest's one global-state module: the start-up values, the settings while the program runs, and the
// few values the search run shares with its windows. Tests set the ones they rely on and restore them.
#pragma once

#include "platform/record/StoredSwitch.h"

#include <QString>
#include <QStringList>
#include <QVector>

inline QString CrLf;
inline double TwipsPerPixelX = 15;
inline double TwipsPerPixelY = 15;
inline double VScrollWidthTw = 0; // a vertical scroll bar's width
inline double TitleBarHeightTw = 0; // a sizable window's caption and frames
inline double MinFormWidth = 6000;
inline double MinFormHeight = 4000;
inline QString SettingsFile; // "Tallyquest.ini" in the program folder

// The settings (kept in "Tallyquest.ini"); both folder arrays are used from index 1.
inline float FormLeft = 0;
inline float FormTop = 0;
inline float FormWidth = 0;
inline float FormHeight = 0;
inline qint16 AutoStartSearch = 1;
inline QString ExtensionList;
inline qint16 SearchFolderCount = 0;
inline qint16 SortColumn = -1;
inline qint16 SortAscending = 0;
inline QVector<QString> SearchFolders {QString()};
inline QVector<bool> SearchFolderChecked {false};
inline bool DeleteSettingsFile = false;

// The search run.
inline bool StopSearch = false; // set by the stop button and by closing the window; read at every folder
inline QString CurrentFilePath; // the file the walk examines

// Reads the screen measures, the program folder and the settings file's path anew.
void InitTallyquestGlobals();

// Index of the first element equal to `value` (case-sensitive), -1 when none is.
int ArrayIndexOf(const QString &value, const QStringList &values);

// Trims the path in place and ends a non-empty one with "/"; an empty path gives empty text.
QString EndPathWithBackslash(QString &path);

bool IsOddNumber(qint64 number);
