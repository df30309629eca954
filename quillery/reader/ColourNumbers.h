#pragma once

// Colours stored as numbers 0x00BBGGRR, written as decimal text or as "&H"
// and hexadecimal digits (the progress bar's colours).

#include <QColor>
#include <QString>

// An unreadable text gives an invalid colour.
QColor ColourFromNumberText(const QString &text);
// The decimal text of a colour: "#0000FF" gives "16711680".
QString NumberTextOfColour(const QColor &colour);
