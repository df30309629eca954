/*
 * Unpacks a packed help book (.html0) into a plain page in a folder that belongs to one viewer,
 * and deletes such folders. Unpacking clears the folder first.
 */
#include "quillery/help/PackedHelpPages.h"

#include "quillery/book/LwBookReader.h"

#include <QDir>
#include <QFileInfo>

void ClearUnpackedPages(const QString &tmpFolder)
{
    if (!tmpFolder.isEmpty())
        QDir(tmpFolder).removeRecursively();
}

bool UnpackHtml0HelpFile(QString &page, const QString &tmpFolder)
{
    ClearUnpackedPages(tmpFolder);
    const QFileInfo source(page);
    if (source.suffix().compare(u"html0", Qt::CaseInsensitive) != 0)
        return false;
    QDir().mkpath(tmpFolder);
    const QString target = tmpFolder + u'/' + source.completeBaseName() + QStringLiteral(".htm");
    QString pictureFolder;
    bool isLwFile = false;
    if (Html0ToHtml0(page, target, pictureFolder, true, true, true, isLwFile) && QFileInfo::exists(target)) {
        page = target;
        return true;
    }
    // On failure page becomes "", which callers report as a missing page.
    page.clear();
    return false;
}
