/*
 * Walks the RAR 4 block chain from just after the marker, reading each block's type, flags and
 * header size, and jumps to the next block by the header size plus any data size. Each file block
 * adds its header CRC-32, or -1 when the file is split or is a folder, so the list lines up with
 * the reader's entries. A short read or a header size below 7 gives an empty list.
 */
#include "platform/archive/RarChecksums.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint8 FileHeader = 0x74;
constexpr quint8 EndOfArchive = 0x7B;
constexpr quint16 EncryptedHeaders = 0x0080; // main header flag
constexpr quint16 LongBlock = 0x8000; // a data size follows the header size
constexpr quint16 LargeFile = 0x0100; // high 32 bits of the sizes follow
constexpr quint16 SplitBefore = 0x0001;
constexpr quint16 SplitAfter = 0x0002;
constexpr quint16 DirectoryMask = 0x00E0;

} // namespace

QList<qint64> RarFileChecksums(const QString &archivePath)
{
    static const QByteArray marker("Rar!\x1a\x07\x00", 7);
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly) || file.read(marker.size()) != marker)
        return {};
    // One pass over the block headers, each at least 7 bytes: linear in the file's size.
    QList<qint64> checksums;
    qint64 at = marker.size();
    const qint64 size = file.size();
    // The loop ends at the end-of-archive block; with fewer than 7 bytes left it returns what it
    // has gathered.
    while (at + 7 <= size) {
        file.seek(at);
        const QByteArray head = file.read(32);
        if (head.size() < 7)
            return {};
        const quint8 type = quint8(head[2]);
        const quint16 flags = qFromLittleEndian<quint16>(head.constData() + 3);
        const quint16 headSize = qFromLittleEndian<quint16>(head.constData() + 5);
        // A header size below 7 would let at stall or move backwards.
        if (headSize < 7)
            return {};
        if (type == 0x73 && (flags & EncryptedHeaders))
            return {};
        if (type == EndOfArchive)
            return checksums;
        qint64 dataSize = 0;
        if (flags & LongBlock) {
            if (head.size() < 11)
                return {};
            dataSize = qFromLittleEndian<quint32>(head.constData() + 7);
        }
        if (type == FileHeader) {
            if (head.size() < 32)
                return {};
            // The high word adds to the low data size; without it, the next block would be looked
            // for at the wrong place.
            if (flags & LargeFile) {
                file.seek(at + 32);
                const QByteArray high = file.read(4);
                if (high.size() < 4)
                    return {};
                dataSize += qint64(qFromLittleEndian<quint32>(high.constData())) << 32;
            }
            const bool whole = !(flags & (SplitBefore | SplitAfter)) && (flags & DirectoryMask) != DirectoryMask;
            checksums.append(whole ? qint64(qFromLittleEndian<quint32>(head.constData() + 16)) : -1);
        }
        // Example: a header size of 40 with a data size of 5 moves at forward by 45.
        at += headSize + dataSize;
    }
    return checksums;
}
