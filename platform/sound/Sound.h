#pragma once

class QString;

// Plays a wave file and returns when the sound has ended. The first of the
// usual command-line players found on the PATH plays it; where there is none,
// or the file cannot be played, nothing happens and nothing is reported.
void PlayWaveFile(const QString &path);
// How many times PlayWaveFile was asked for a wave file of this name (any folder) in this run; a sound cannot
// be heard on a test screen.
int WaveFileRequests(const QString &fileName);

// The system beep.
void Beep();
// How many times Beep was called in this run; a beep cannot be heard on a test screen.
int BeepCount();
