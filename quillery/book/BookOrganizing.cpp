/*
 * Files book files into genre folders of a library and keeps a log of it. RunBookOrganizer starts
 * the log afresh and walks the search tree. It hands each found file to OrganizeLwFile, which
 * reads the header's genre, turns it into a folder name and picks a free or same-content name with
 * FilingPath. The file is then moved or copied there. Each result's log entry is appended as it
 * comes, and OrganizerCatalogedCount counts the books filed.
 */
#include "quillery/book/BookOrganizing.h"

#include "platform/codepage/OwnText.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The genre field of a book file's header; empty when the file is no book file
// or its first three fields are not all delimited.
QString readGenre(const QString &bookFile)
{
    // LwHeaderLength gives 0 when no header is found, and only the header part is parsed; value(2)
    // yields an empty string when fewer than three fields come back.
    const QString head = ReadWholeFile(bookFile);
    const qsizetype length = LwHeaderLength(head);
    return length == 0 ? QString() : ReadLwHeaderFields(head.left(length)).value(2);
}

// Sizes are compared first, so files of different length are never read; a file that cannot be
// opened counts as different.
bool holdsSameBytes(const QString &path, const QString &otherPath)
{
    QFile file(path), other(otherPath);
    return file.size() == other.size() && file.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly)
        && file.readAll() == other.readAll();
}

bool isUnsafeInFolderName(QChar c)
{
    return c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

QString GenreFolderName(const QString &genre)
{
    QString name = genre.toLower();
    for (QChar &c : name)
        if (isUnsafeInFolderName(c))
            c = u'_';
    // Example: "  Sci/Fi. " is lowered and becomes "  sci_fi. ", then the leading blanks and the
    // trailing dot and blank are cut, giving "sci_fi".
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && (name.at(start) == u'.' || name.at(start).isSpace()))
        ++start;
    while (end > start && (name.at(end - 1) == u'.' || name.at(end - 1).isSpace()))
        --end;
    return name.mid(start, end - start);
}

QString FilingPath(const QString &folder, const QString &fileName, const QString &bookFile)
{
    const QString dir = AddTrailingBackslash(folder);
    // dot > 0 keeps a leading dot inside the name: ".notes" has no extension, while "book.html0"
    // splits into "book" and ".html0", so its second candidate is "book (2).html0".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? dir + fileName : dir + base + QStringLiteral(" (%1)").arg(n) + extension;
        if (!QFileInfo::exists(path) || holdsSameBytes(path, bookFile))
            return path;
    }
}

FilingResult OrganizeLwFile(const QString &bookFile, const QString &libraryFolder, bool moveBooks)
{
    FilingResult result;
    const QString genre = readGenre(bookFile);
    if (genre.isEmpty())
        return result;
    const QString folderName = GenreFolderName(genre);
    if (folderName.isEmpty())
        return result;
    CreateFolderPath(libraryFolder);
    const QString genreFolder = AddTrailingBackslash(libraryFolder) + folderName;
    CreateFolderPath(genreFolder);
    const QString fileName = FileOperation(FoFileName, bookFile);
    const QString place = AddTrailingBackslash(genreFolder) + fileName;
    // Case is ignored, so a book already at its place under another spelling of the path is not
    // filed again.
    const bool alreadyFiled = QFileInfo(place).absoluteFilePath().compare(QFileInfo(bookFile).absoluteFilePath(),
                                                                           Qt::CaseInsensitive)
                              == 0;
    bool done = true;
    if (alreadyFiled) {
        result.target = place;
    } else {
        // FilingPath returns an existing path only when that file holds the same bytes as the
        // book.
        result.target = FilingPath(genreFolder, fileName, bookFile);
        if (QFileInfo::exists(result.target)) // the same book was filed before: no second copy
            done = !moveBooks || QFile::remove(bookFile);
        else
            done = moveBooks ? MoveFiles(bookFile, result.target) : CopyFiles(bookFile, result.target);
    }
    result.outcome = done ? FilingOutcome::Filed : FilingOutcome::Failed;
    const QString verb = moveBooks ? QStringLiteral("moved to") : QStringLiteral("copied to");
    // Three CR LF-ended lines: the source path, the verb (with "FAILED: not " before it on
    // failure) and the target.
    result.logEntry = bookFile + CrLf + (done ? verb : QStringLiteral("FAILED: not ") + verb) + CrLf + result.target + CrLf;
    return result;
}

QString OrganizerLogHeader(const QString &dateText)
{
    return QStringLiteral("       Book Organizer log file. Date: ") + dateText + CrLf;
}

bool AppendOrganizerLogEntry(const QString &logFile, const QString &entry)
{
    // Filing entries already end with CR LF, so this extra one leaves a blank line between
    // entries.
    return AppendOwnTextFile(logFile, entry + CrLf);
}

void RunBookOrganizer(const QString &searchFolder, const QString &libraryFolder, const std::function<bool()> &moveBooks,
                      const QString &logFile, const QString &dateText, const FolderWalkFeedback &feedback)
{
    // Counters and log are reset before the walk, so each run logs only its own files.
    OrganizerFoundCount = 0;
    OrganizerCatalogedCount = 0;
    QFile::remove(logFile);
    AppendOrganizerLogEntry(logFile, OrganizerLogHeader(dateText));
    FileSearchStatus.clear();
    if (FolderExists(searchFolder)) {
        FolderWalkFeedback filing = feedback;
        // The caller's match callback is wrapped: each found file is filed and logged first, then
        // handed on, and moveBooks is asked anew for every file.
        filing.match = [&](const QString &path) {
            const FilingResult result = OrganizeLwFile(path, libraryFolder, moveBooks());
            if (result.outcome == FilingOutcome::Filed)
                ++OrganizerCatalogedCount;
            if (!result.logEntry.isEmpty())
                AppendOrganizerLogEntry(logFile, result.logEntry);
            if (feedback.match)
                feedback.match(path);
        };
        OrganizeBooksInFolderTree(searchFolder, QStringLiteral("*.html0"), filing);
    }
    if (OrganizerCatalogedCount < 1)
        AppendOrganizerLogEntry(logFile, QStringLiteral("nothing cataloged"));
}
