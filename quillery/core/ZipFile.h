// Packs one file into a new zip archive under its bare name.
#pragma once

#include <QString>

// Writes the archive beside its target and renames it over zipPath only once
// it is whole on disk; on failure an older archive of that name stays and the
// result is false. The source is deleted only after success, and only when
// deleteSource is set.
[[nodiscard]] bool ZipFile(const QString &sourcePath, const QString &zipPath, bool deleteSource);
