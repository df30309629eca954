// The two tag lists the user keeps in the office folder: the in-line tags
// (which stay inside a line of the view and of the saved file) and the tag list
// that the tag window inserts into the view. Both are written one entry a line,
// CR LF after each, as own text (every character kept, older files read as
// before), and read by their own rules.
#pragma once

#include <QString>
#include <QStringList>

namespace verexa {

// The in-line list: line ends and blanks both separate entries. A missing file,
// or one of 4 characters or fewer, gives no entries. The result always starts
// with one empty entry, as the view conversion and the save expect.
QStringList ReadInLineTagsFile(const QString &path);
// The tag list: only line ends separate entries, so an entry may hold blanks.
// Entries are trimmed, empty lines skipped; the same short-file rule applies.
QStringList LoadListFile(const QString &path);

// Every entry followed by CR LF, as the whole file (replaced through a
// temporary file, so a failed write keeps the old one).
[[nodiscard]] bool WriteListFile(const QStringList &entries, const QString &path);
// The list as "done" stores it: entries trimmed, empty ones dropped; with none
// left the file is removed. Returns the stored entries.
QStringList SaveListToFile(const QStringList &listEntries, const QString &path);

const QStringList &DefaultInLineTags();
const QStringList &DefaultFbTags();

// A typed in-line tag: trimmed, "<", ">" and blanks removed, lower-cased and
// put in angle brackets ("/Strong" gives "</strong>"); empty when nothing is left.
QString InLineTagFromTyped(const QString &typed);

// A tag list entry made ready for the view: runs of blanks as one, "< ", " >"
// and " />" closed up, trimmed when it holds no angle bracket.
QString NormaliseListTag(const QString &entry);
// An attribute of the entry written with a bare colon (":href") gets the
// prefix the book binds to links: the shipped entries name the attribute so,
// since each book chooses its own prefix.
QString WithLinkPrefix(const QString &tag, const QString &prefix);
// The element name of the closing tag for a normalised entry: empty for an
// entry that closes itself ("/>") or is a closing tag ("</").
QString ClosingTagName(const QString &tag);

} // namespace verexa
