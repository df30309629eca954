#pragma once

#include <QString>
#include <QStringList>

#include "shelfrove/help/HelpForm.h" // HelpInRussian

// Shelfrove's program-wide values: set by the browser window's load and read by its other windows.
// Positions and sizes are in twips.
namespace Shelfrove {

inline double TwipsPerPixelX = 15;
inline double TwipsPerPixelY = 15;

inline QString BrowserSettingsFile; // ProgramFolder + "/Shelfrove.ini"
inline QString IdSpaceChar = QStringLiteral("_");
inline qint16 LastLibraryRow = -1; // row of the library list last opened by double-click

// The browser settings (Shelfrove.ini).
inline float BrowserWidth = 0; // outer width when restored; inner width after every layout
inline float BrowserHeight = 0;
inline float BrowserLeft = 0;
inline float BrowserTop = 0;
inline float SearchPaneWidth = 0;

// The panes' recent pages, newest first; titles and URLs of one pane always have the same length.
inline QStringList RecentTitles;
inline QStringList RecentUrls;
inline QStringList SearchRecentTitles;
inline QStringList SearchRecentUrls;

inline bool LibraryShowsStartPage = true;
inline bool SearchShowsStartPage = true;
// Set when the program navigates the search pane for the user, so that the pane records the page.
inline bool SearchUserNavigation = false;

// The blank start page, recognised by the panes in an address or title.
inline const QString BlankPageMark = QStringLiteral("ShelfroveBlank");

// The program's caption, also the message box's.
inline const QString ProgramCaption = QStringLiteral("Shelfrove");

} // namespace Shelfrove
