#include "platform/files/FolderExists.h"

#include <QFileInfo>
#include <QString>

bool FolderExists(const QString &path)
{
    QString p = path;
    if (p.size() >= 2 && p.endsWith('/'))
        p.chop(1);
    // The root, like a drive root, is never reported.
    if (p.isEmpty() || p == "/")
        return false;
    return QFileInfo::exists(p);
}
