#include "quillery/import/LitPackage.h"

#include "quillery/text/HtmlTextReaders.h"
#include "platform/files/ConfinedFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int MaxManifestItems = 10000;

// The first stretch from `start` through `end` at or after `from`; `from`
// moves past it.
QString LitStretch(const QString &text, const QString &start, const QString &end, qsizetype *from = nullptr)
{
    const qsizetype p = text.indexOf(start, from ? *from : 0);
    if (p < 0)
        return QString();
    const qsizetype q = text.indexOf(end, p + start.size());
    if (q < 0)
        return QString();
    if (from)
        *from = q + end.size();
    return text.mid(p, q + end.size() - p);
}

QString ElementText(const QString &text, const QString &start, const QString &end)
{
    int position = 0, endPosition = 0;
    QString element, plain;
    GetElementContent(text, start, end, position, endPosition, element, plain, true, false, false, false, false);
    return plain;
}

// The file inside `folder` that `href` names, relative to the folder path;
// empty when it lies outside or is no file.
QString ConfinedFile(const QString &folder, QString href)
{
    href.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (href.startsWith(QLatin1Char('/')) || href.contains(QLatin1Char(':')))
        return QString();
    const QString file = FileInsideFolder(folder, href);
    return file.isEmpty() ? QString() : QDir(folder).relativeFilePath(file);
}

bool IsStyleSheetType(const QString &item)
{
    for (const char *type : {"text/x-oeb1-css", "text/css"}) {
        if (item.contains(QStringLiteral("media-type=\"") + QLatin1String(type) + QLatin1Char('"')))
            return true;
    }
    return false;
}

QString QuotedValue(const QString &tag, const QString &name)
{
    const QString start = name + QStringLiteral("=\"");
    const qsizetype p = tag.indexOf(start);
    const qsizetype q = p < 0 ? -1 : tag.indexOf(u'"', p + start.size());
    return q < 0 ? QString() : tag.mid(p + start.size(), q - p - start.size());
}

// The documents in the spine's order; those it does not name follow as listed.
QStringList InReadingOrder(const QString &packageText, const QStringList &ids, const QStringList &files)
{
    const QString spine = LitStretch(packageText, QStringLiteral("<spine"), QStringLiteral("</spine>"));
    QStringList ordered;
    QList<bool> taken(ids.size(), false);
    qsizetype from = 0;
    for (int count = 0; count < MaxManifestItems; ++count) {
        const QString reference = LitStretch(spine, QStringLiteral("<itemref"), QStringLiteral(">"), &from);
        if (reference.isEmpty())
            break;
        const QString idref = QuotedValue(reference, QStringLiteral("idref"));
        const qsizetype at = idref.isEmpty() ? -1 : ids.indexOf(idref);
        if (at < 0 || taken[at])
            continue;
        taken[at] = true;
        ordered.append(files[at]);
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!taken[i])
            ordered.append(files[i]);
    }
    return ordered;
}

bool IsDocumentType(const QString &item)
{
    for (const char *type : {"text/x-oeb1-document", "text/html", "application/xhtml+xml"}) {
        if (item.contains(QStringLiteral("media-type=\"") + QLatin1String(type) + QLatin1Char('"')))
            return true;
    }
    return false;
}

} // namespace

LitPackage ReadLitPackage(const QString &packageText, const QString &folder)
{
    LitPackage package;
    package.title = ElementText(packageText, QStringLiteral("<dc:Title"), QStringLiteral("</dc:Title>"));
    package.author = ElementText(packageText, QStringLiteral("<dc:Creator"), QStringLiteral("</dc:Creator>"));

    const QString manifest = LitStretch(packageText, QStringLiteral("<manifest>"), QStringLiteral("</manifest>"));
    bool cut = false;
    qsizetype from = 0;
    QStringList documentIds;
    for (int count = 0;; ++count) {
        const QString item = LitStretch(manifest, QStringLiteral("<item id="), QStringLiteral("/>"), &from);
        if (item.isEmpty())
            break;
        if (count == MaxManifestItems) {
            cut = true;
            break;
        }
        const qsizetype p = item.indexOf(QLatin1String("href=\""));
        const qsizetype q = p < 0 ? -1 : item.indexOf(QLatin1String("\" media"), p);
        if (p < 0 || q <= p + 5)
            continue;
        const QString href = item.mid(p + 6, q - p - 6);
        const QString file = ConfinedFile(folder, href);
        const bool picture = item.contains(QLatin1String("media-type=\"image/"))
                             && !item.contains(QLatin1String("item id=\"thumb\""));
        if (file.isEmpty()) {
            if ((picture || IsDocumentType(item)) && !package.leftOut.contains(href))
                package.leftOut.append(href);
            continue;
        }
        if (IsDocumentType(item)) {
            documentIds.append(QuotedValue(item, QStringLiteral("id")));
            package.textParts.append(folder + QLatin1Char('/') + file);
        } else if (IsStyleSheetType(item)) {
            package.styleSheets.append(folder + QLatin1Char('/') + file);
        } else if (picture)
            package.pictures.append(file);
    }
    package.textParts = InReadingOrder(packageText, documentIds, package.textParts);
    if (cut)
        return package;

    const QString guide = LitStretch(packageText, QStringLiteral("<guide>"), QStringLiteral("</guide>"));
    const QString cover = LitStretch(guide, QStringLiteral("other.ms-coverimage"), QStringLiteral("/>"));
    const qsizetype p = cover.indexOf(QLatin1String("href=\""));
    const qsizetype q = p < 0 ? -1 : cover.indexOf(QLatin1Char('"'), p + 6);
    if (p >= 0 && q > p + 6) {
        const QString href = cover.mid(p + 6, q - p - 6);
        const QString file = ConfinedFile(folder, href);
        if (file.isEmpty() && !package.leftOut.contains(href))
            package.leftOut.append(href);
        if (!file.isEmpty()) {
            package.pictures.append(file);
            package.coverIndex = int(package.pictures.size()) - 1;
        }
    }
    return package;
}
