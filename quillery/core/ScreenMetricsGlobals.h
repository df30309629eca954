// The screen's metrics in pixels ("Px") and twips ("Tw"), set once at start from ScreenMeasures.
#pragma once

inline double TwipsPerPixelX = 15;
inline double TwipsPerPixelY = 15;
inline double CaptionHeightPx = 0;
inline double BorderWidthPx = 0;
inline double EdgeWidthPx = 0;
inline double EdgeHeightPx = 0;
inline double SizeFrameWidthPx = 0;
inline double SizeFrameHeightPx = 0;
inline double MenuHeightPx = 0;
inline double ScreenWidthPx = 0;
inline double ScreenHeightPx = 0;
inline double VScrollWidthTw = 0;
inline int EdgePlusBorderPx = 0;
inline double TitleBarHeightTw = 0;
inline double OffScreenLeft = 0;
inline double DefaultWindowWidth = 0;
inline double DefaultWindowHeight = 0;
