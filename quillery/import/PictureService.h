// The program's picture service: measuring, converting and resizing picture
// files, and the DuredirBook binary elements of book pictures and the cover.
// Pixel work goes through the platform's image layer (QImage); no temporary
// file is written.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

class QLabel;

// The output type code of a lower-case extension (1 jpg, 2 gif, 3 png, 4 bmp,
// 5 tif/tiff, ...); any extension not in the table gives 4 (bmp).
int GetImageTypeCode(const QString &extension);

// Width and height in pixels; 0 and 0 for a missing or unreadable file.
void GetImageFileSize(const QString &path, float &width, float &height);

// The picture as a PNG at `target`, resized to width x height when both are
// above 5 pixels (else at its own size). True when the target exists.
bool ConvertPictureToSizedPng(const QString &source, const QString &target, float width, float height);

// The picture saved as BMP (or PNG) at `target` with its extension replaced;
// the new target path, or empty. Qt reads no EMF or WMF.
QString ConvertImageToBmp(const QString &source, QString &target);
QString ConvertImageToPng(const QString &source, QString &target);

// The binary element of one book picture: PNG for a ".png" id (a picture of
// fewer than 256 colours with a palette), JPEG otherwise, at most 238 x 318
// pixels with the proportions kept (the tag's size when it lies within
// 20..238 x 20..318; rounded half to even) unless `keepPictureSizes`, when a
// JPEG file's own bytes are kept. Empty when the picture cannot be read.
QString MakeFb2BinaryImage(const QString &path, const QString &id, float width, float height, bool keepPictureSizes);

// "<binary content-type="image/png" id="cover.png">...</binary>" (".jpg" and
// image/jpeg for a JPEG file) with the picture at its own size; any other type
// is stored as PNG. Empty when the picture cannot be read.
QString MakeFb2CoverImage(const QString &path);

// The size in twips of a picture of `pixels` fitted into a preview: the full
// height with the proportions kept, widened to `minWidth`, narrowed to
// `maxWidth`, and lowered to `maxHeight` (the height limit wins). Empty for a
// picture without size.
QSizeF FitPictureTwips(const QSize &pixels, double minWidth, double maxWidth, double maxHeight, double twipsPerPixelX,
                       double twipsPerPixelY);

// Shows the picture in `box` fitted by FitPictureTwips (lengths in twips) and
// sizes the box to it. False, with the box left as it was, when the picture is
// missing or cannot be read.
bool ShowImageFitted(const QString &path, double minWidth, double maxWidth, double maxHeight, QLabel *box);

// "" when a picture control can show the file (bmp, cur, gif, ico, jpg, and a
// png that decodes); "error" after telling the user "not supported image
// format: <extension>" otherwise. Qt reads no EMF or WMF, and "jpeg" is not
// among the accepted extensions.
QString GetLoadablePictureFile(const QString &path);
