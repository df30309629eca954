// The working files of the books in the recent list outlive the run. The
// shutdown removes Temp, where each book's work folder lies, and the LastFile
// folder holds only the last book; a recent entry that pointed into either
// would lose the user's saved edits and fall back to converting its source
// again. Such an entry's work folder is copied into a folder of its own under
// the kept-books folder first, and the entry points there.
//
// A book the user saved carries a note beside its working file, naming that
// file and the book's source. The note goes wherever the book's files are
// copied (LastFile, KeptBooks, a new work folder), so that a book holding saved
// edits is told from a mere conversion of its source. Each running copy also
// lists, in its own folder under Temp, the work folders it saved into: when a
// copy stopped without its shutdown (killed, or the machine stopped), those
// folders are moved to KeptBooks before the Temp tree goes, and the next start
// puts them into the recent list.
#pragma once

#include <QString>
#include <QStringList>

// Program folder's "KeptBooks".
QString KeptBooksFolder();

// For every entry 1.. (entry 0 is the open book, kept in LastFile by the
// shutdown) whose working file exists inside one of `goingFolders`: the saved
// entries always, the entries past them only when they hold saved edits. The
// folder's files are copied to KeptBooks/<book name> and the entry points at the
// copy. Returns the working files that could not be copied (each entry then
// keeps its old path, which converts the source again when it is gone).
QStringList KeepRecentWorkingFiles(const QStringList &goingFolders);

// True when `workingFile` lies in a folder of its own under KeptBooks.
bool IsKeptBook(const QString &workingFile);

// Removes the folders under KeptBooks that no saved recent entry points into,
// except those holding saved edits; called once the settings are written, it
// also forgets which were rescued.
void RemoveUnlistedKeptBooks();

// The working file holding saved edits of the book whose source is
// `sourceFile`: a recent entry's, else the newest under KeptBooks; empty when
// there is none.
QString SavedBookOfSource(const QString &sourceFile);

// The user let the saved edits of `workingFile` go: its note goes, and so does
// the note of every other kept copy of the same source's saved edits (recent
// entries and KeptBooks), so that the book is a mere conversion again, which
// gives way to a new one, and its source offers none of them again.
void DropSavedEdits(const QString &workingFile);

// After a successful save of `workingFile`: writes the note beside it (only in
// the program's own book folders: Temp, LastFile, KeptBooks) and lists its work
// folder as saved by this copy. Returns false when the note could not be written.
bool NoteBookSaved(const QString &workingFile, const QString &sourceFile);

// True when `workingFile` carries the note of a save by the user.
bool HoldsSavedEdits(const QString &workingFile);

// What RescueSavedWorkFolders did: the folders it made under KeptBooks, and
// the work folders that could be neither moved nor copied there.
struct RescuedWork
{
    QStringList keptFolders, notRescued;
};

// Moves the work folders that copies no longer running listed as saved, from
// `tempFolder` to folders of their own under KeptBooks. `exceptFolder`, when
// given, is the instance folder of a copy still running, left alone.
RescuedWork RescueSavedWorkFolders(const QString &tempFolder, const QString &exceptFolder = QString());

// The folders that RescueSavedWorkFolders made and that no recent entry names
// yet: the settings name them only once a run ends cleanly.
QStringList RescuedBooks();

// Puts the books of the given folders under KeptBooks into the recent list at
// `position` (0 or 1), the most recently saved first; each new entry takes its
// view settings from entry 0. Returns their names.
QStringList AddSavedBooksToRecent(int position, const QStringList &keptFolders);
