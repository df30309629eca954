// State of the book pipeline of the main window beside the book itself
// (ShownBook, quillery/core/OpenBook.h): the start-up, the views that screen
// the book view's navigations, and the facts kept about the book just opened.
#pragma once

#include <QString>

// ---- Start-up ----------------------------------------------------------------
inline bool StartupInProgress = false; // from InitMainForm until FinishBookLoading
inline bool FirstRunPending = false; // no settings file at start: the main help page opens after loading

// ---- Navigations of the book view ----------------------------------------------
inline bool NewEmptyBookShown = false; // the caret goes into the first paragraph after loading
inline bool OwnNavigation = false; // the coming navigation of the book view is Show_book's own
inline bool EncodingWindowOpen = false; // the encoding chooser previews in the book view
inline bool ToolFloatOwned = false; // the floating tool window stays above the main window

// ---- The book being opened ---------------------------------------------------
inline bool ArchiveInput = false; // the input came out of a zip or rar archive
inline bool UnconvertedHtmlBook = false; // the working file is taken as it is
inline bool NbspMarksShown = false;
// The book's section marks: written by the book library's CheckSectionMarks.
inline bool SectionMarksPresent = false;
inline bool SectionMarksShown = false;
inline QString LoadedDocumentUrl; // URL of the last completed document
