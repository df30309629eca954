// HTML entity groups (InitHtmlEntityTables): each reference and its UTF-8 bytes as byte text.
#pragma once

#include <QStringList>

inline QStringList EntityNamesOften;
inline QStringList EntityUtf8Often;
inline QStringList EntityNamesSymbols;
inline QStringList EntityUtf8Symbols;
inline QStringList EntityNamesGreek;
inline QStringList EntityUtf8Greek;
inline QStringList EntityNamesLatin;
inline QStringList EntityUtf8Latin;
inline QStringList EntityNamesSpecial;
inline QStringList EntityUtf8Special;
