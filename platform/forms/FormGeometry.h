#pragma once

class QWidget;

// Positions and sizes of windows and controls in twips, as the program's
// layout code works with them. A top-level window is measured by its outer
// frame; a control by its place inside its parent's client area.

double LeftTw(const QWidget *w);
double TopTw(const QWidget *w);
double WidthTw(const QWidget *w);
double HeightTw(const QWidget *w);
// The outer height a window the window manager has not framed yet will show at: the standard frame's
// estimate, or more where the window manager's bottom border, as the
// program's framed windows show it, is deeper than that estimate.
double ShownHeightTw(const QWidget *w);
// The bottom border the window manager gives the program's framed windows, in
// pixels: a framed window's on the screen, else the one the program that
// started this one measured (SetStarterFrameBottom); -1 when none is known.
int FramedWindowBottomBorder();
void SetStarterFrameBottom(int pixels);

// The inner (client) area of a window.
double ScaleWidthTw(const QWidget *w);
double ScaleHeightTw(const QWidget *w);

// Moves a window or control, keeping its size.
void MoveTw(QWidget *w, double left, double top);
// Moves and sizes a window or control; width and height are outer sizes for a top-level window.
void MoveTw(QWidget *w, double left, double top, double width, double height);
void ResizeTw(QWidget *w, double width, double height);

// The client area of a top-level window, without the frame: a window manager
// adds the frame only once the window is shown, so a place saved and restored
// as this rectangle gives back the same window.
struct ClientRectTwips
{
    double left = 0, top = 0, width = 0, height = 0;
};
ClientRectTwips ClientRectTw(const QWidget *window);
// Places a window's client area, kept on a screen with its frame visible: it
// is shrunk to the screen's free area and moved inside it where it would leave it.
void PlaceClientRectTw(QWidget *window, const ClientRectTwips &rect);

// Twips to whole pixels and back, with the screen's factors.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// The program-wide mouse pointer: 11 shows the hourglass, 0 the default pointer.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();
