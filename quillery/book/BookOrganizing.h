// Filing Leafwright book files into a library folder by the genre in their
// header, and the organizer's log of what was filed.
#pragma once

#include <QString>

#include <functional>

enum class FilingOutcome {
    Skipped, // not a Leafwright book file, or no usable genre
    Filed,
    Failed, // the move or copy did not happen
};

struct FilingResult
{
    FilingOutcome outcome = FilingOutcome::Skipped;
    QString target; // the path the book went (or should have gone) to
    QString logEntry; // the entry for the log; empty when skipped
};

// The folder name a header's genre gives: lower case, trimmed, every character
// a folder name cannot hold turned into "_", leading and trailing dots and
// blanks dropped, so that it is always one folder inside the library. Empty
// when nothing is left.
QString GenreFolderName(const QString &genre);

// The path in `folder` for the book `bookFile` called `fileName`: the name
// itself, else "name (2).ext", "name (3).ext", ..., the first that names no
// existing file or a file holding the same bytes as the book.
QString FilingPath(const QString &folder, const QString &fileName, const QString &bookFile);

// Files one book: reads its header's genre and moves (or copies) the file into
// library/<genre folder>/. A book that already lies at its place stays where it
// is and is logged again; a book of the same name filed earlier is never
// replaced: the newcomer takes the next free name. A book whose same bytes are
// filed already is not copied again (a move only takes it from where it lay).
FilingResult OrganizeLwFile(const QString &bookFile, const QString &libraryFolder, bool moveBooks);

// The log's first entry for a run on the date given as text.
QString OrganizerLogHeader(const QString &dateText);
// Appends one entry, followed by CR LF, to the log (own text: the system code page while every
// entry fits, else UTF-8).
bool AppendOrganizerLogEntry(const QString &logFile, const QString &entry);

struct FolderWalkFeedback;

// One organizer run over the tree of `searchFolder`: the log is started afresh
// with the header, every "*.html0" file is filed (moving when `moveBooks` says
// so at that moment), each filed or failed book is logged, and a run that filed
// nothing ends the log with "nothing cataloged". OrganizerFoundCount and
// OrganizerCatalogedCount count the files found and the books filed;
// `feedback.match` is called after each file.
void RunBookOrganizer(const QString &searchFolder, const QString &libraryFolder, const std::function<bool()> &moveBooks,
                      const QString &logFile, const QString &dateText, const FolderWalkFeedback &feedback);
