// State of the book pipeline of the main window: the opening mode flags that an
// opener sets before it calls Show_book and that the load completion consumes,
// and the facts kept about the book just opened. The flags the import drivers
// share with Show_book are in quillery/import/ImportDriverFlags.h.
#pragma once

#include <QDateTime>
#include <QString>

// ---- Start-up ----------------------------------------------------------------
inline bool StartupInProgress = false; // from InitMainForm until FinishBookLoading
inline bool FirstRunPending = false; // no settings file at start: the main help page opens after loading
inline bool FirstRunBook = false; // the first-run book becomes the book's source

// ---- Opening mode flags ------------------------------------------------------
inline bool NewBookOpening = false; // the input path becomes the book's source
inline bool RecentSourceReopen = false; // recent list: the working file is gone, convert the source again
inline bool NewEmptyBookOpening = false; // the new-book template is copied into a new work folder
inline bool NewEmptyBookShown = false; // the caret goes into the first paragraph after loading
inline bool OwnNavigation = false; // the coming navigation of the book view is Show_book's own
inline bool EncodingWindowOpen = false; // the encoding chooser previews in the book view
inline bool ToolFloatOwned = false; // the floating tool window stays above the main window

// ---- The book being opened ---------------------------------------------------
inline bool ArchiveInput = false; // the input came out of a zip or rar archive
inline bool NbspMarksShown = false;
// The book's section marks: written by the book library's CheckSectionMarks.
inline bool SectionMarksPresent = false;
inline bool SectionMarksShown = false;
inline QDateTime BookFileModified;
inline qint64 BookFileSize = 0;
inline QString CurrentHtml0FileSize; // bytes, as decimal text
inline QString LoadedDocumentUrl; // URL of the last completed document
