// Font size tables (the lists pair by index) and the import style defaults, set once at start.
#pragma once

#include <QString>
#include <QStringList>

inline QStringList CssFontSizeNames;
inline QStringList FontPointSizes;
inline QStringList HtmlFontSizes;
inline QStringList FontStyleNames;
inline QStringList FontSizeWords;
inline QStringList LevelDigits;
// Import style defaults written by the text importers into new books.
inline QString ImportFontFace;
inline QString ImportFontSize;
inline QString ImportTextColor;
inline QString ImportBackColor;
