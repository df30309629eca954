// The flags an import driver shares with the book opening: the failure flag it
// raises (it has then told the user itself; the opening reads the flag right
// after the call and clears it), what it tells about the working file it hands
// over, and the reload mode it reads.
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

// ---- Read by the drivers -------------------------------------------------------
// The current book is converted again into its work folder, which the drivers
// empty first.
inline bool ReloadRequested = false;
