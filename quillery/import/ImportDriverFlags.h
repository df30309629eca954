// The flags an import driver shares with the book opening: the failure flag it
// raises (it has then told the user itself; the opening reads the flag right
// after the call and clears it) and what it tells about the working file it hands
// over.
#pragma once

#include <QString>

// ---- Failure flags: false when the driver starts, true when it failed --------
inline bool PdfImportFailed = false;
inline bool TcrImportFailed = false;
inline bool PalmImportFailed = false;
inline bool KmlImportFailed = false;
inline bool RbImportFailed = false;
inline bool LitImportFailed = false;
inline bool WordBookImportFailed = false; // web pages, RTF and DOC

// ---- Set by the drivers --------------------------------------------------------
inline bool UnconvertedHtmlBook = false; // the working file is taken as it is
inline QString ArchiveExtractedFile; // the file an archive opener took out of the archive
inline bool ArchiveFailureShown = false; // the archive opener has told the user what went wrong
