// The history lists of the find windows (texts searched for and used as
// replacements) and their files, shared byte for byte by every program that
// has a find window: UTF-16LE without a byte-order mark, each entry followed
// by the code unit 13, newest first, "<" and ">" stored as "&lt;" and "&gt;".
#pragma once

#include <QString>
#include <QStringList>

constexpr int MaxHistoryEntries = 40;

// The four histories and their files in the program's history folder.
enum class HistoryKind { Find, Replace, FindRegExp, ReplaceRegExp };
// The extension of a history's file: "hf", "hr", "rghf" or "rghr".
QString HistoryExtension(HistoryKind kind);

// Puts `text` at the top of `entries`: a blank text changes nothing, an equal
// entry (case and blanks count) moves up, the list keeps at most 40 entries.
void AddToFindHistory(QStringList &entries, const QString &text);

// The entries of a file as shown in a list: pieces between code units 13,
// empty ones skipped, nothing trimmed (a line feed after a 13 and a leading
// byte-order mark stay), character references decoded. A missing file gives
// no entries.
QStringList ReadHistoryFile(const QString &path);
// Writes the entries (at most 40) through a temporary file renamed over the
// old one; an empty list removes the file. False when the file could not be
// written (the old one is then kept).
[[nodiscard]] bool WriteHistoryFile(const QStringList &entries, const QString &path);

// Where "save as" writes a list: the chosen file name with its own extension
// (of the file name, not of a folder) replaced by the list's extension.
QString HistorySaveAsPath(const QString &chosen, HistoryKind kind);
