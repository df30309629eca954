#pragma once

class QWidget;

// Positions and sizes of windows and controls in twips, as the program's
// layout code works with them. A top-level window is measured by its outer
// frame; a control by its place inside its parent's client area.

double LeftTw(const QWidget *w);
double TopTw(const QWidget *w);
double WidthTw(const QWidget *w);
double HeightTw(const QWidget *w);

// The inner (client) area of a window.
double ScaleWidthTw(const QWidget *w);
double ScaleHeightTw(const QWidget *w);

// Moves a window or control, keeping its size.
void MoveTw(QWidget *w, double left, double top);
// Moves and sizes a window or control; width and height are outer sizes for a top-level window.
void MoveTw(QWidget *w, double left, double top, double width, double height);
void ResizeTw(QWidget *w, double width, double height);

// Twips to whole pixels and back, with the screen's factors.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// The program-wide mouse pointer: 11 shows the hourglass, 0 the default pointer.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();
