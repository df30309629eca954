/*
 * Walks folders for book files. SearchBooksInFolders hands each listed folder to one FolderWalker.
 * Walk gives the sink its folder turn, opens the folder and skips it when its device and inode
 * pair has already been seen. ListFiles then reads the entries once: each matching non-folder goes
 * through MakeBookRow to the sink, and subfolders are collected so Walk can recurse into them
 * afterwards. StopSearch is checked only right after the sink's turn.
 */
#include "tallyquest/engine/FolderWalk.h"

#include "tallyquest/engine/BookFileMatch.h"
#include "tallyquest/engine/NamePattern.h"
#include "tallyquest/engine/TallyquestGlobals.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// Deleter for the unique_ptr, so the directory stream is closed on every return from Walk, the
// early false returns included.
struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};

// Only what the walk needs from a stat: whether to descend, and the size and date given to
// MakeBookRow.
struct FileFacts
{
    bool isFolder = false;
    unsigned long long size = 0;
    std::time_t date = 0;
};

// Follows a symbolic link; the birth time where the file system keeps one, else the modification time.
bool ReadFileFacts(int folderFd, const char *name, FileFacts &facts)
{
    struct statx st {};
    // Flags 0 make statx follow a link, so a link to a folder reports the folder. A failing call
    // leaves the entry to be skipped by the caller.
    if (statx(folderFd, name, 0, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME, &st) != 0)
        return false;
    facts.isFolder = S_ISDIR(st.stx_mode);
    facts.size = st.stx_size;
    facts.date = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
    return true;
}

class FolderWalker
{
public:
    FolderWalker(const QString &pattern, WalkSink &sink)
        : pattern(pattern)
        , sink(sink)
    {
    }

    bool Walk(const QString &folder)
    {
        sink.FolderTurn();
        if (StopSearch)
            return true;
        // Ensures one trailing slash so names can simply be appended: "/books" becomes "/books/",
        // and a subfolder "sci" is walked as "/books/sci" before gaining its own slash.
        const QString folderText = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folderText).constData()));
        if (!dir)
            return false;
        struct stat self {};
        // The identity comes from fstat on the already open stream, so a folder reached a second
        // way is caught after opening but before listing. insert reports false for the repeat, and
        // the folder then lists nothing.
        if (fstat(dirfd(dir.get()), &self) != 0 || !visited.insert({self.st_dev, self.st_ino}).second)
            return false;
        // Subfolders are only collected during listing and walked after it, so a folder's files
        // reach the sink before anything inside its subfolders.
        std::vector<QString> subfolders;
        ListFiles(dir.get(), folderText, subfolders);
        // A true from a subfolder means it saw StopSearch, and the remaining subfolders of this
        // folder are not entered.
        for (const QString &name : subfolders)
            if (Walk(folderText + name))
                break;
        return false;
    }

private:
    // Examines the folder's files and collects its subfolders in the order the file system gives them.
    void ListFiles(DIR *dir, const QString &folderText, std::vector<QString> &subfolders)
    {
        const int fd = dirfd(dir);
        while (const dirent *entry = readdir(dir)) {
            const char *raw = entry->d_name;
            // Skips the "." and ".." entries, which would otherwise recurse into the same folder
            // or its parent.
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const QString name = QFile::decodeName(raw);
            bool isFolder = entry->d_type == DT_DIR;
            // d_type is trusted for plain files and folders. Links and unknown types need a stat,
            // which decides whether the entry is a folder; an entry whose stat fails is dropped
            // entirely.
            const bool mustLook = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            FileFacts facts;
            if (mustLook) {
                if (!ReadFileFacts(fd, raw, facts))
                    continue;
                isFolder = facts.isFolder;
            }
            if (isFolder) {
                subfolders.push_back(name);
                continue;
            }
            // The pattern filters file names only; folders are always descended whatever their
            // names.
            if (!pattern.Matches(name))
                continue;
            // Set before the stat, so a reader sees the file now being examined even if it is then
            // skipped.
            CurrentFilePath = folderText + name;
            // A plain file is stat'ed only after its name matches. An entry that needed a stat
            // already has its facts.
            if (!mustLook && !ReadFileFacts(fd, raw, facts))
                continue;
            // MakeBookRow may refuse the file, for example by extension; then no row is added.
            if (std::optional<BookRow> row = MakeBookRow(CurrentFilePath, name, facts.size, facts.date, ExtensionList))
                sink.AddRow(std::move(*row));
        }
    }

    NamePattern pattern;
    WalkSink &sink;
    // Device and inode pairs of every folder opened so far. It is shared across the whole folder
    // list because one walker serves the list.
    std::set<FolderId> visited;
};

} // namespace

bool SearchBooksInFolders(const QStringList &folders, const QString &pattern, WalkSink &sink)
{
    // One walker for the whole list: the folders it has walked are remembered across the list.
    FolderWalker walker(pattern, sink);
    for (const QString &folder : folders)
        if (walker.Walk(folder))
            return true;
    return false;
}

// Example: "winter" becomes "*winter*", and "*a" becomes "*a*". An empty find text first becomes
// "*", which already ends with "*", so the result is "*".
QString MakeSearchPattern(const QString &findText)
{
    QString pattern = findText;
    if (!pattern.startsWith(QLatin1Char('*')))
        pattern.prepend(QLatin1Char('*'));
    if (!pattern.endsWith(QLatin1Char('*')))
        pattern.append(QLatin1Char('*'));
    return pattern;
}
