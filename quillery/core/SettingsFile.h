#pragma once

class QWidget;
class ShownDocument;

// Sets every persistent setting, the values the settings restore owns and the
// recent lists to their defaults.
void SetDefaultSettings();

// Writes the settings file from the globals, with the main window's place.
// Writes nothing (and returns false) in a copy of the program that did not
// read the settings file, and keeps the old file when the write fails.
[[nodiscard]] bool SaveSettings(const QWidget *mainWindow);
// False in a copy of the program that did not read the settings file: its SaveSettings writes nothing.
bool SettingsMayBeWritten();

// Sets the defaults, reads the settings file unless `skipFile` (a further running
// copy), shows the document's page scroll bar as the file says, then places the main window and rebuilds the recent-books menu. A file
// that cannot be read is reported once, deleted, and the defaults stay.
void RestoreSettings(QWidget *mainWindow, ShownDocument *document, bool skipFile);
