#include "quillery/import/LitManifestOrder.h"

#include <QList>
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

// Where the "/manifest" part lies in the file, when it is stored in section 0 (uncompressed).
bool FindManifest(const Bytes &file, const Layout &layout, qint64 &start, qint64 &size)
{
    const qint64 chunkSize = qint32(file.u32(layout.directory + 8));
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
            quint64 nameLength = 0, section = 0, offset = 0, length = 0;
            if (!ReadNumber(file, at, end, nameLength) || qint64(nameLength) > end - at)
                return false;
            const QByteArray name = file.data.mid(at, qsizetype(nameLength));
            at += qint64(nameLength);
            if (!ReadNumber(file, at, end, section) || !ReadNumber(file, at, end, offset)
                || !ReadNumber(file, at, end, length))
                return false;
            if (name == "/manifest") {
                start = layout.contentOffset + qint64(offset);
                size = qint64(length);
                return section == 0 && offset < (1ull << 40) && length < (1ull << 40) && file.has(start, size);
            }
        }
    }
    return false;
}

// Steps over a string of the manifest: its length in characters as one
// UTF-8 character, then that many UTF-8 characters.
bool SkipString(const Bytes &file, qint64 &at, qint64 end, QByteArray *text = nullptr)
{
    const auto character = [&](quint32 &value) {
        if (at >= end)
            return false;
        const quint8 lead = file.byte(at);
        const int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (extra < 0 || at + 1 + extra > end)
            return false;
        value = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int i = 1; i <= extra; ++i)
            value = (value << 6) | (file.byte(at + i) & 0x3f);
        at += 1 + extra;
        return true;
    };
    quint32 length = 0, ignored = 0;
    if (!character(length))
        return false;
    const qint64 from = at;
    for (quint32 i = 0; i < length; ++i) {
        if (!character(ignored))
            return false;
    }
    if (text)
        *text = file.data.mid(from, at - from);
    return true;
}

struct Entry
{
    QByteArray internalName;
    QByteArray record; // the entry's bytes as the manifest holds them
};

} // namespace

QByteArray LitWithOrderedManifest(const QByteArray &lit)
{
    const Bytes file{lit};
    Layout layout;
    qint64 start = 0, size = 0;
    if (!ReadLayout(file, layout) || !FindManifest(file, layout, start, size))
        return lit;
    QByteArray ordered = lit;
    const qint64 end = start + size;
    qint64 at = start;
    while (at < end) {
        const quint8 folderLength = file.byte(at++);
        if (folderLength == 0)
            break;
        at += folderLength;
        // The lists of pages in the reading order, other pages, style sheets and pictures.
        for (int list = 0; list < 4; ++list) {
            if (!file.has(at, 4) || at + 4 > end)
                return lit;
            const qint64 count = qint32(file.u32(at));
            at += 4;
            if (count < 0 || count > size)
                return lit;
            const qint64 first = at;
            QList<Entry> entries;
            for (qint64 i = 0; i < count; ++i) {
                const qint64 from = at;
                Entry entry;
                at += 4; // the offset, unused by the extractor
                if (at > end || !SkipString(file, at, end, &entry.internalName) || !SkipString(file, at, end)
                    || !SkipString(file, at, end) || ++at > end)
                    return lit;
                entry.record = lit.mid(from, at - from);
                entries.append(entry);
            }
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry &a, const Entry &b) { return a.internalName < b.internalName; });
            qint64 place = first;
            for (const Entry &entry : entries) {
                ordered.replace(place, entry.record.size(), entry.record);
                place += entry.record.size();
            }
        }
    }
    return at <= end ? ordered : lit;
}
