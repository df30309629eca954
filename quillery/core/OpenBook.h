// The book on view as one object: where it came from, where its working file
// and work folder are, whether it holds unsaved changes, and how it was opened.
// The main window fills it while it opens a book and puts the whole object
// back when an opening fails; the rest of the program reads it through the
// names below, which stand for its members.
#pragma once

#include <QDateTime>
#include <QString>

// How a book is opened; each way decides where the working file comes from and
// whether the book enters the recent list.
enum class OpeningMode {
    Shown, // shown for a subsystem: the source stays that of the first recent entry
    NewBook, // the path becomes the book's source (open dialog, drop, command line)
    FirstRunBook, // as NewBook: the tutorial of a first run
    RecentEntry, // a recent entry's working file, taken as it is
    RecentSource, // a recent entry whose working file is gone: its source converted again
    NewEmptyBook, // the new-book template copied into a fresh work folder
    Reload, // the source converted again into the current work folder
    ReopenLastBook, // the work folder filled from the copy kept at the last shutdown
    LinkedPage, // a page the book links to, copied into a fresh work folder
};

// What a caller asks of an opening.
struct OpenRequest
{
    QString path;
    OpeningMode mode = OpeningMode::Shown;
    bool followDropFolder = false; // a drop on the bars: the open dialog starts in the dropped file's folder next
    // The working file of a saved book of this source that the user let go for a new conversion.
    QString dropsSavedBook;
};

struct OpenBook
{
    // The file the user opened and the working file the editor shows.
    QString bookFile;
    QString html0File;
    QString html0Folder;
    QString ext; // of the working file, lower case
    QString name;
    // The input of the opening in progress or last done.
    QString inputPath;
    QString inputFolder;
    QString inputExt;
    QString inputName;
    QString loadedPath;
    // This copy's folder for the book: Temp/tmp<serial>/<session>.
    QString workFolder;
    qint16 sessionCounter = 0;
    bool saved = true; // no change since the last load, save or question
    // The working file was written by a save of this copy since the book was opened.
    bool savedSinceOpening = false;
    // When the opening began: a copy of the book that another copy of the program
    // wrote later holds edits this copy's version lacks.
    QDateTime openedAt;
    QDateTime sourceModified;
    qint64 sourceSize = 0;
    QString html0Size; // bytes, as decimal text
    // What the import found and did: shown by the book information window.
    QString title;
    QString author;
    QString reformatInfo; // the text import's note on how it reformatted the book
    double importMilliseconds = 0;
    OpeningMode mode = OpeningMode::Shown;
    bool opening = false; // from the start of the opening until its load completes
};

inline OpenBook ShownBook;

// The names the program has always used for the book's parts.
inline QString &CurrentBookFile = ShownBook.bookFile;
inline QString &CurrentHtml0File = ShownBook.html0File;
inline QString &CurrentHtml0Folder = ShownBook.html0Folder;
inline QString &CurrentBookExt = ShownBook.ext;
inline QString &CurrentBookName = ShownBook.name;
inline QString &InputFilePath = ShownBook.inputPath;
inline QString &InputFileFolder = ShownBook.inputFolder;
inline QString &InputFileExt = ShownBook.inputExt;
inline QString &InputFileName = ShownBook.inputName;
inline QString &LoadedFilePath = ShownBook.loadedPath;
inline QString &BookWorkFolder = ShownBook.workFolder;
inline qint16 &BookSessionCounter = ShownBook.sessionCounter;
inline bool &BookSaved = ShownBook.saved;
inline QDateTime &BookFileModified = ShownBook.sourceModified;
inline qint64 &BookFileSize = ShownBook.sourceSize;
inline QString &CurrentHtml0FileSize = ShownBook.html0Size;
inline QString &CurrentBookTitle = ShownBook.title;
inline QString &CurrentBookAuthor = ShownBook.author;
inline QString &TxtReformatInfo = ShownBook.reformatInfo; // also kept in the settings file
inline double &ImportDuration = ShownBook.importMilliseconds;

// The last book is being reopened at start-up and its load has not completed.
inline bool ReopeningLastBook()
{
    return ShownBook.opening && ShownBook.mode == OpeningMode::ReopenLastBook;
}
