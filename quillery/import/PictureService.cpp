/*
 * Wraps the platform image layer (LoadImageFile, SaveImageFile, ScaleImage, EncodeImage,
 * ImageFileSize) for the program's picture tasks. Book pictures and the cover are decoded, fitted
 * to 238 x 318 pixels when asked, reduced to a palette where few colours allow, encoded and
 * wrapped as base64 binary elements. Preview fitting works in twips through the twips-per-pixel
 * globals, then converts back to pixels for a QLabel. Conversions replace the target path's
 * extension and write the result there.
 */
#include "quillery/import/PictureService.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/core/Base64.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>

namespace {

bool usesFewColours(const QImage &image)
{
    // Palette formats answer from their colour table. Otherwise pixels are read as 32-bit values,
    // which holds because MakeFb2BinaryImage converts to ARGB32 or RGB32 first. Counting stops at
    // the 256th distinct value, and an empty image counts as few colours.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB)
        return image.colorCount() < 256;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() >= 256)
                return false;
        }
    }
    return true;
}

// Halves round to even (the default rounding mode of nearbyint).
QSize fittedSize(const QSize &own, float width, float height)
{
    double w = width;
    double h = height;
    // The tag's size is used only when both lengths lie within 20..238 and 20..318; otherwise the
    // picture's own size is used.
    if (w < 20 || w > 238 || h < 20 || h > 318) {
        w = own.width();
        h = own.height();
    }
    // Width and then height are capped with the proportion kept. Example: 300 x 800 gives a ratio
    // of 0.375; width 238 makes height 634.67, which is capped to 318 with width 119.25, rounded
    // to 119.
    const double ratio = w / h;
    if (w > 238) {
        w = 238;
        h = 238 / ratio;
    }
    if (h > 318) {
        h = 318;
        w = 318 * ratio;
    }
    // Each side is at least one pixel.
    return {qMax(1, int(std::nearbyint(w))), qMax(1, int(std::nearbyint(h)))};
}

bool isJpegFile(const QString &path)
{
    QFile file(path);
    // True only for a readable file that starts with the JPEG start-of-image bytes; the extension
    // is not looked at.
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

QString ConvertImageTo(const QString &source, QString &target, const QString &extension)
{
    if (!QFileInfo(source).isFile())
        return QString();
    // The target is removed under its old name, before its extension is replaced. The caller's
    // target path is changed even when the conversion fails.
    QFile::remove(target);
    const QFileInfo info(target);
    target = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + extension;
    QImage image;
    return LoadImageFile(source, image) && SaveImageFile(image, target, extension) ? target : QString();
}

} // namespace

int GetImageTypeCode(const QString &extension)
{
    static const QHash<QString, int> codes = {
        {"jpg", 1},  {"gif", 2},  {"png", 3},  {"bmp", 4},  {"tif", 5},  {"tiff", 5}, {"tga", 6},  {"xpm", 7},
        {"iff", 9},  {"pbm", 13}, {"pgm", 14}, {"ppm", 15}, {"mif", 17}, {"xbm", 18}, {"ico", 19}, {"mbm", 21},
        {"pdb", 22}, {"emf", 23}, {"vst", 24}, {"rla", 26}, {"cin", 27}, {"hru", 28}, {"dis", 29}, {"qrt", 30},
        {"mtv", 32}, {"jif", 34}, {"gro", 36}, {"rad", 40}, {"prc", 42}, {"wrl", 43}, {"pcl", 44}, {"wbmp", 45},
        {"raw", 49}};
    return codes.value(extension.toLower(), 4);
}

void GetImageFileSize(const QString &path, float &width, float &height)
{
    const QSize size = QFileInfo(path).isFile() ? ImageFileSize(path) : QSize();
    // An invalid size, from a missing or unreadable file, gives 0 for both.
    width = size.isValid() ? float(size.width()) : 0;
    height = size.isValid() ? float(size.height()) : 0;
}

bool ConvertPictureToSizedPng(const QString &source, const QString &target, float width, float height)
{
    QImage image;
    if (!LoadImageFile(source, image) || image.isNull())
        return false;
    // Both lengths must exceed 5 for scaling; each is rounded to the nearest whole pixel.
    if (width > 5 && height > 5)
        image = ScaleImage(image, int(std::nearbyint(width)), int(std::nearbyint(height)));
    // True only when the save succeeded and the file is present afterwards.
    return SaveImageFile(image, target, QStringLiteral("png")) && QFileInfo(target).isFile();
}

QString ConvertImageToBmp(const QString &source, QString &target)
{
    return ConvertImageTo(source, target, QStringLiteral("bmp"));
}

