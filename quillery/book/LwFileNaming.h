// The name the own-format save window proposes for a Leafwright book file,
// made of the author's last and first name, the series tag and the title.
#pragma once

#include <QString>

// "(" + initials + number + ")" from a series line such as "(Dark Tower 4)"
// ("(dt4)"); empty when the line is not in parentheses or is too short.
QString SeriesShortTag(const QString &seriesLine);

// "Last First_(tag) Title", "Last First_Title" or the title alone when no
// author is found in `author`; "untitled" for an empty title. Made safe for a
// file name, and transliterated to Latin letters when `latin` is set. No
// folder and no extension.
QString MakeLwFileName(const QString &title, const QString &author, const QString &seriesTag, bool latin);
