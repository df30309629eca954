/*
 * Zips one existing file through the archive library and, if asked, deletes the source afterwards.
 */
#include "quillery/core/ZipFile.h"

#include "platform/archive/Archive.h"
#include "quillery/core/FileOperations.h"

#include <QFile>

bool ZipFile(const QString &sourcePath, const QString &zipPath, bool deleteSource)
{
    // Empty paths or a missing source fail before any archive is written.
    if (sourcePath.isEmpty() || zipPath.isEmpty() || !QFile::exists(sourcePath))
        return false;
    // The entry name is what FileOperation returns for FoFileName on the source path.
    if (!WriteZipOfOneFile(sourcePath, zipPath, FileOperation(FoFileName, sourcePath)))
        return false;
    if (deleteSource)
        FileOperation(FoDeleteFiles, sourcePath);
    return true;
}
