// The fitting of a picture into the export window's cover preview.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// The size in twips of a picture of `pixels` fitted into the preview: the full
// height with the proportions kept, widened to `minWidth`, narrowed to
// `maxWidth`, and lowered to `maxHeight` (the height limit wins).
QSizeF FitPictureTwips(const QSize &pixels, double minWidth, double maxWidth, double maxHeight, double twipsPerPixelX,
                       double twipsPerPixelY);
