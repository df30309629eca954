// The browser zoom captured at start and restored after every window that sets
// a zoom of its own, and the special-words list file.
#pragma once

#include <QString>

// What the zoom test needs of the main window's hidden browser; the HTML view
// implements it.
class ZoomTestBrowser
{
public:
    virtual ~ZoomTestBrowser() = default;
    virtual void SetLeftTwips(double left) = 0;
    virtual void Navigate(const QString &url) = 0;
    // The browser's text zoom, 0 (smallest) to 4 (largest).
    virtual int ZoomLevel() const = 0;
    virtual void SetZoomLevel(int level) = 0;
};

// The main window's hidden zoom-test browser; null until the window sets it.
inline ZoomTestBrowser *WBzoom = nullptr;

// Writes the zoom-test page and lets WBzoom load it; IeZoomLevel is 1 until
// the page is complete.
void TestIeZoom();
// The document-complete handler of WBzoom: captures the zoom level in force
// into IeZoomLevel, then sets WBzoom to level 0.
void ZoomTestPageComplete();
// Sets WBzoom back to the captured level (through another level first, so that
// the last zoom set in the program is the captured one).
void SetBrowserZoom();

// Reads the special words (one a line, at least 2 characters after trimming)
// into SpecialWords from index 1; index 0 stays empty. Files under 5 bytes
// are not read.
void ReadListFile(const QString &path);
