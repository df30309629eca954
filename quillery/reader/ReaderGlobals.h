#pragma once

// The page geometry that the reader's paging, covers and page numbers share.
// The scroll position, the document height, the reading position and the
// bar's scale are the program's (quillery/core); these are the reader's own.

#include <QString>

inline int PageCount = 1; // whole pages, at least 1
inline int CurrentPage = 1; // 1..PageCount
inline int PageTopMargin = 0; // the page's top edge inside the view: 0 in the editor, ReaderTopMargin in the reader
inline int HalfPageHeight = 0; // the page height / 2, rounded
inline int MeasuredLineTop = 0; // the line the probe measured last (client pixels)
inline int MeasuredLineBottom = 0;
inline bool HScrollBarShown = false;
inline int HScrollBarHeight = 0;
inline int TopCoverHeight = 0;
inline int BottomCoverHeight = 0;
inline QString SavedScrollMode; // the editor's scroll type while the reader pages
inline bool ProgressBarsCurrent = false; // the progress bar's own scroll has set the bars
