// Where the mouse buttons went down and up last, for the commands that work at the click point.
#pragma once

inline int MouseDownX = 0;
inline int MouseDownY = 0;
inline int MouseUpX = 0;
inline int MouseUpY = 0;
inline int LastMouseUpX = 0; // the last release of any button
inline int LastMouseUpY = 0;
inline int RightMouseDownX = 0;
inline int RightMouseDownY = 0;
inline int RightMouseUpX = 0; // the table commands work at the last right release
inline int RightMouseUpY = 0;
inline bool TripleClickPending = false; // a click now completes a triple click
