#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The downloads of the download manager, shared by its window, the drop handlers, the transfers and the
// settings file. All nine arrays always have the same size; entry e (from 2 on) is list row e - 2 counted
// from 0, entries 0 and 1 hold no download. An empty list has the two unused entries; arrays that were never
// dimensioned in this run are empty.

// A start time: days since 30 December 1899 with the time of day as the fraction; empty when never started.
using StartTime = std::optional<double>;

inline QVector<QString> DownFileName;
inline QVector<QString> DownStatus;
inline QVector<QString> DownFileLocation;
inline QVector<QString> DownFileSize; // decimal text, "unknown", or empty
inline QVector<StartTime> DownStartTime;
inline QVector<QString> DownSavedAs;
inline QVector<qint16> DownConnectionInd; // -1: no connection element
inline QVector<qint64> DownBytesReceived;
inline QVector<QString> DownTmpFile;

inline int DownArrayInd = 0; // entry of the download being added
inline int DownListCount = 0; // number of downloads

bool DownloadArraysDimensioned();
// Resizes all nine arrays to the entries 0 to upperBound, keeping what fits; new entries are empty,
// with connection -1.
void RedimDownloadArrays(int upperBound);
// Removes entry e, the later entries moving down by one.
void RemoveDownloadEntry(int e);

StartTime CurrentStartTime();
// The time of day of a start time as the list shows it ("14:30:00"); empty for an empty start time.
QString StartTimeText(const StartTime &time);
