// Keywords of junk lines and chapter headings, set once at start.
#pragma once

#include <QStringList>

inline QStringList JunkLineKeywords1;
inline QStringList JunkLineKeywords2;
inline QStringList JunkLineKeywords3;
inline QStringList JunkLineKeywords4;
inline QStringList JunkLineKeywords6;
inline QStringList ChapterKeywords;
