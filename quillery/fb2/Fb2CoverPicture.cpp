#include "quillery/fb2/Fb2CoverPicture.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/core/Base64.h"

#include <QFileInfo>
#include <QImage>

QString MakeFb2CoverImage(const QString &path)
{
    QImage image;
    if (!QFileInfo(path).isFile() || !LoadImageFile(path, image) || image.isNull())
        return {};
    const QString type = QFileInfo(path).suffix().toLower() == QLatin1String("jpg") ? QStringLiteral("jpg")
                                                                                      : QStringLiteral("png");
    const QByteArray bytes = EncodeImage(image, type);
    if (bytes.isEmpty())
        return {};
    const QString contentType = type == QLatin1String("jpg") ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    return QStringLiteral("<binary content-type=\"") + contentType + QStringLiteral("\" id=\"cover.") + type
           + QStringLiteral("\">") + Base64Encode(BytesToByteText(bytes)) + QStringLiteral("</binary>");
}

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
    if (height > maxHeight) {
        height = maxHeight;
        width = height * ratio;
    }
    return {width, height};
}
