// The working files of the books in the recent list outlive the run. The
// shutdown removes Temp, where each book's work folder lies, and the LastFile
// folder holds only the last book; a recent entry that pointed into either
// would lose the user's saved edits and fall back to converting its source
// again. Such an entry's work folder is copied into a folder of its own under
// the kept-books folder first, and the entry points there.
#pragma once

#include <QString>
#include <QStringList>

// Program folder's "KeptBooks".
QString KeptBooksFolder();

// For the saved entries 1.. (entry 0 is the open book, kept in LastFile by the
// shutdown): when an entry's working file exists inside one of `goingFolders`,
// its folder's files are copied to KeptBooks/<book name> and the entry points
// at the copy. Returns the working files that could not be copied (each entry
// then keeps its old path, which converts the source again when it is gone).
QStringList KeepRecentWorkingFiles(const QStringList &goingFolders);

// Removes the folders under KeptBooks that no saved recent entry points into.
void RemoveUnlistedKeptBooks();
