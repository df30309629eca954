// The Rocket eBook container: a table of named entries (HTML and text pages,
// PNG pictures, an "info" entry of key=value lines), each stored as it is or
// as zlib chunks of 4096 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct RbExtraction
{
    QString bodyPath; // the body page, else the first page, else empty
    QStringList htmlEntryFiles; // the extracted HTML pages in table order, each once
    bool damaged = false; // nothing was written: the container cannot be read, or none of its pages
    bool declined = false; // nothing was written: some entries were unread and the pages read were not kept
};

// The page named by the info entry's "BODY=" line (trimmed), or empty.
QString RbGetBodyFileName(const QString &containerPath);

// Takes the PNG pictures, and with `extractText` the text and HTML pages (not
// "menumark.html"), into `folder`; compressed pages are inflated. Every count,
// offset, length and name is checked against the file and a limit first: an
// entry that fails a check, a chunk that does not inflate, or a page stored
// plain that holds a NUL byte (no text), is unread. When
// some are unread and pages were read, `keepDamaged` is asked (with the unread
// and the announced counts) whether to write what was read; when it says no,
// or there is none, nothing is written. A later entry of the same name
// replaces an earlier.
RbExtraction RbExtractEntries(const QString &containerPath, const QString &folder, bool extractText,
                              const std::function<bool(int unread, int count)> &keepDamaged = {});

// The data of a compressed entry (chunk count, total length, chunk sizes, the
// chunks), inflated; nothing when it does not add up or a chunk fails.
std::optional<QByteArray> RbInflateEntry(const QByteArray &stored);
