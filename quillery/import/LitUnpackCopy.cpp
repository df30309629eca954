#include "quillery/import/LitUnpackCopy.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace {

// A reader over the file's bytes that fails, rather than reads past the end.
struct Bytes
{
    const QByteArray &data;

    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at + count <= data.size(); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(data.constData() + at); }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(data.constData() + at); }
    quint8 byte(qint64 at) const { return quint8(data.at(at)); }
};

// The file's header, its secondary header and the piece that holds the
// directory: where section 0 starts and where the directory lies.
struct Layout
{
    qint64 contentOffset = 0;
    qint64 directory = 0;
    qint64 directorySize = 0;
};

bool ReadLayout(const Bytes &file, Layout &layout)
{
    if (!file.has(0, 40) || !file.data.startsWith("ITOLITLS") || file.u32(8) != 1)
        return false;
    const qint64 headerLength = file.u32(12), pieces = file.u32(16), secondaryLength = file.u32(20);
    const qint64 secondary = headerLength + pieces * 16;
    if (pieces < 2 || !file.has(headerLength, pieces * 16) || !file.has(secondary, secondaryLength)
        || !file.has(secondary, 8))
        return false;
    // Blocks of the secondary header: the first has no tag; "CAOL" stands for
    // 48 bytes whatever its length says; "ITSF" holds where section 0 starts.
    for (qint64 at = file.u32(secondary + 4); at < secondaryLength;) {
        if (!file.has(secondary + at, 24) || at + 24 > secondaryLength)
            return false;
        const quint32 tag = file.u32(secondary + at);
        qint64 length = qint32(file.u32(secondary + at + 8));
        if (tag == 0x4c4f4143) // "CAOL"
            length = 48;
        else if (tag == 0x46535449) // "ITSF"
            layout.contentOffset = file.u32(secondary + at + 16);
        if (length <= 0)
            return false;
        at += length;
    }
    layout.directory = file.u32(headerLength + 16);
    layout.directorySize = file.u32(headerLength + 24);
    // The directory's own header is 32 bytes: a shorter one names no chunks to read.
    return layout.contentOffset > 0 && layout.directorySize >= 32 && file.has(layout.directory, layout.directorySize);
}

