/*
 * Fits a picture's pixel size into width and height limits in twips, keeping its proportions.
 */
#include "quillery/fb2/Fb2CoverPicture.h"

QSizeF FitPictureTwips(const QSize &pixels, double minWidth, double maxWidth, double maxHeight, double twipsPerPixelX,
                       double twipsPerPixelY)
{
    if (pixels.width() < 1 || pixels.height() <= 0)
        return {};
    const double ratio = (pixels.width() * twipsPerPixelX) / (pixels.height() * twipsPerPixelY);
    double height = maxHeight;
    double width = height * ratio;
    if (width < minWidth) {
        width = minWidth;
        height = width / ratio;
    }
    if (width > maxWidth) {
        width = maxWidth;
        height = width / ratio;
    }
    // The height check comes last, so it wins. For example, with a ratio of 0.5, a height limit of
    // 3000 and a minimum width of 2000, the size goes to 2000 by 4000 and then back to 1500 by
    // 3000.
    if (height > maxHeight) {
        height = maxHeight;
        width = height * ratio;
    }
    return {width, height};
}
