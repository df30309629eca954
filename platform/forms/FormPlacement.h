#pragma once

class QString;
class QWidget;

// Puts a dialog next to, inside or centred on the reference window, or at a
// fixed place of the screen, by a position code 0..20, moved by the offsets
// (twips) and kept on the screen. False, and nothing moved, for another code.
bool PlaceFormRelativeTo(const QWidget *Reference, QWidget *Dialog, int PositionCode, float OffsetX = 0,
                         float OffsetY = 0);

// A window placed beside its reference does not cover the tool windows shown
// there (tool windows and frameless palettes of the program): it moves below
// the one it would cover, or right of it when there is no room below.
// PlaceFormRelativeTo does this for the places right of the reference.
void MoveClearOfToolWindows(const QWidget *reference, QWidget *window);

// A window placed anywhere else (centred on the screen or on its reference,
// below it) takes the nearest place that covers no tool window and stays
// wholly on the screen: left or right of the one it covers, else below or above
// it. Where none is free at its size, a window with a minimum size gives up
// width or height down to that minimum to stand beside the tool window; one
// without stays where it is. PlaceFormRelativeTo does this for its other places.
void KeepClearOfToolWindows(QWidget *window);

// Run before a window is shown: one the program has not placed yet is centred
// on its reference (on the screen without one) and kept clear of the tool
// windows, rather than left to the window manager, which may put it over them;
// one shown again keeps its place unless a tool window stands there now. A
// tool window shown again, and a window already on the screen, stay.
void PlaceForShowing(const QWidget *reference, QWidget *window);

// The screen's lower left corner: two pixels from the work area's left edge,
// and the whole window, frame included, above the work area's bottom by its
// title bar's height and two pixels, clear of the tool windows.
void PlaceAtLowerLeft(QWidget *window);

// Centres a window on the screen by its inner size, as the program's message
// windows stand, and keeps it clear of the tool windows.
void CentreOnScreen(QWidget *window);

// The tool windows of this program on the screen ("left,top,width,height" in
// pixels, ";" between them), as one "NAME=value" entry for the environment of
// a program it starts, so that the other program's windows keep clear of them too.
QString ToolWindowsEnvironmentEntry();
// Run at a program's start: the tool windows its starter named in the
// environment are kept clear of by every placement from then on. The entry is
// taken out of the environment, so that the programs this one starts do not
// take them for its own.
void TakeToolWindowsFromEnvironment();
