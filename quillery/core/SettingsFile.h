#pragma once

#include <QList>
#include <functional>

class QRectF;
class QString;
class ShownDocument;
struct RecentEntry;

// Sets every persistent setting, the values the settings restore owns and the
// recent lists to their defaults.
void SetDefaultSettings();

// Writes the settings file from the globals, with the main window's client
// area in twips when given (the main window's SaveSettings reads it). Writes
// nothing (and returns false) in a copy of the program that did not read the
// settings file, and keeps the old file when the write fails.
[[nodiscard]] bool SaveSettingsFile(const QRectF *mainWindowTw);
// False in a copy of the program that did not read the settings file: its SaveSettings writes nothing.
bool SettingsMayBeWritten();

// Shows a message (text, title) to the user.
using SettingsMessage = std::function<void(const QString &text, const QString &title)>;

// Sets the defaults, reads the settings file unless `skipFile` (a further running
// copy), shows the document's page scroll bar as the file says and rebuilds the
// recent-books menu. A file that cannot be read is reported once through
// `reportUnreadable`, deleted, and the defaults stay. The main window's
// RestoreSettings places the window afterwards.
void RestoreSettingsFile(ShownDocument *document, bool skipFile, const SettingsMessage &reportUnreadable);

// The recent entries the settings file holds, read without changing any
// setting or the recent list; false when there is no file or it cannot be read.
bool ReadRecentEntriesOfSettingsFile(QList<RecentEntry> &entries);
