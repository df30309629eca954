#pragma once

class QWidget;

// Places a top-level window by its outer frame (twips), also before a window manager has framed it: a
// hidden window's inner area goes where the frame it is about to get leaves it.
void PlaceOuterBounds(QWidget *window, double left, double top, double width, double height);
// The same, keeping the window's size.
void MoveOuter(QWidget *window, double left, double top);
