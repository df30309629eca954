#include "quillery/import/LitUnpacking.h"

#include "quillery/import/EReaderImportSupport.h"

#include <QDir>
#include <QFile>

UnpackedLit UnpackLitBook(const QString &extractor, const QString &bookPath, const QString &root)
{
    const QString rootPath = QDir(root).absolutePath();
    QFile source(bookPath);
    // The extractor names the package after the book it is given.
    QFile copy(rootPath + QStringLiteral("/tmp.lit"));
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return {};
    const LitUnpackCopy named = MakeLitUnpackCopy(source.readAll());
    if (copy.write(named.lit) < 0 || !copy.flush())
        return {};
    copy.close();
    UnpackedLit unpacked;
    const QString folder = rootPath + QStringLiteral("/book");
    // "-d" writes each file into the folder itself under the last part of its
    // name, which no ".." or "/" leads out of: the safe names cannot be given
    // to a file whose manifest this reading does not follow. The trailing "/"
    // makes the extractor create the folder.
    if (!RunUnpacker(extractor, {QStringLiteral("-d"), copy.fileName(), folder + QLatin1Char('/')}, rootPath,
                     &unpacked.exitCode))
        return {};
    unpacked.folder = folder;
    unpacked.package = folder + QStringLiteral("/tmp.opf");
    unpacked.files = named.files;
    return unpacked;
}
