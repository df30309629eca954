/*
 * Decides which local files a book accepts as pictures, by extension and by content, and words the
 * message about those it refuses.
 */
#include "quillery/book/BookPictureFiles.h"

#include "platform/image/ImageService.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/SettingsGlobals.h"

#include <QFileInfo>

QString BookPictureType(const QString &path)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("gif"), QStringLiteral("bmp")};
    // An empty content type rejects the file whatever its name; otherwise a known extension wins,
    // and for any other name the content's type is returned.
    const QString type = ImageFileType(path);
    if (type.isEmpty())
        return {};
    const QString extension = QFileInfo(path).suffix().toLower();
    return extensions.contains(extension) ? extension : type;
}

bool IsPictureFile(const QString &path)
{
    return !BookPictureType(path).isEmpty();
}

QString OtherTypePicturesLine(const QStringList &names)
{
    // The message is in Russian or English by RussianInterface, with the count and the shortened
    // name list.
    return (RussianInterface ? QStringLiteral("Пропущено рисунков страницы: %1. Их файлы не содержат рисунков BMP, GIF, JPEG "
                                              "или PNG, других книга не принимает: %2")
                             : QStringLiteral("%1 picture(s) of the page left out: their files hold no BMP, GIF, JPEG or PNG "
                                              "picture, the only kinds a book takes: %2"))
        .arg(names.size())
        .arg(ShortNameList(names));
}
