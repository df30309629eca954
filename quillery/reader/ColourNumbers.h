#pragma once

// Colours stored as numbers 0x00BBGGRR, written as decimal text or as "&H"
// and hexadecimal digits (the progress bar's colours); HexColorToRgb gives the
// number of a colour text.

#include <QColor>
#include <QString>

// An unreadable text gives an invalid colour.
QColor ColourFromNumberText(const QString &text);