QString ConvertImageToPng(const QString &source, QString &target)
{
    return ConvertImageTo(source, target, QStringLiteral("png"));
}

QString MakeFb2BinaryImage(const QString &path, const QString &id, float width, float height, bool keepPictureSizes)
{
    // The output type follows the id's extension, not the file's content.
    const bool png = id.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QByteArray bytes;
    // With sizes kept, a JPEG file is stored byte for byte without decoding. A file that is not
    // JPEG is decoded and re-encoded at its own size.
    if (keepPictureSizes && !png && isJpegFile(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    } else {
        QImage image;
        if (!LoadImageFile(path, image) || image.isNull())
            return {};
        // Non-indexed pictures become 32-bit so that usesFewColours can read their pixels
        // directly.
        if (image.format() != QImage::Format_Indexed8)
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // The palette choice is made on the unscaled picture.
        const bool palette = png && usesFewColours(image);
        if (!keepPictureSizes) {
            const QSize size = fittedSize(image.size(), width, height);
            if (size != image.size())
                image = ScaleImage(image, size.width(), size.height());
        }
        if (palette)
            image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        bytes = EncodeImage(image, png ? QStringLiteral("png") : QStringLiteral("jpg"));
    }
    // A failed read or encode gives an empty string rather than an empty element.
    if (bytes.isEmpty())
        return {};
    // The bytes pass through BytesToByteText before Base64Encode, which takes byte text.
    return QStringLiteral("<binary content-type=\"") + (png ? QLatin1String("image/png") : QLatin1String("image/jpeg"))
           + QStringLiteral("\" id=\"") + id + QStringLiteral("\">") + Base64Encode(BytesToByteText(bytes))
           + QStringLiteral("</binary>");
}

QString MakeFb2CoverImage(const QString &path)
{
    QImage image;
    if (!QFileInfo(path).isFile() || !LoadImageFile(path, image) || image.isNull())
        return {};
    // Only the "jpg" suffix keeps JPEG; "jpeg" and every other type are re-encoded as PNG.
    const QString type = QFileInfo(path).suffix().toLower() == QLatin1String("jpg") ? QStringLiteral("jpg")
                                                                                      : QStringLiteral("png");
    // The cover is always decoded and re-encoded at its own size, never copied as it is.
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
    // A width below 1 or a height of 0 or less gives an empty size.
    if (pixels.width() < 1 || pixels.height() <= 0)
        return {};
    // The ratio is taken in twips, so the two axes may have different twips per pixel.
    const double ratio = (pixels.width() * twipsPerPixelX) / (pixels.height() * twipsPerPixelY);
    // Starts from the full height, then widens, narrows and finally caps the height. Example: 100
    // x 200 pixels at 15 twips each way, maxHeight 3000 and minWidth 2000 give width 1500. That
    // widens to 2000 with height 4000, which is capped back to 3000 with width 1500.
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

bool ShowImageFitted(const QString &path, double minWidth, double maxWidth, double maxHeight, QLabel *box)
{
    if (!box || !QFileInfo(path).isFile())
        return false;
    const QSizeF fitted =
        FitPictureTwips(ImageFileSize(path), minWidth, maxWidth, maxHeight, TwipsPerPixelX, TwipsPerPixelY);
    QImage image;
    if (fitted.isEmpty() || !LoadImageFile(path, image) || image.isNull())
        return false;
    // Twips are turned back into screen pixels through the same globals, at least one each way.
    const int width = qMax(1, int(std::nearbyint(fitted.width() / TwipsPerPixelX)));
    const int height = qMax(1, int(std::nearbyint(fitted.height() / TwipsPerPixelY)));
    box->setPixmap(QPixmap::fromImage(ScaleImage(image, width, height)));
    // The label takes the exact size of the scaled pixmap.
    box->resize(width, height);
    return true;
}

QString GetLoadablePictureFile(const QString &path)
{
    // EMF and WMF are left out: Qt reads neither.
    static const QStringList direct{QStringLiteral("bmp"), QStringLiteral("cur"), QStringLiteral("gif"),
                                    QStringLiteral("ico"), QStringLiteral("jpg")};
    const QString extension = QFileInfo(path).suffix().toLower();
    // Qt shows a PNG itself; it only has to decode, so no bitmap copy is made.
    const bool loadable =
        direct.contains(extension) || (extension == QLatin1String("png") && QImageReader(path).canRead());
    if (loadable)
        return {};
    // The message language follows RussianInterface.
    MyMsgBox((RussianInterface ? QStringLiteral("неподдерживаемый формат изображения: ")
                               : QStringLiteral("not supported image format: "))
                 + extension,
             QStringLiteral(" Leafwright message"));
    return QStringLiteral("error");
}
