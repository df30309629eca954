#include "quillery/core/ZipFile.h"

#include "platform/archive/Archive.h"
#include "quillery/core/FileOperations.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

bool readsBackAs(const QString &zipPath, const QString &entryName, const QString &sourcePath)
{
    QList<ArchiveEntry> entries;
    if (!ReadWholeArchive(zipPath, entries) || entries.size() != 1 || entries[0].name != entryName)
        return false;
    QFile source(sourcePath);
    return source.open(QIODevice::ReadOnly) && entries[0].data == source.readAll();
}

} // namespace

bool ZipFile(const QString &sourcePath, const QString &zipPath, bool deleteSource)
{
    if (sourcePath.isEmpty() || zipPath.isEmpty() || !QFile::exists(sourcePath))
        return false;
    const QString entryName = FileOperation(FoFileName, sourcePath);
    const QString tmp = zipPath + ".lwtmp";
    QFile::remove(tmp);
    bool done = WriteZipOfOneFile(sourcePath, tmp, entryName) && readsBackAs(tmp, entryName, sourcePath);
    if (done) {
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                                std::filesystem::path(zipPath.toStdU16String()), ec);
        done = !ec;
    }
    if (!done) {
        QFile::remove(tmp);
        return false;
    }
    if (deleteSource)
        FileOperation(FoDeleteFiles, sourcePath);
    return true;
}
