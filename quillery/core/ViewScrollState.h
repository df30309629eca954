// The editor view's scroll, zoom and re-layout state.
#pragma once

inline int ReaderScrollBarWidthPx = 0;
inline int IeZoomLevel = 0;
inline bool PageKeyScrolled = false; // a page key of the own scroll mode moved the view
inline double VScrollValue = 0;
inline double VScrollValueSaved = 0;
inline double VScrollScale = 0;
inline double VScrollPageSize = 0;
inline double VScrollPixelsPerUnit = 0;
inline double DocScrollTop = 0;
// The page scroll bar and the document's scroll events.
inline double LastScrollBarValue = 0; // the page scroll bar's value after its last change
inline bool ScrollBarResync = false; // the next change of the bar only takes its value
inline bool ScrollBarReset = false; // the next change of the bar starts from 0
inline bool ScrollThumbDragged = false;
inline bool TemporalBookmarkSet = false; // a temporary bookmark is in place; page covers are not redrawn
inline bool RelayoutAfterZoom = false;
inline bool RelayoutPending = false; // a re-layout waits for the mouse button's release
inline bool SkipScrollTracking = false;
inline bool ProgressBarDragging = false; // the reading-progress bar is being dragged
