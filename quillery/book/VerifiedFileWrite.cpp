/*
 * Replaces a file only after the new content has been written to a hidden temporary file in the
 * same folder and read back identical.
 */
#include "quillery/book/VerifiedFileWrite.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

bool WriteFileVerified(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    // Keeping the temporary file in the target's folder keeps the rename on one file system.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (!file.open() || file.readAll() != bytes)
        return false;
    file.close();
    // Gives the usual read permissions before the temporary file takes the target's place.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), error);
    if (error)
        return false;
    // Reached only after the rename succeeds; on every earlier return the temporary file is
    // deleted.
    file.setAutoRemove(false);
    return true;
}
