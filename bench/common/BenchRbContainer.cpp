/*
 * Builds Rocket eBook container bytes for the benchmarks. RbContainer lays out a zeroed table and
 * fills one row per page. Each page's data, packed into zlib chunks by Compressed when asked, is
 * appended after the table.
 */
#include "bench/common/BenchRbContainer.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// The chunk count, the total length, each chunk's size, then the chunks.
QByteArray Compressed(const QByteArray &text)
{
    QList<QByteArray> chunks;
    // Each 4096-byte piece is compressed alone; the last piece may be shorter, and empty text
    // gives no chunks, only the 8-byte header of zeros.
    for (qsizetype at = 0; at < text.size(); at += 4096) {
        uLongf size = compressBound(4096);
        QByteArray chunk(size, '\0');
        const QByteArray piece = text.mid(at, 4096);
        compress(reinterpret_cast<Bytef *>(chunk.data()), &size, reinterpret_cast<const Bytef *>(piece.data()),
                 piece.size());
        chunks.append(chunk.left(size));
    }
    // The header is sized for the chunk sizes and zeroed, then filled in place; the chunk data
    // follows it.
    QByteArray stored(8 + 4 * chunks.size(), '\0');
    qToLittleEndian<quint32>(chunks.size(), stored.data());
    qToLittleEndian<quint32>(text.size(), stored.data() + 4);
    for (int c = 0; c < chunks.size(); ++c)
        qToLittleEndian<quint32>(chunks[c].size(), stored.data() + 8 + 4 * c);
    for (const QByteArray &chunk : chunks)
        stored += chunk;
    return stored;
}

} // namespace

QByteArray RbContainer(const QList<QPair<QByteArray, QByteArray>> &pages, bool compressed)
{
    QByteArray file(0x12C + 44 * pages.size(), '\0');
    qToLittleEndian<qint16>(qint16(pages.size()), file.data() + 0x128);
    for (int i = 0; i < pages.size(); ++i) {
        const QByteArray stored = compressed ? Compressed(pages[i].second) : pages[i].second;
        const qint64 row = 0x12C + 44 * i;
        // The name is written over the zeroed row start, and its other bytes stay zero.
        file.replace(row, pages[i].first.size(), pages[i].first);
        qToLittleEndian<quint32>(stored.size(), file.data() + row + 32);
        // The file's size before the append is where this page's data starts: with two pages,
        // 0x12C + 88 = 388, the first page's offset.
        qToLittleEndian<quint32>(file.size(), file.data() + row + 36);
        qToLittleEndian<quint32>(compressed ? 8 : 0, file.data() + row + 40);
        file += stored;
    }
    return file;
}
