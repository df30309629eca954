// The HTML tag and element tables, set once at start.
#pragma once

#include <QStringList>

// Every list here starts empty when the program loads, so code that reads one before start-up
// fills it sees contains() false and indexOf() -1.
inline QStringList PageTags;
inline QStringList BlockTags;
inline QStringList InlineTags;
inline QStringList SpecialElementIds;
inline QStringList RuleTags;
inline QStringList EmptyTags;
inline QStringList FormatOpenTags;
inline QStringList FormatCloseTags;
inline QStringList TitleOpenTags;
inline QStringList TitleCloseTags;
inline QStringList BoldItalicOpenTags;
inline QStringList BoldItalicOpenMarks;
inline QStringList BoldItalicCloseTags;
inline QStringList BoldItalicCloseMarks;
inline QStringList UrlPrefixes;
