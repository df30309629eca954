// The cover of the made file: its binary, and the fitting of a picture into
// the export window's cover preview.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

// "<binary content-type="image/png" id="cover.png">...</binary>" (".jpg" and
// image/jpeg for a JPEG file) with the picture at its own size; any other type
// is stored as PNG. Empty when the picture cannot be read.
QString MakeFb2CoverImage(const QString &path);

// The size in twips of a picture of `pixels` fitted into the preview: the full
// height with the proportions kept, widened to `minWidth`, narrowed to
// `maxWidth`, and lowered to `maxHeight` (the height limit wins).
QSizeF FitPictureTwips(const QSize &pixels, double minWidth, double maxWidth, double maxHeight, double twipsPerPixelX,
                       double twipsPerPixelY);