// A number of the directory: seven bits a byte, the high bit set on every byte but the last.
bool ReadNumber(const Bytes &file, qint64 &at, qint64 end, quint64 &value)
{
    value = 0;
    for (int count = 0; at < end && count < 9; ++count) {
        const quint8 b = file.byte(at++);
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

QByteArray U32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The directory entry of "/manifest" (its bytes in its chunk) and the
// manifest it names, stored in section 0 (uncompressed).
struct ManifestEntry
{
    qint64 chunk = 0; // the chunk's first byte
    qint64 entry = 0;
    qint64 entryEnd = 0;
    qint64 start = 0; // the manifest's first byte in the file
    qint64 size = 0;
};

bool FindManifest(const Bytes &file, const Layout &layout, qint64 &chunkSize, ManifestEntry &found)
{
    chunkSize = qint32(file.u32(layout.directory + 8));
    const qint64 chunks = qint32(file.u32(layout.directory + 24));
    if (chunkSize <= 48 || chunks < 0 || 32 + chunks * chunkSize != layout.directorySize)
        return false;
    for (qint64 chunk = 0; chunk < chunks; ++chunk) {
        const qint64 base = layout.directory + 32 + chunk * chunkSize;
        if (file.u32(base) != 0x4c4c4f41) // "AOLL"; index chunks name no files
            continue;
        const qint64 spare = qint32(file.u32(base + 4));
        if (spare < 0 || spare + 48 > chunkSize)
            return false;
        const qint64 end = base + chunkSize - spare;
        int left = file.u16(base + chunkSize - 2);
        if (left == 0)
            left = 65535;
        for (qint64 at = base + 48; at < end && left > 0; --left) {
            const qint64 entry = at;
            quint64 nameLength = 0, section = 0, offset = 0, length = 0;
            if (!ReadNumber(file, at, end, nameLength) || qint64(nameLength) > end - at)
                return false;
            const QByteArray name = file.data.mid(at, qsizetype(nameLength));
            at += qint64(nameLength);
            if (!ReadNumber(file, at, end, section) || !ReadNumber(file, at, end, offset)
                || !ReadNumber(file, at, end, length))
                return false;
            if (name != "/manifest")
                continue;
            if (section != 0 || offset >= (1ull << 40) || length >= (1ull << 40))
                return false;
            found = {base, entry, at, layout.contentOffset + qint64(offset), qint64(length)};
            // Rewritten in place, a manifest lying over the directory would change the entries read after it.
            const bool apart = found.start >= layout.directory + layout.directorySize
                || found.start + found.size <= layout.directory;
            return apart && file.has(found.start, found.size);
        }
    }
    return false;
}

// A string of the manifest: its length in characters as one byte (a name of
// up to 255 characters), then that many UTF-8 characters; `text` gets the
// characters.
bool ReadString(const Bytes &file, qint64 &at, qint64 end, QByteArray *text = nullptr)
{
    if (at >= end)
        return false;
    const int length = file.byte(at++);
    const qint64 from = at;
    for (int i = 0; i < length; ++i) {
        if (at >= end)
            return false;
        const quint8 lead = file.byte(at);
        const int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (extra < 0 || at + 1 + extra > end)
            return false;
        at += 1 + extra;
    }
    if (text)
        *text = file.data.mid(from, at - from);
    return true;
}

struct Entry
{
    QByteArray head; // the offset (unused by the extractor) and the internal name, as stored
    QByteArray internalName;
    QByteArray originalName;
    QByteArray tail; // the media type and the closing byte, as stored
};

// A folder of the manifest: its name as stored, then its lists of pages in
// the reading order, other pages, style sheets and pictures.
struct Folder
{
    QByteArray name;
    QList<Entry> lists[4];
};

// The manifest's folders, and what follows the last of them as stored (a
// closing 0, or nothing).
bool ReadManifest(const Bytes &file, const ManifestEntry &manifest, QList<Folder> &folders, QByteArray &ending)
{
    const qint64 end = manifest.start + manifest.size;
    qint64 at = manifest.start;
    while (at < end && file.byte(at) != 0) {
        Folder folder;
        const qint64 nameEnd = at + 1 + file.byte(at);
        if (nameEnd > end)
            return false;
        folder.name = file.data.mid(at, nameEnd - at);
        at = nameEnd;
        for (QList<Entry> &list : folder.lists) {
            if (at + 4 > end)
                return false;
            const qint64 count = qint32(file.u32(at));
            at += 4;
            if (count < 0 || count > manifest.size)
                return false;
            for (qint64 i = 0; i < count; ++i) {
                Entry entry;
                const qint64 from = at;
                at += 4;
                if (at > end || !ReadString(file, at, end, &entry.internalName))
                    return false;
                entry.head = file.data.mid(from, at - from);
                if (!ReadString(file, at, end, &entry.originalName))
                    return false;
                const qint64 tail = at;
                if (!ReadString(file, at, end) || ++at > end)
                    return false;
                entry.tail = file.data.mid(tail, at - tail);
                list.append(entry);
            }
        }
        folders.append(folder);
    }
    ending = file.data.mid(at, end - at);
    return true;
}

// "item" and the file's number, with the extension of its original name when that is a plain one.
QString SafeName(qsizetype number, int width, const QString &original)
{
    static const QRegularExpression plainExtension(QStringLiteral("\\.[A-Za-z0-9]{1,8}$"));
    const QString last = original.mid(qMax(original.lastIndexOf(u'/'), original.lastIndexOf(u'\\')) + 1);
    return QStringLiteral("item%1").arg(number, width, 10, QLatin1Char('0')) + plainExtension.match(last).captured();
}

// The manifest's directory entry made to name `offset` and `size`; the
// entries after it in its chunk move along within the chunk's spare bytes,
// whose last two (the chunk's count of entries) stay.
bool PointManifestEntry(QByteArray &lit, const ManifestEntry &found, qint64 chunkSize, qint64 offset, qint64 size)
{
    const QByteArray name = "/manifest";
    const QByteArray entry = EncodedLitNumber(quint64(name.size())) + name + EncodedLitNumber(0)
        + EncodedLitNumber(quint64(offset)) + EncodedLitNumber(quint64(size));
    const qint64 spare = qint32(qFromLittleEndian<quint32>(lit.constData() + found.chunk + 4));
    const qint64 entriesEnd = found.chunk + chunkSize - spare;
    const qint64 growth = entry.size() - (found.entryEnd - found.entry);
    if (spare - growth < 2)
        return false;
    const QByteArray moved
        = entry + lit.mid(found.entryEnd, entriesEnd - found.entryEnd) + QByteArray(qMax<qint64>(0, -growth), '\0');
    lit.replace(found.entry, moved.size(), moved);
    qToLittleEndian(quint32(spare - growth), lit.data() + found.chunk + 4);
    return true;
}

} // namespace

LitUnpackCopy MakeLitUnpackCopy(const QByteArray &lit)
{
    const Bytes file {lit};
    Layout layout;
    qint64 chunkSize = 0;
    ManifestEntry found;
    QList<Folder> folders;
    QByteArray ending;
    if (!ReadLayout(file, layout) || !FindManifest(file, layout, chunkSize, found)
        || !ReadManifest(file, found, folders, ending))
        return {lit, {}};

    qsizetype count = 0;
    for (const Folder &folder : folders) {
        for (const QList<Entry> &list : folder.lists)
            count += list.size();
    }
    const int width = int(QString::number(count).size());
    LitUnpackCopy copy {lit, {}};
    QByteArray manifest;
    for (Folder &folder : folders) {
        manifest += folder.name;
        for (QList<Entry> &list : folder.lists) {
            std::stable_sort(list.begin(), list.end(),
                             [](const Entry &a, const Entry &b) { return a.internalName < b.internalName; });
            manifest += U32(quint32(list.size()));
            for (const Entry &entry : list) {
                const QString original = QString::fromUtf8(entry.originalName);
                const QString name = SafeName(copy.files.size() + 1, width, original);
                copy.files.append({QString::fromUtf8(entry.internalName), original, name});
                manifest += entry.head + char(name.size()) + name.toLatin1() + entry.tail;
            }
        }
    }
    manifest += ending;
    // In its own place when it fits there, else after the end of the file.
    qint64 offset = found.start - layout.contentOffset;
    if (manifest.size() <= found.size) {
        copy.lit.replace(found.start, manifest.size(), manifest);
    } else {
        offset = copy.lit.size() - layout.contentOffset;
        copy.lit += manifest;
    }
    if (!PointManifestEntry(copy.lit, found, chunkSize, offset, manifest.size()))
        return {lit, {}};
    return copy;
}

QByteArray EncodedLitNumber(quint64 value)
{
    QByteArray groups;
    do {
        groups.prepend(char(value & 0x7f));
        value >>= 7;
    } while (value);
    for (qsizetype i = 0; i + 1 < groups.size(); ++i)
        groups[i] = char(groups[i] | 0x80);
    return groups;
}
