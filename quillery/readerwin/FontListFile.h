#pragma once

// The Change Font window's lists of font names: the user's list and the
// default list, own text (the system code page while every name fits, else
// UTF-8: platform/codepage/OwnText.h), one name a line, each
// ended by CR LF. Reading takes CR and CR LF as line ends, keeps empty lines
// as entries and counts a last line without an end.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QString UserFontListName = QStringLiteral("Fonts.dat");
inline const QString DefaultFontListName = QStringLiteral("FontsDefault.dat");

// The 14 names the list starts from.
QStringList BuiltInFontNames();

// Those of `names` that are installed, in their order.
QStringList InstalledFonts(const QStringList &names);

// What a list file that is missing is made of: the built-in names that are
// installed, then every other installed family.
QStringList StartingFontList();

QStringList ParseFontListLines(const QByteArray &bytes);

// Replaces the file through the safe writer: on a failure the old file stays and the result is false.
bool WriteFontList(const QString &path, const QStringList &names);

// Creates each of the two files of `folder` that is missing from the starting list,
// then returns the lines of the default list (`useDefault`) or of the user's list.
// A file that cannot be read gives an empty list.
QStringList LoadFontList(const QString &folder, bool useDefault);
