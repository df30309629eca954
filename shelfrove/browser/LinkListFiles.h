#pragma once

#include <QString>
#include <QStringList>

// The lists of network libraries ("Libraries.dat") and of search engines ("Search.dat"), with their default
// copies: own text (platform/codepage/OwnText.h), or UTF-8 without a byte-order mark as a hand may write them,
// a name line and a URL line per entry. A line ends at a carriage
// return (a line feed right after it belongs to the line end); a lone line feed ends nothing.

enum class LinkListKind {
    Libraries, // names kept as they stand; an entry without a name loses its URL
    SearchEngines, // names trimmed; an entry whose name is shorter than two characters is dropped
};

struct LinkList
{
    QStringList LinkNames;
    QStringList LinkUrls; // as long as LinkNames
    bool damaged = false; // the file holds bytes that are no text; they read as U+FFFD
};

// The file's entries; a missing file or one without entries gives one entry with an empty name and URL. A
// name line without its URL line at the end is dropped.
LinkList LoadListFile(const QString &path, LinkListKind kind);

// Writes the rows as name and URL lines ending in carriage return and line feed (blanks around the URLs, and
// around the names of search engines, removed) through a temporary file renamed over the old one. False,
// the old file kept, when it cannot be written.
[[nodiscard]] bool SaveListFile(const QString &path, const QStringList &names, const QStringList &urls,
                                LinkListKind kind);
