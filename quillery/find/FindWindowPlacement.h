// Keeping a find window clear of the range it found: the window moves up or
// down (never sideways) to the nearer side of the range that has room.
#pragma once

#include <QRect>

struct ClearOfRangeRequest
{
    QRect window; // the window's frame, screen pixels
    QRect range; // the found range on the screen
    int bottomLimit = 0; // a range counts only down to here (the top of the main window's status bar)
    int rightLimit = 0; // ... and only right to here (the main window's right edge)
    int screenHeight = 0;
    int titleHeight = 0; // a window's caption and edge: no room below within twice this of the screen's bottom
};

// The window's new top, or its present top when it need not or cannot move.
int WindowTopClearOfRange(const ClearOfRangeRequest &request);
