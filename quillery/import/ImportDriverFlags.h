// What an import driver and the archive opener tell the book opening beside
// their result: how to take the working file handed over, and what came out of
// an archive.
#pragma once

#include <QString>

inline bool UnconvertedHtmlBook = false; // the working file is taken as it is
inline QString ArchiveExtractedFile; // the file an archive opener took out of the archive
inline bool ArchiveFailureShown = false; // the archive opener has told the user what went wrong
