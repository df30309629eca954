// Which local files a book takes as pictures, and how the ones it leaves out
// are named to the user.
#pragma once

#include <QString>
#include <QStringList>

// The picture type a local file comes into the book as: its own extension when
// that names a picture type (png, jpg, jpeg, gif, bmp), else the type its
// content holds (a name in another script, a "photo.webp" that holds a JPEG);
// "" when its content is none of these: a WebP, SVG or TIFF picture the view
// cannot show, or no picture at all (a text named "a.jpg", "/etc/passwd").
QString BookPictureType(const QString &path);
bool IsPictureFile(const QString &path);

// The message line for pictures left out because their files hold none of the
// picture types a book takes, naming them.
QString OtherTypePicturesLine(const QStringList &names);
