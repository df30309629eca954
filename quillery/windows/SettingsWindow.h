#pragma once

class QWidget;
class ShownDocument;

// The settings file with the main window: its client area is written with the
// settings and placed from them, and an unreadable file is reported in a
// system message box.

// Writes the settings file (see SaveSettingsFile) with the window's place.
[[nodiscard]] bool SaveSettings(const QWidget *mainWindow);
// Restores the settings (see RestoreSettingsFile), then places the main window.
void RestoreSettings(QWidget *mainWindow, ShownDocument *document, bool skipFile);
