// The persistent settings, the recent-books lists and the values that the
// settings restore and the small shared windows keep. Part of the global state:
// MainDefinition.h includes this header.
//
// Settings set from check boxes hold 1 or 0, flags set in code 0 or -1; both
// keep the number they hold, so they are whole numbers, not bool. Either kind
// is read through SwitchOn.
#pragma once

#include "platform/record/StoredSwitch.h"
#include "quillery/core/OpenBook.h"

#include <QList>
#include <QString>
#include <QStringList>

// ---- Settings kept in the settings file, in file order (SettingsTable.h) -----
using SettingInt16 = qint16;
using SettingFloat32 = float;
using SettingRaw32 = quint32;
using SettingString = QString;
#define SETTING(storage, name, defaultValue) inline Setting##storage name {};
#define BOOK_SETTING(storage, name, defaultValue)
#include "quillery/core/SettingsTable.h"
#undef SETTING

// ---- Values the settings restore sets but the file does not hold --------------
inline QString AnnotationColor;
inline QString CiteColor;
inline QString ExtraElementColor;
inline qint32 BookLanguageLcid = 0;
inline QString LinkFollowMode;
inline qint16 AlarmOn = 0;
inline QString AlarmHour;
inline QString AlarmMinute;
inline qint16 HyphenateBookOnLoad = 0;
inline QString DefaultProgressBarColor;
inline QString DefaultProgressBackColor;
inline float AutoScrollSpeedLines = 0; // speed for the unit "lines" (AutoScrollSpeed is for "pixels")
inline float AutoScrollSpeedSymbols = 0; // speed for the unit "symbols"
inline QString AutoScrollType;
inline qint16 AutoScrollOn = 0; // automatic scrolling moves the view; the bar and scroll events keep still
inline bool AutoScrollSettingsShown = false; // the automatic-scrolling settings window is shown
inline qint16 ScrollLineStep = 0;
inline QString DefaultParagraphEndChars;
// ParagraphEndChars with its "chr(N)" codes resolved, as the paragraph ends are tested against.
inline QString ParagraphEndCharsResolved;
inline qint32 HelpZoomSize = 0;

// Editor-view and reader-view defaults and the open book's current view values.
inline qint32 DefaultViewZoom = 0;
inline QString DefaultViewTextColor;
inline QString DefaultViewBackColor;
inline QString DefaultViewFontFace;
inline QString DefaultViewFontSize;
inline QString DefaultViewFontWeight;
inline qint32 ViewZoom = 0;
inline QString ViewTextColor;
inline QString ViewBackColor;
inline QString ViewFontFace;
inline QString ViewFontSize;
inline QString ViewFontWeight;
inline qint32 DefaultReaderZoom = 0;
inline QString DefaultReaderTextColor;
inline QString DefaultReaderBackColor;
inline QString DefaultReaderFontFace;
inline QString DefaultReaderFontSize;
inline QString DefaultReaderFontWeight;
inline qint32 ReaderZoom = 0;
inline QString ReaderTextColor;
inline QString ReaderBackColor;
inline QString ReaderFontFace;
inline QString ReaderFontSize;
inline QString ReaderFontWeight;
inline qint16 DefaultReaderTopMargin = 0;
inline qint16 DefaultReaderLeftMargin = 0;
inline qint16 DefaultReaderRightMargin = 0;
inline qint16 DefaultReaderLineHeight = 0;
inline qint16 ReaderTopMargin = 0;
inline qint16 ReaderLeftMargin = 0;
inline qint16 ReaderRightMargin = 0;
inline qint16 ReaderLineHeight = 0;

// ---- Recent books: 23 parallel lists, entry 0 is the open book ----------------
inline QStringList RecentBookFiles;
inline QStringList RecentHtml0Files;
inline QStringList RecentBookNames; // "Empty" as the only entry means an empty list
inline QStringList RecentBookTitles;
inline QStringList RecentBookAuthors;
inline QList<double> RecentScrollPositions;
inline QStringList RecentScrollModes;
inline QList<qint32> RecentViewZooms;
inline QStringList RecentViewTextColors;
inline QStringList RecentViewBackColors;
inline QStringList RecentViewFontFaces;
inline QStringList RecentViewFontSizes;
inline QStringList RecentViewFontWeights;
inline QList<qint32> RecentReaderZooms;
inline QStringList RecentReaderTextColors;
inline QStringList RecentReaderBackColors;
inline QStringList RecentReaderFontFaces;
inline QStringList RecentReaderFontSizes;
inline QStringList RecentReaderFontWeights;
inline QList<qint16> RecentReaderLeftMargins;
inline QList<qint16> RecentReaderRightMargins;
inline QList<qint16> RecentReaderTopMargins;
inline QList<qint16> RecentReaderLineHeights;
inline qint16 RecentCount = 0; // entries as the list operations count them
inline qint16 RecentSavedCount = 1; // entries shown in the menu and saved: RecentCount, at most 20

// Reading position of the open book: body scrollTop / scrollHeight of the book view.
inline double ReadingPosition = 0;
inline double SavedReadingPosition = 0; // set to 0 before another book is opened
inline double DocScrollHeight = 0;

// ---- Answers of the message box and requests of the small windows -------------
inline int MsgBoxCheckState = 0; // 1 when the box's check box was ticked
inline bool HelpPageSection1 = false;
inline bool HelpPageSection2 = false;
inline bool HelpPageBrowser = false;
inline bool HelpPageDownloader = false;
inline bool InfoBoxCanceled = false;
