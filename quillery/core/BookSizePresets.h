#pragma once

// The book-size presets: window sizes that make a page of the view show what a
// printed book or a reading device would show. A preset names the size of the
// main window's client area; the window manager adds its frame. The twips
// tables hold the outer size the screen metrics give for that client size.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

inline QStringList BookSizeNames; // index 0 "full screen", 1..8 the presets
inline QList<int> BookSizeWidthsPx; // client sizes; index 0 holds the screen width in both
inline QList<int> BookSizeHeightsPx;
inline QList<float> BookSizeWindowWidths; // outer sizes in twips
inline QList<float> BookSizeWindowHeights;

inline const QString FullScreenPresetName = QStringLiteral("full screen");
inline const QString UserPresetName = QStringLiteral("user");

// Builds the four tables from the screen metrics of MainDefinition.
void InitBookSizePresets();
// The preset index of a name (exact), or -1.
int BookSizePresetIndex(const QString &name);
// The name that fits a window: "full screen" when maximised, the first preset whose
// client size equals `client`, else "user".
QString BookSizePresetNameFor(bool maximised, const QSize &client);
