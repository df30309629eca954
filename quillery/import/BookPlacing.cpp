/*
 * Moves a newly made book file over the working book's path, deleting it if the move fails.
 */
#include "quillery/import/BookPlacing.h"

#include "quillery/core/FileOperations.h"

#include <filesystem>

bool PlaceMadeBook(const QString &made, const QString &bookPath)
{
    if (made.isEmpty() || !FileExists(made))
        return false;
    // The file is already in place, so no rename is needed.
    if (made == bookPath)
        return true;
    std::error_code error;
    std::filesystem::rename(made.toStdString(), bookPath.toStdString(), error);
    // A failed rename deletes `made`, so no partial book is left behind.
    if (error)
        FileOperation(FoDeleteFiles, made);
    return !error;
}
