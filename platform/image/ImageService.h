// The picture service: load, measure, scale, convert and save pictures
// (PNG, JPEG, BMP, GIF) through QImage. A picture type is named by its file
// extension ("png", "jpg", "jpeg", "bmp", "gif"), in any case.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

bool LoadImageFile(const QString &path, QImage &image);
bool LoadImageData(const QByteArray &data, QImage &image);
// The picture's size in pixels without decoding it whole; invalid when unreadable.
QSize ImageFileSize(const QString &path);
// The type the file's content holds, named by its extension ("png", "jpg",
// "gif", "bmp"), whatever the file is called; "" for any other content.
QString ImageFileType(const QString &path);
QImage ScaleImage(const QImage &image, int width, int height);
// The picture encoded in the extension's type; empty on failure or for a type
// that cannot be written.
QByteArray EncodeImage(const QImage &image, const QString &extension);
// Saves through a temporary file renamed over `path`.
[[nodiscard]] bool SaveImageFile(const QImage &image, const QString &path, const QString &extension);

// Converts the picture at `sourcePath` into a file of the extension's type at
// `targetPath`; the source is deleted only after the target was written, and
// only when asked (and when it is not the target itself).
[[nodiscard]] bool ConvertImageFile(const QString &extension, const QString &sourcePath, const QString &targetPath,
                                    bool deleteSource);

// The picture at `sourcePath` resized to width x height pixels, encoded in the
// extension's type; empty on failure. Works in memory: no temporary file.
QByteArray ResizeImageToData(const QString &sourcePath, int width, int height, const QString &extension);
