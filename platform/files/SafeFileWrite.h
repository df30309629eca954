// The one way to replace a file that holds the user's data. The new content
// goes to a temporary file beside the target (a unique hidden name, made to
// fit however long the target's name is), every write is checked, the file is
// flushed to disk and its size checked, and only then is it renamed over the
// target. On any failure the old file stays as it was, no temporary file is
// left behind and the call returns false.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// Replaces (or creates) `path` with `bytes`. The new file takes the old file's
// permissions, or `permissions` when given, or the default for a new file.
// A symbolic link is followed: the file it names is replaced, the link stays.
[[nodiscard]] bool WriteFileSafely(const QString &path, const QByteArray &bytes,
                                   QFileDevice::Permissions permissions = {});

// The same with the bytes that `nextPiece` gives, one piece after another
// until it gives an empty one: a long text can be encoded and written a piece
// at a time instead of being held whole as bytes.
[[nodiscard]] bool WriteFileSafelyInPieces(const QString &path, const std::function<QByteArray()> &nextPiece,
                                           QFileDevice::Permissions permissions = {});

// Copies the regular file `source` over (or to) `target` the same way; the copy
// takes the source's permissions. A failed read of the source is a failure too.
[[nodiscard]] bool CopyFileSafely(const QString &source, const QString &target);
