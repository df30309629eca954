#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

class QWidget;

// "Shelfrove.ini": the browser window's place and size, the search pane's width, the help language and the
// two panes' recent lists, one binary record written and read whole.

struct BrowserSettingsRecord
{
    float BrowserWidth = 0;
    float BrowserHeight = 0;
    float BrowserLeft = 0;
    float BrowserTop = 0;
    float SearchPaneWidth = 0;
    qint16 HelpInRussian = 0;
    QStringList RecentTitles, RecentUrls; // entries from the first, as the lists hold them
    QStringList SearchRecentTitles, SearchRecentUrls;
};

// The most entries of one recent list the file keeps.
constexpr int StoredRecentEntries = 20;

// The file's bytes: each list cut to its first 20 entries, the URLs list as long as the titles list.
QByteArray EncodeBrowserSettings(const BrowserSettingsRecord &record);
// The record, or none when the bytes are too short, damaged or hold a number that is no number.
std::optional<BrowserSettingsRecord> DecodeBrowserSettings(const QByteArray &bytes);

// Sets the defaults, reads the file over them when it holds a whole record, keeps the search pane narrower
// than the window, and places the window. A file that is there but cannot be read whole (and is not empty) is
// moved aside, so that the next save loses nothing of its recent lists; its new path goes to damagedCopy, which
// stays empty otherwise.
void RestoreBrowserSettings(QWidget *window, QString *damagedCopy = nullptr);
// Writes the window's outer bounds and the settings through a temporary file renamed over the old one.
// False, the old file kept, when it cannot be written.
[[nodiscard]] bool SaveBrowserSettings(const QWidget *window);
