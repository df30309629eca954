// The book pipeline of the main window; the book itself is ShownBook (OpenBook.h).
#pragma once

#include "quillery/core/OpenBook.h"

#include <QString>

inline bool ConverterIdle = false;
inline int MainWindowState = 0;
inline bool ReaderMode = false;
// True while the quick-help window is open: a book that finishes loading then leaves the keyboard focus there.
inline bool HelpWindowOpen = false;
inline QString InputFileText;
inline QString DescriptionHtml0File;
inline bool MainWindowActivated = false;
inline bool InputTitleFound = false; // an HTML title gave the book's author and title
