#include "quillery/import/RbContainer.h"

#include "quillery/core/FileOperations.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr qint64 EntryCountOffset = 0x128;
constexpr qint64 EntryTableOffset = 0x12C;
constexpr qint64 EntryRowSize = 44;
constexpr quint32 CompressedFlag = 8;
constexpr quint32 RbChunkSize = 4096;
// Limits far above any real book, so that a lying header cannot make the
// import allocate or write without end.
constexpr qint64 MaxContainerBytes = qint64(512) << 20;
constexpr quint32 MaxEntryBytes = quint32(128) << 20;

struct RbRow
{
    QString name;
    quint32 length = 0;
    quint32 offset = 0;
    quint32 flags = 0;
};

quint32 RbU32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

struct RbTable
{
    std::vector<RbRow> rows; // the rows that lie in the file
    int count = 0; // the rows the header announces
};

// The rows of the entry table as far as the file holds them; nothing when the
// file is too short for the header or the count is negative.
std::optional<RbTable> ReadTable(const QByteArray &file)
{
    if (file.size() < EntryTableOffset)
        return std::nullopt;
    RbTable table;
    table.count = qFromLittleEndian<qint16>(file.constData() + EntryCountOffset);
    if (table.count < 0)
        return std::nullopt;
    const qint64 present = std::min<qint64>(table.count, (file.size() - EntryTableOffset) / EntryRowSize);
    for (qint64 i = 0; i < present; ++i) {
        const qint64 at = EntryTableOffset + i * EntryRowSize;
        RbRow row;
        row.name = QString::fromLatin1(file.mid(at, 32)).remove(QChar(0)).trimmed();
        row.length = RbU32(file, at + 32);
        row.offset = RbU32(file, at + 36);
        row.flags = RbU32(file, at + 40);
        table.rows.push_back(row);
    }
    return table;
}

bool DataInFile(const QByteArray &file, const RbRow &row)
{
    return qint64(row.offset) + row.length <= file.size();
}

// A name that stays a file of the work folder.
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

QString RbExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QByteArray EntryData(const QByteArray &file, const RbRow &row)
{
    return file.mid(row.offset, row.length);
}

std::optional<QByteArray> ReadContainer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxContainerBytes)
        return std::nullopt;
    return file.readAll();
}

QString BodyNameIn(const QByteArray &file, const std::vector<RbRow> &rows)
{
    for (const RbRow &row : rows) {
        if (RbExtension(row.name) != QLatin1String("info") || !DataInFile(file, row))
            continue;
        const QString info = QString::fromLatin1(EntryData(file, row));
        const qsizetype key = info.indexOf(QLatin1String("BODY="), 0, Qt::CaseInsensitive);
        if (key < 0)
            return QString();
        qsizetype end = info.indexOf(QLatin1Char('\n'), key);
        if (end < 0)
            end = info.indexOf(QLatin1Char('\r'), key);
        // A line ended by CR LF names its page without the CR.
        return end < 0 ? QString() : info.mid(key + 5, end - key - 5).trimmed();
    }
    return QString();
}

} // namespace

std::optional<QByteArray> RbInflateEntry(const QByteArray &stored)
{
    if (stored.size() < 8)
        return std::nullopt;
    const quint32 chunks = RbU32(stored, 0);
    const quint32 total = RbU32(stored, 4);
    if (chunks == 0 || total > MaxEntryBytes || qint64(chunks) * RbChunkSize < total
        || qint64(chunks - 1) * RbChunkSize >= total || 8 + qint64(chunks) * 4 > stored.size())
        return std::nullopt;
    QByteArray inflated(total, Qt::Uninitialized);
    qint64 at = 8 + qint64(chunks) * 4;
    for (quint32 i = 0; i < chunks; ++i) {
        const quint32 size = RbU32(stored, 8 + qint64(i) * 4);
        if (at + size > stored.size())
            return std::nullopt;
        const quint32 expected = i + 1 < chunks ? RbChunkSize : total - RbChunkSize * (chunks - 1);
        uLongf written = expected;
        if (uncompress(reinterpret_cast<Bytef *>(inflated.data()) + qint64(i) * RbChunkSize, &written,
                       reinterpret_cast<const Bytef *>(stored.constData() + at), size)
                != Z_OK
            || written != expected)
            return std::nullopt;
        at += size;
    }
    return inflated;
}

