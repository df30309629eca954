#pragma once

#include <QString>
#include <QStringList>

// The lists of network libraries ("Libraries.dat") and of search engines ("Search.dat"), with their default
// copies: own text (platform/codepage/OwnText.h), or UTF-8 without a byte-order mark as a hand may write them,
// a name line and a URL line per entry. A line ends at a carriage return, a line feed, or the two together in
// either order, as the editors and tools of any system write them.

enum class LinkListKind {
    Libraries, // names kept as they stand; an entry without a name loses its URL
    SearchEngines, // names trimmed; an entry whose name is shorter than two characters is dropped
};

struct LinkList
{
    QStringList LinkNames;
    QStringList LinkUrls; // as long as LinkNames
    // What of an existing file the list does not hold; writing the list over the file would lose it.
    bool unreadable = false; // the file is there but could not be read
    bool damaged = false; // the file holds bytes that are no text; they read as U+FFFD
    bool unpairedName = false; // the file ends in a name line without its URL line
    bool ReadWhole() const { return !unreadable && !damaged && !unpairedName; }
};

// The file's entries; a missing file or one without entries gives one entry with an empty name and URL. A
// name line without its URL line at the end is dropped. A file in UTF-8 with a few sequences that are not
// UTF-8 reads as UTF-8, each of those as U+FFFD, and counts as damaged.
LinkList LoadListFile(const QString &path, LinkListKind kind);

// Writes the rows as name and URL lines ending in carriage return and line feed (blanks around the URLs, and
// around the names of search engines, removed) through a temporary file renamed over the old one. False,
// the old file kept, when it cannot be written.
[[nodiscard]] bool SaveListFile(const QString &path, const QStringList &names, const QStringList &urls,
                                LinkListKind kind);
