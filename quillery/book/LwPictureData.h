// The picture part of the Leafwright book file: every local picture of the
// book is renamed "LwIm__<n>.<ext>" in its IMG tag and its bytes are collected
// as picture-data blocks that the book file carries after its body:
//   <!LwPictureData src="NAME">  the picture's bytes  <!/LwPictureData>
// with nothing between blocks and no length fields.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr char LwPictureDataStart[] = "<!LwPictureData";
inline constexpr char LwPictureDataEnd[] = "<!/LwPictureData>";

// One block: head with the name, the bytes, the tail.
QByteArray MakeLwPictureBlock(const QString &name, const QByteArray &data);

// Rewrites the IMG tags ("<IMG ", exact case) of the book's byte text `html`
// and sets `pictureData` to the blocks of the embedded pictures, in tag order.
// A picture is looked for only inside `bookFolders` (BookPictureOfSource) and
// embedded only when its file reads as a picture; any other is dropped. The
// tag's source is replaced where it stands, however it is written.
// Each tag uses up one number, also when its picture is dropped. A picture of
// another type than png or jpg is converted to JPEG into `workFolder` (never
// beside the user's file); when that fails it is stored in its own type.
// Unless `keepPictureSizes`, a non-gif picture whose tag gives WIDTH and HEIGHT
// both above 8 is stored resized to that size. A tag whose picture cannot be
// found is removed, except one whose src is a web address.
void EmbedLwPictureData(QString &html, QByteArray &pictureData, bool keepPictureSizes, const QString &workFolder,
                        const QStringList &bookFolders);
