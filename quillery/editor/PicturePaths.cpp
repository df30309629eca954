/*
 * Repairs picture paths in HTML and centres a range in the view. FixImageSourcePaths walks each
 * "<IMG" tag; when its src is not an existing file, it asks FindMovedPicture for a file of the
 * same name. The search order is fixed: the src as a path, the work folder, the work folder's
 * tree, the input file's folder, then that folder's tree. The first candidate that exists replaces
 * the src text inside the tag.
 */
#include "quillery/editor/PicturePaths.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"

#include <QDir>
#include <QString>
#include <cmath>

void ScrollRangeIntoView1(const TextRange &range, HtmlDocument &document)
{
    if (range.isNull())
        return;
    const HtmlElement body = document.body();
    const int top = range.offsetTop() + body.clientTop();
    const int height = range.boundingHeight();
    const int view = body.offsetHeight();
    // No scroll happens when the range lies above the top or is at least half as tall as the view.
    // Example: view 600, top 1000 and height 20 scroll by 1000 - 300 = 700.
    if (top < 0 || top + height < 0 || view / 2.0 <= height)
        return;
    // std::nearbyint rounds a half to the even neighbour.
    DomWindow::of(document).scrollBy(0, int(std::nearbyint(top - view / 2.0)));
}

namespace {

QString InFolder(const QString &folder, const QString &name)
{
    // An unset folder gives no candidate, rather than a path relative to the current folder.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(name);
}

QString FindMovedPicture(const QString &src)
{
    const QString asPath = StripFileUrlPrefix(src);
    const QString name = FileOperation(FoFileName, asPath);
    const QString candidates[] = {asPath, InFolder(BookWorkFolder, name)};
    for (const QString &candidate : candidates) {
        // The empty check skips the work-folder candidate when no work folder is set.
        if (!candidate.isEmpty() && FileExists(candidate))
            return candidate;
    }
    if (!BookWorkFolder.isEmpty()) {
        const QString found = FindFileInFolderTree(BookWorkFolder, name);
        if (!found.isEmpty() && FileExists(found))
            return found;
    }
    const QString beside = InFolder(InputFileFolder, name);
    if (!beside.isEmpty() && FileExists(beside))
        return beside;
    if (!InputFileFolder.isEmpty()) {
        const QString found = FindFileInFolderTree(InputFileFolder, name);
        if (!found.isEmpty() && FileExists(found))
            return found;
    }
    return QString();
}

} // namespace

void FixImageSourcePaths(QString &html)
{
    const QString imgTag = QStringLiteral("<IMG");
    qsizetype from = 0;
    while (true) {
        const qsizetype start = html.indexOf(imgTag, from);
        const qsizetype end = start < 0 ? -1 : html.indexOf(u'>', start);
        if (end < 0)
            return;
        const QString tag = html.mid(start, end - start + 1);
        const QString src = GetAttributeValue(tag, QStringLiteral("src"), false);
        // A tag with no src, or whose src already exists, is skipped past its end.
        if (src.isEmpty() || FileExists(src)) {
            from = end;
            continue;
        }
        const QString found = FindMovedPicture(src);
        // The src is looked up in the tag text as it stands, and the found path is spliced in at
        // that same place.
        const qsizetype at = found.isEmpty() ? -1 : tag.indexOf(src);
        if (at >= 0)
            html.replace(start + at, src.size(), found);
        // Searching again from start + 1 re-reads a changed tag, whose new src exists and is then
        // passed over. An unchanged tag is simply left behind.
        from = start + 1;
    }
}
