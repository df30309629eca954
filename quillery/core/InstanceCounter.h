// The count of running copies of the program and each copy's serial, kept in
// ProgInstances.dat in the program folder, and the per-copy work folders
// below its Temp folder.
//
// Each update of the counter file runs under a lock file beside it, so two
// copies never interleave. Besides the counter, every running copy holds a
// shared lock on ProgInstances.lock for as long as it runs: the system drops
// the lock of a copy that crashed, so "is another copy running" and "is this
// the last copy" are answered by the locks, not by a counter that a crash
// left too high.
#pragma once

#include <QString>

// Actions: "ini" (first copy: moves the work folders that a copy killed before
// its end had saved to KeptBooks, empties Temp, serial 1, count 1), "read",
// "increase" (a further copy: next serial, count + 1), "decrease" (a copy
// ends; the last one leaves no counter file). Any other text only sets
// InstanceFile. The copy takes its running lock with "ini" and "increase" and
// gives it up with "decrease".
void UpdateInstanceCount(const QString &action);

// True when another running copy of the program holds its running lock.
bool AnotherCopyIsRunning();

// The start of a run: "increase" when another copy runs, else "ini", decided
// and done under the counter's lock so that copies started at the same moment
// get different serials. Returns the action taken.
QString RegisterRunningCopy();

// For each book opened: BookSessionCounter + 1, InstanceTempFolder =
// Temp/tmp<serial>, BookWorkFolder = InstanceTempFolder/<counter>; both folders
// are created when missing. Returns BookWorkFolder.
QString OpenBookWorkFolder();
// This running copy's own folder under Temp, also before its first book opened.
QString InstanceTempFolderPath();
