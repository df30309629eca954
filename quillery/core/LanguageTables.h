// Language tables: parallel lists, one entry per language, set once at start.
#pragma once

#include <QStringList>

inline QStringList BookLanguageChoices;
inline QStringList LanguageNames;
inline QStringList LanguageNamesRus;
inline QStringList LanguageCodePages;
inline QStringList LanguageFontCharsets;
inline QStringList LanguageLcids;
inline QStringList LanguageShortCodes;
