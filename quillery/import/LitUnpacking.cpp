#include "quillery/import/LitUnpacking.h"

#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/LitManifestOrder.h"

#include <QDir>
#include <QFile>

#include <climits>

namespace {

// The folders between `root` and the unpack folder. A name needs three
// characters ("../") for each folder it climbs, so the unpack folder's path is
// made so long that climbing all of them and naming anything passes the
// longest path the system opens; what stays for the book's own names is
// about what the climb would take: close to 600 bytes.
constexpr int ChainDepth = 200;
constexpr qsizetype LongestPath = PATH_MAX - 1; // bytes, the terminating zero left out
constexpr qsizetype UnpackPathLength = LongestPath + 1 - 3 * ChainDepth; // + "/" + ChainDepth x "../" + 1 > LongestPath

// The unpack folder below `root`: ChainDepth folders of one letter
// repeated, together UnpackPathLength bytes long; "" when `root` itself is
// too long to leave room for them.
QString UnpackFolderPath(const QString &root)
{
    const qsizetype rootLength = QFile::encodeName(root).size();
    const qsizetype perFolder = (UnpackPathLength - rootLength) / ChainDepth; // "/" and the name
    if (perFolder < 2)
        return QString();
    QString path = root;
    for (int i = 0; i < ChainDepth; ++i) {
        const qsizetype length = i + 1 < ChainDepth ? perFolder - 1 : UnpackPathLength - rootLength - i * perFolder - 1;
        path += QLatin1Char('/') + QString(length, u'u');
    }
    return path;
}

} // namespace

QString UnpackLitBook(const QString &extractor, const QString &bookPath, const QString &root, int *exitCode)
{
    const QString deep = UnpackFolderPath(QDir(root).absolutePath());
    if (deep.isEmpty() || !QDir().mkpath(deep))
        return QString();
    QFile source(bookPath);
    QFile copy(deep + QStringLiteral("/tmp.lit"));
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)
        || copy.write(LitWithOrderedManifest(source.readAll())) < 0 || !copy.flush())
        return QString();
    copy.close();
    // The trailing "/" makes the extractor unpack into the folder.
    if (!RunUnpacker(extractor, {copy.fileName(), deep + QLatin1Char('/')}, deep, exitCode))
        return QString();
    // No name of the book reaches `root`, so nothing there can stand in the way.
    const QString folder = QDir(root).absolutePath() + QStringLiteral("/book");
    return QDir().rename(deep, folder) ? folder : QString();
}
