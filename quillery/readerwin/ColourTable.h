#pragma once

// The palette of the swatch grids: a plain text file of colour texts, one a
// line, that the user may edit. Written from the built-in list only when it
// is missing; the first 204 lines are the grid, row by row, 12 a row.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

inline constexpr int SwatchCount = 204;

// The 224 lines the program writes.
QStringList DefaultColourTable();
// Writes the default list with CR LF line ends; false when it cannot.
bool WriteDefaultColourTable(const QString &path);
// Up to the first 204 lines of the file, written first when it is missing. A shorter
// file gives fewer entries: the swatches after them stay empty and hit nothing.
QStringList LoadColourTable(const QString &path);

// The square of swatch n (1..204) in a grid whose first row starts at `top`; right and
// bottom are exclusive, as QRect's right() + 1.
QRect SwatchRect(int n, int top);
// The swatch strictly inside which `point` lies (not on its left or top outline, not in
// a gap), 0 when none; only the first `count` swatches can be hit.
int SwatchAt(QPointF point, int top, int count = SwatchCount);
