/*
 * Builds Rocket eBook containers in memory. Each entry's bytes go after the fixed table, either as
 * given or run through Compressed first. Each row records the entry's name, size, offset and a
 * compression field.
 */
#include "quillery/testing/RbBookWriter.h"

#include <QtEndian>

#include <zlib.h>

QByteArray Compressed(const QByteArray &text)
{
    QList<QByteArray> chunks;
    // 10000 bytes make three chunks of 4096, 4096 and 1808 bytes; an empty text makes none and
    // gives only the eight-byte count and total.
    for (qsizetype at = 0; at < text.size(); at += 4096) {
        const QByteArray piece = text.mid(at, 4096);
        uLongf size = compressBound(piece.size());
        QByteArray chunk(size, '\0');
        compress(reinterpret_cast<Bytef *>(chunk.data()), &size, reinterpret_cast<const Bytef *>(piece.data()),
                 piece.size());
        chunks.append(chunk.left(size));
    }
    QByteArray stored = U32(chunks.size()) + U32(text.size());
    for (const QByteArray &chunk : chunks)
        stored += U32(chunk.size());
    for (const QByteArray &chunk : chunks)
        stored += chunk;
    return stored;
}

QByteArray RbContainerBytes(const QList<RbEntrySpec> &entries)
{
    QByteArray file(0x12C + 44 * entries.size(), '\0');
    qToLittleEndian<qint16>(qint16(entries.size()), file.data() + 0x128);
    for (int i = 0; i < entries.size(); ++i) {
        const RbEntrySpec &entry = entries[i];
        const QByteArray data = entry.compress ? Compressed(entry.data) : entry.data;
        const qint64 row = 0x12C + 44 * i;
        file.replace(row, entry.name.size(), entry.name);
        PutU32(file, row + 32, data.size());
        // The offset is the file size before this entry's data is appended: with one entry it is
        // 0x12C + 44 = 0x158.
        PutU32(file, row + 36, file.size());
        PutU32(file, row + 40, entry.compress ? 8 : 0);
        file += data;
    }
    return file;
}
