/*
 * Resolves a path named by outside data and accepts it only when the path's real location lies
 * inside the folder.
 */
#include "platform/files/ConfinedFile.h"

#include <QDir>
#include <QFileInfo>

QString FileInsideFolder(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return {};
    QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    // The trailing '/' keeps a sibling whose name merely extends the root from passing the prefix
    // test.
    if (!root.endsWith(u'/'))
        root += u'/';
    const QString named = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : folder + u'/' + path);
    const QFileInfo file(named);
    const QString real = file.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile() || !real.startsWith(root))
        return {};
    return QFileInfo(named).absoluteFilePath();
}
