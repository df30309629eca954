#pragma once

// Screen measures in the units the program's windows are laid out in: twips
// (1440 to the inch) and the sizes of window frames, captions and scroll bars.

// Twips per screen pixel, horizontal and vertical (15 at 96 dots per inch).
double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();

// Size of the primary screen, in pixels and in twips.
int ScreenWidthPixels();
int ScreenHeightPixels();
double ScreenWidthTwips();
double ScreenHeightTwips();

// Pixel sizes of window decorations, as the windows of this platform draw them.
struct SystemMetrics
{
    int CaptionHeight = 0; // height of a window caption
    int BorderWidth = 0; // thin border around a window
    int BorderHeight = 0;
    int EdgeWidth = 0; // three-dimensional edge
    int EdgeHeight = 0;
    int SizeFrameWidth = 0; // frame of a sizeable window
    int SizeFrameHeight = 0;
    int MenuHeight = 0; // one line of a menu bar
    int VScrollWidth = 0; // width of a vertical scroll bar
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};

SystemMetrics ReadSystemMetrics();

class QString;
class QWidget;

// The outer width a window needs for its title bar to show `title` whole: the
// text in the window's font made bold, plus its icon, three buttons and the
// space around them, each a square as wide as the title bar is high.
int TitleBarTextWidth(const QWidget *window, const QString &title);
