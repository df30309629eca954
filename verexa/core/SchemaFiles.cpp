/*
 * Lists the main schema and the files its import and include elements name, each with whether it
 * was found and its date. CollectSchemaFiles describes the main file first and stops there when it
 * is missing. Otherwise it reads the file whole and pulls out each reference element in turn with
 * nextReference, whose cursor only moves forward, up to MaxSchemaImports of them. Each location is
 * joined to the main file's folder, and describe checks a file only when its cleaned path stays
 * under that folder.
 */
#include "verexa/core/SchemaFiles.h"

#include "quillery/core/FileOperations.h"
#include "quillery/text/HtmlTextReaders.h"

#include <QDir>

namespace verexa {

namespace {

SchemaFileRow describe(const QString &path, const QString &type, bool readable)
{
    SchemaFileRow row;
    row.path = path;
    row.type = type;
    // A path that is not readable is reported missing without asking the file system, and its date
    // stays invalid.
    row.found = readable && FileExists(path);
    if (row.found)
        row.date = GetFileModifiedDate(path);
    return row;
}

// The next "<xs:import" or "<xs:include" element from `from` (case ignored), "<" to the next ">";
// `from` moves behind it. Empty when there is none.
QString nextReference(const QString &text, qsizetype &from)
{
    const qsizetype import = text.indexOf(QLatin1String("<xs:import"), from, Qt::CaseInsensitive);
    const qsizetype include = text.indexOf(QLatin1String("<xs:include"), from, Qt::CaseInsensitive);
    // The earlier of the two kinds wins; when neither is found, start is -1 and so is close.
    const qsizetype start = import < 0 ? include : include < 0 ? import : std::min(import, include);
    const qsizetype close = start < 0 ? -1 : text.indexOf(u'>', start);
    if (close < 0)
        return {};
    from = close + 1;
    return text.mid(start, close - start + 1);
}

} // namespace

QVector<SchemaFileRow> CollectSchemaFiles(const QString &mainPath)
{
    QVector<SchemaFileRow> rows{describe(mainPath, QStringLiteral("main"), true)};
    if (!rows.constFirst().found)
        return rows;
    const QString folder = FileOperation(FoFolderPart, mainPath);
    const QString root = QDir::cleanPath(folder);
    const QString text = ReadWholeFile(mainPath);
    qsizetype from = 0;
    for (int count = 0; count < MaxSchemaImports; ++count) {
        QString fragment = nextReference(text, from);
        if (fragment.isEmpty())
            break;
        fragment.replace(QLatin1String("/>"), QLatin1String(">"));
        const QString path = folder + GetAttributeValue(fragment, QStringLiteral("schemaLocation"), false);
        // A location such as "../x.xsd" cleans to a path beside the folder rather than under root
        // + "/", so it is listed but never checked.
        const bool inside = QDir::cleanPath(path).startsWith(root + u'/');
        rows += describe(path, QStringLiteral("complimentary"), inside);
    }
    return rows;
}

} // namespace verexa
