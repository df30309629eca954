/*
 * Loads pictures through QImageReader, which judges the type by the file's content rather than its
 * name. EncodeImage is the one writing path: it maps the extension to a Qt format, flattens
 * transparency onto white for every format except PNG and GIF, and encodes into a byte array.
 * SaveImageFile hands that array to WriteFileSafely, while ConvertImageFile and ResizeImageToData
 * chain loading, scaling and encoding. Failures show as false, a null image or an empty array.
 */
#include "platform/image/ImageService.h"

#include "platform/files/SafeFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Qt's format name for an extension; empty for a type it cannot write.
QByteArray writerFormat(const QString &extension)
{
    // Lower-casing first lets "JPG" or "Png" match; any other extension, such as "tiff", yields an
    // empty format that EncodeImage rejects.
    const QString ext = extension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "JPEG";
    if (ext == QLatin1String("png"))
        return "PNG";
    if (ext == QLatin1String("bmp"))
        return "BMP";
    if (ext == QLatin1String("gif"))
        return "GIF";
    return {};
}

// JPEG and BMP carry no transparency: transparent parts become white, as on a page.
QImage preparedFor(const QImage &image, const QByteArray &format)
{
    if (format == "PNG" || format == "GIF" || !image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // Premultiplied channels never exceed alpha, so adding 255 - a below stays within 0..255 and
    // composites over white: a = 0 gives 255 in every channel, and a = 128 with red 255 stores red
    // 128, giving 128 + 127 = 255, while green 0 gives 127.
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < flat.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(flat.scanLine(y));
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int a = qAlpha(in[x]);
            out[x] = qRgb(qRed(in[x]) + 255 - a, qGreen(in[x]) + 255 - a, qBlue(in[x]) + 255 - a);
        }
    }
    return flat;
}

} // namespace

bool LoadImageFile(const QString &path, QImage &image)
{
    QImageReader reader(path);
    // The extension in the path plays no part, so a mislabelled file still loads by its real type
    // and a picture-named text file fails.
    reader.setDecideFormatFromContent(true);
    image = reader.read();
    return !image.isNull();
}

bool LoadImageData(const QByteArray &data, QImage &image)
{
    image = QImage::fromData(data);
    return !image.isNull();
}

QSize ImageFileSize(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

QString ImageFileType(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format == "jpeg")
        return QStringLiteral("jpg");
    return format == "png" || format == "gif" || format == "bmp" ? QString::fromLatin1(format) : QString();
}

QImage ScaleImage(const QImage &image, int width, int height)
{
    // A null result here makes EncodeImage return empty, so a zero or negative size ends
    // ResizeImageToData in failure.
    if (image.isNull() || width <= 0 || height <= 0)
        return {};
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray EncodeImage(const QImage &image, const QString &extension)
{
    const QByteArray format = writerFormat(extension);
    if (image.isNull() || format.isEmpty())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!preparedFor(image, format).save(&buffer, format.constData()))
        return {};
    return data;
}

bool SaveImageFile(const QImage &image, const QString &path, const QString &extension)
{
    const QByteArray data = EncodeImage(image, extension);
    if (data.isEmpty())
        return false;
    return WriteFileSafely(path, data);
}

bool ConvertImageFile(const QString &extension, const QString &sourcePath, const QString &targetPath, bool deleteSource)
{
    QImage image;
    if (!LoadImageFile(sourcePath, image) || !SaveImageFile(image, targetPath, extension))
        return false;
    // Deletion waits until both the load and the save have succeeded, and comparing as QFileInfo
    // keeps a source that is the target itself; a failed remove is ignored and true is still
    // returned.
    if (deleteSource && QFileInfo(sourcePath) != QFileInfo(targetPath))
        QFile::remove(sourcePath);
    return true;
}

QByteArray ResizeImageToData(const QString &sourcePath, int width, int height, const QString &extension)
{
    QImage image;
    if (!LoadImageFile(sourcePath, image))
        return {};
    return EncodeImage(ScaleImage(image, width, height), extension);
}
