/*
 * Reads the package text of an unpacked LIT book with plain string searches, not a full parse. It
 * takes the title and author, then walks the manifest's items. UnpackedFiles matches each item to
 * its unpacked file by id, then by name, or by the last part of the name when no stored-name list
 * is given. Items are sorted into text parts, style sheets and pictures; the text parts are then
 * put in spine order, and the guide's cover is added last. The guide is read after the manifest
 * because the cover lookup uses the href-to-id table that the manifest loop fills.
 */
#include "quillery/import/LitPackage.h"

#include "platform/files/ConfinedFile.h"
#include "platform/web/HtmlParser.h"
#include "quillery/text/HtmlTextReaders.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Caps both the manifest items and the spine's itemrefs that are read.
constexpr int MaxManifestItems = 10000;

// The first stretch from `start` through `end` at or after `from`; `from`
// moves past it.
QString LitStretch(const QString &text, const QString &start, const QString &end, qsizetype *from = nullptr)
{
    // Example: in "a<x>b</x>c", with start "<x>" and end "</x>", the result is "<x>b</x>" and
    // `from` moves to 9. If either marker is missing, the result is empty and `from` stays where
    // it was.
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

// The package's names as the book gives them: the extractor writes letters
// beyond ASCII, "&", "<" and ">" as references.
QString PackageName(const QString &value)
{
    // Only values that hold "&" are decoded; any other value comes back unchanged.
    return value.contains(u'&') ? HtmlParser::textContent(value) : value;
}

// The unpacked files of the package's items.
class UnpackedFiles
{
public:
    UnpackedFiles(const QString &folder, const QList<LitStoredFile> &files)
        : folder(folder)
        , stored(files)
    {
        // When several files share an internal or original name, the lookup keeps the first and
        // ignores the later ones.
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (!byId.contains(files[i].internalName))
                byId.insert(files[i].internalName, i);
            if (!byName.contains(files[i].originalName))
                byName.insert(files[i].originalName, i);
        }
    }

    // The file (relative to the folder) of the item `id` named `name`; empty
    // when there is none or nothing was written into it, and then `lost` says
    // whether the book held one.
    QString Find(const QString &id, const QString &name, bool &lost) const
    {
        lost = false;
        QString file;
        if (stored.isEmpty()) {
            // Without stored names, the file is the name's last part after "/" or "\":
            // "img/a\b.png" gives "b.png". A name with neither separator gives -1 + 1 = 0, so the
            // whole name is kept.
            file = name.mid(qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
        } else {
            // The id wins over the name. With neither found, the result is empty and `lost` stays
            // false, because the book holds nothing for it.
            const qsizetype at = byId.contains(id) ? byId.value(id) : byName.value(name, -1);
            if (at < 0)
                return QString();
            file = stored[at].fileName;
        }
        // The extractor makes every file empty before it writes it, and stops at damage.
        const QString path = file.isEmpty() ? QString() : FileInsideFolder(folder, file);
        // The file must exist and hold at least one byte; otherwise it counts as lost.
        if (!path.isEmpty() && QFileInfo(path).size() > 0)
            return file;
        lost = true;
        return QString();
    }

private:
    QString folder;
    QList<LitStoredFile> stored;
    QHash<QString, qsizetype> byId, byName; // the first file of each
};

bool IsStyleSheetType(const QString &item)
{
    for (const char *type : {"text/x-oeb1-css", "text/css"}) {
        // Only an exact media-type attribute with its quotes matches, so "text/css2" would not
        // count.
        if (item.contains(QStringLiteral("media-type=\"") + QLatin1String(type) + QLatin1Char('"')))
            return true;
    }
    return false;
}

// Takes the first `name="` in the tag: for `<itemref idref="c1">` and "idref", the result is "c1".
// If the closing quote is missing, the result is empty.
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
    QHash<QString, qsizetype> place; // the first document of each id
    // The loop runs backwards so that the earliest index of a repeated id is the one left in the
    // hash.
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        place.insert(ids[i], i);
    qsizetype from = 0;
    for (int count = 0; count < MaxManifestItems; ++count) {
        const QString reference = LitStretch(spine, QStringLiteral("<itemref"), QStringLiteral(">"), &from);
        if (reference.isEmpty())
            break;
        const QString idref = PackageName(QuotedValue(reference, QStringLiteral("idref")));
        const qsizetype at = idref.isEmpty() ? -1 : place.value(idref, -1);
        // Unknown ids and repeated itemrefs are skipped, so each document is placed once.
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

LitPackage ReadLitPackage(const QString &packageText, const QString &folder, const QList<LitStoredFile> &files)
{
    LitPackage package;
    package.title = ElementText(packageText, QStringLiteral("<dc:Title"), QStringLiteral("</dc:Title>"));
    package.author = ElementText(packageText, QStringLiteral("<dc:Creator"), QStringLiteral("</dc:Creator>"));

    const UnpackedFiles unpacked(folder, files);
    QSet<QString> named;
    // Reports each name at most once, however many items name it.
    const auto leaveOut = [&](const QString &name) {
        if (!named.contains(name)) {
            named.insert(name);
            package.leftOut.append(name);
        }
    };
    const QString manifest = LitStretch(packageText, QStringLiteral("<manifest>"), QStringLiteral("</manifest>"));
    bool cut = false;
    qsizetype from = 0;
    QStringList documentIds;
    QHash<QString, QString> idOfHref;
    QHash<QString, QString> idOfFile; // a file joins the book once, as the item of the first id that names it
    QSet<QString> namedWrittenOver;
    // The count is checked only after an item is found, so `cut` is set only when an item beyond
    // the 10,000th exists.
    for (int count = 0;; ++count) {
        const QString item = LitStretch(manifest, QStringLiteral("<item id="), QStringLiteral("/>"), &from);
        if (item.isEmpty())
            break;
        if (count == MaxManifestItems) {
            cut = true;
            break;
        }
        // The href must be closed by `" media`; q at p + 5 means an empty href, and that item is
        // skipped.
        const qsizetype p = item.indexOf(QLatin1String("href=\""));
        const qsizetype q = p < 0 ? -1 : item.indexOf(QLatin1String("\" media"), p);
        if (p < 0 || q <= p + 5)
            continue;
        const QString href = item.mid(p + 6, q - p - 6);
        const QString id = PackageName(QuotedValue(item, QStringLiteral("id")));
        // Keeps the first id for each href; the cover lookup below needs it.
        if (!idOfHref.contains(href))
            idOfHref.insert(href, id);
        const QString name = PackageName(href);
        bool lost = false;
        const QString file = unpacked.Find(id, name, lost);
        // Only the item written exactly as `item id="thumb"` is excluded from the pictures.
        const bool picture = item.contains(QLatin1String("media-type=\"image/"))
                             && !item.contains(QLatin1String("item id=\"thumb\""));
        if (file.isEmpty()) {
            // Only lost pictures and documents are reported; other item types are dropped
            // silently.
            if (lost && (picture || IsDocumentType(item)))
                leaveOut(name);
            continue;
        }
        // Overwriting is reported only when no stored-name list was given, because only then could
        // two items land on the same file name.
        if (const auto taken = idOfFile.constFind(file); taken != idOfFile.cend()) {
            // The same item listed again adds nothing. Unpacked under the
            // book's own names, a part of another id that shares its name
            // with it was written over by it.
            if (*taken != id && files.isEmpty() && (picture || IsDocumentType(item))
                && !namedWrittenOver.contains(name)) {
                namedWrittenOver.insert(name);
                package.writtenOver.append(name);
            }
            continue;
        }
        idOfFile.insert(file, id);
        if (IsDocumentType(item)) {
            // documentIds and textParts grow together, so InReadingOrder can pair the id and the
            // path at each index.
            documentIds.append(id);
            package.textParts.append(folder + QLatin1Char('/') + file);
        } else if (IsStyleSheetType(item)) {
            package.styleSheets.append(folder + QLatin1Char('/') + file);
        } else if (picture)
            package.pictures.append(file);
    }
    package.textParts = InReadingOrder(packageText, documentIds, package.textParts);
    // A cut manifest leaves idOfHref incomplete, so the guide is not read.
    if (cut)
        return package;

    const QString guide = LitStretch(packageText, QStringLiteral("<guide>"), QStringLiteral("</guide>"));
    // The cover's href must come after the "other.ms-coverimage" text and before the next "/>".
    const QString cover = LitStretch(guide, QStringLiteral("other.ms-coverimage"), QStringLiteral("/>"));
    const qsizetype p = cover.indexOf(QLatin1String("href=\""));
    const qsizetype q = p < 0 ? -1 : cover.indexOf(QLatin1Char('"'), p + 6);
    if (p >= 0 && q > p + 6) {
        const QString href = cover.mid(p + 6, q - p - 6);
        const QString name = PackageName(href);
        bool lost = false;
        // The cover is looked up by the id its href got in the manifest; if the manifest never
        // listed that href, the id is empty and the lookup falls back to the name.
        const QString file = unpacked.Find(idOfHref.value(href), name, lost);
        if (lost)
            leaveOut(name);
        // The cover is appended last, so coverIndex is always the last index of `pictures`.
        if (!file.isEmpty()) {
            package.pictures.append(file);
            package.coverIndex = int(package.pictures.size()) - 1;
        }
    }
    return package;
}
