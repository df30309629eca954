// Quillery's start-up: InitMainDefinitions fills the program paths, the fixed
// tables and the screen metrics once per run. The globals themselves live in
// role headers beside this one (ProgramPaths.h, ScreenMetricsGlobals.h,
// TextConstants.h, HtmlTagTables.h, ...), each included where its names are used.
#pragma once

// The screen's measures the screen metrics (ScreenMetricsGlobals.h) derive from, read by the caller
// (ReadScreenMeasures in quillery/windows): twips per pixel, and pixel sizes
// of window decorations and of the primary screen.
struct ScreenMeasures
{
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
    int CaptionHeight = 0;
    int BorderWidth = 0;
    int BorderHeight = 0;
    int EdgeWidth = 0;
    int EdgeHeight = 0;
    int SizeFrameWidth = 0;
    int SizeFrameHeight = 0;
    int MenuHeight = 0;
    int VScrollWidth = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};

// Fills the tables, paths and the screen metrics from `screen`, removes the
// leftover numbered folders 1..20 of the program folder and creates the working folders.
void InitMainDefinitions(const ScreenMeasures &screen);