QString RbGetBodyFileName(const QString &containerPath)
{
    const std::optional<QByteArray> file = ReadContainer(containerPath);
    if (!file)
        return QString();
    const std::optional<RbTable> table = ReadTable(*file);
    return table ? BodyNameIn(*file, table->rows) : QString();
}

RbExtraction RbExtractEntries(const QString &containerPath, const QString &folder, bool extractText,
                              const std::function<bool(int unread, int count)> &keepDamaged)
{
    RbExtraction result;
    const std::optional<QByteArray> file = ReadContainer(containerPath);
    if (!file) {
        result.damaged = FileExists(containerPath);
        return result;
    }
    const std::optional<RbTable> table = ReadTable(*file);
    if (!table) {
        result.damaged = true;
        return result;
    }
    const QString bodyName = BodyNameIn(*file, table->rows);

    // Every entry is read and checked before the first file is written; one
    // that fails a check is left out. Rows missing from the file are unread too.
    int unread = table->count - int(table->rows.size());
    std::vector<std::pair<QString, QByteArray>> files;
    QSet<QString> listed; // each page once, found without walking the list
    QString bodyPath, firstPage;
    for (const RbRow &row : table->rows) {
        if (row.name.contains(QLatin1String("menumark.html"), Qt::CaseInsensitive))
            continue;
        const QString ext = RbExtension(row.name);
        const bool page = extractText && (ext == QLatin1String("txt") || ext.contains(QLatin1String("htm")));
        if (!page && ext != QLatin1String("png"))
            continue;
        if (!IsPlainName(row.name) || !DataInFile(*file, row)) {
            ++unread;
            continue;
        }
        const QString path = folder + QLatin1Char('/') + row.name;
        QByteArray data = EntryData(*file, row);
        if (page && row.flags == CompressedFlag) {
            std::optional<QByteArray> inflated = RbInflateEntry(data);
            if (!inflated) {
                ++unread;
                continue;
            }
            data = std::move(*inflated);
        } else if (page && data.contains('\0')) {
            // A page is text: a NUL byte says its data is something else, most
            // often a compressed page whose flag was lost, which would show as junk.
            ++unread;
            continue;
        }
        if (page) {
            if (row.name == bodyName && bodyPath.isEmpty())
                bodyPath = path;
            if (firstPage.isEmpty() && bodyPath.isEmpty())
                firstPage = path;
            if (ext.contains(QLatin1String("htm")) && !listed.contains(path)) {
                listed.insert(path);
                result.htmlEntryFiles.append(path);
            }
        }
        files.emplace_back(path, std::move(data));
    }
    if (unread > 0) {
        // Without a page there is no text to keep; otherwise the caller decides.
        const bool readText = !bodyPath.isEmpty() || !firstPage.isEmpty();
        if (!readText || !keepDamaged || !keepDamaged(unread, table->count)) {
            result.damaged = !readText || !keepDamaged;
            result.declined = !result.damaged;
            result.htmlEntryFiles.clear();
            return result;
        }
    }

    if (!FolderExists(folder))
        CreateFolderPath(folder);
    for (const auto &[path, data] : files) {
        // Work files of the import: written plainly, without the flush to disk
        // that the user's own files get.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
            result.damaged = true;
            result.htmlEntryFiles.clear();
            return result;
        }
    }
    result.bodyPath = bodyPath.isEmpty() ? firstPage : bodyPath;
    return result;
}
