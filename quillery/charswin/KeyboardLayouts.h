// The five on-screen keyboards: their titles, key tables and sizes, and where
// each key and the window itself go (a pure function of the layout and the
// screen's twips per pixel).
#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

enum class KeyboardKind { Match, Greek, WesternEurope, MiddleEurope, Misc };

struct KeyboardLayout
{
    QString windowName; // "KeyMatchF", ...
    QString title;      // drawn in the caption bar, with its leading blank
    QVector<int> keysPerRow;
    double keyWidth = 0;  // twips
    double keyHeight = 0; // twips
    int overlapX = 0;     // pixels by which neighbouring keys overlap
    int overlapY = 0;
    QString fontFamily;
    double fontPoints = 0;
    QVector<int> smallKeys; // keys whose caption is 6.75 points
    QVector<char16_t> keyCodes;
};

const KeyboardLayout &LayoutOf(KeyboardKind kind);

struct KeyboardGeometry
{
    QVector<QRectF> keys; // twips, in the window
    double width = 0;     // twips
    double height = 0;
};

KeyboardGeometry GeometryOf(const KeyboardLayout &layout, double twipsPerPixelX, double twipsPerPixelY);

// Height of the drawn caption bar, in pixels.
constexpr int KeyboardCaptionHeight = 13;
