/*
 * Writes and reads the Leafwright book file's header and compressed body. BuildLwHeader joins
 * seven cleaned fields into one delimited header, which LwHeaderLength finds again by its first
 * ">" and ReadLwHeaderFields splits back. CompressLwBody cuts the body into LwChunkSize pieces
 * with zlib, and ExpandLwCompressedBody checks every count and size against the data before
 * expanding. WriteLwCompressedFile joins the header, the compressed body and the caller's picture
 * data into one file.
 */
#include "quillery/book/LwBookFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/codepage/OwnText.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "platform/files/SafeFileWrite.h"

#include <QtEndian>

#include <zlib.h>

namespace {

QString withoutDelimiters(QString value)
{
    value.remove(QChar(3));
    value.remove(QChar(4));
    value.remove(u'<');
    value.remove(u'>');
    return value;
}

void appendInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

qint32 readInt32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<qint32>(data.constData() + at);
}

// A field the system code page cannot hold is written as own text (UTF-8 behind its mark) rather
// than with "?" for its letters; every other field keeps the bytes the format has always had.
QString ownFieldBytes(const QString &value)
{
    return BytesToByteText(EncodeOwnText(value));
}

// The index of the abstract among the seven fields, the only field stored as plain UTF-8 rather
// than as own text.
constexpr int LwAbstractField = 5;

// Sets the message only when the caller asked for one, and returns false so that a check can end
// with return fail(...).
bool fail(QString *errorText, const QString &message)
{
    if (errorText)
        *errorText = message;
    return false;
}

} // namespace

QString BuildLwHeader(const LwHeaderFields &fields, bool compressed)
{
    QString author = TrimBlanks(fields.author);
    author.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString rating = TrimBlanks(fields.rating);
    if (rating.isEmpty())
        rating = QStringLiteral("not rated");
    QString abstract = fields.abstract;
    ConvertStringToUtf8(abstract);
    // The abstract goes in as UTF-8 without an own-text mark, and ReadLwHeaderFields decodes field
    // LwAbstractField the same way.
    abstract = QStringLiteral("    ") + TrimBlanks(withoutDelimiters(abstract));

    // This is the field order of the file: author, title, genre, language, rating, abstract,
    // subtitle. Readers take the language as field 3.
    const QStringList values {ownFieldBytes(withoutDelimiters(author)),
                              ownFieldBytes(withoutDelimiters(TrimBlanks(fields.title))),
                              ownFieldBytes(withoutDelimiters(TrimBlanks(fields.genre))),
                              ownFieldBytes(withoutDelimiters(TrimBlanks(fields.language))),
                              ownFieldBytes(withoutDelimiters(rating)),
                              abstract,
                              ownFieldBytes(withoutDelimiters(TrimBlanks(fields.subtitle)))};
    // The flag lands at index 9, right after "<!lwfile ", where LwHeaderIsCompressed looks for it.
    // No value holds ">", so the first ">" ends the header.
    QString header = QStringLiteral("<!lwfile ") + (compressed ? u'1' : u'0');
    for (const QString &value : values)
        header += QChar(3) + value + QChar(4);
    return header + u'>';
}

qsizetype LwHeaderLength(const QString &text)
{
    if (!text.startsWith(QLatin1String(LwFileMarker)))
        return 0;
    // Without any ">", indexOf gives -1, so the result is 0, as for text without the marker.
    return text.indexOf(u'>') + 1;
}

qsizetype LwHeaderLength(const QByteArray &bytes)
{
    if (!bytes.startsWith(LwFileMarker))
        return 0;
    return bytes.indexOf('>') + 1;
}

bool LwHeaderIsCompressed(const QString &header)
{
    return header.size() > 9 && header.at(9).isDigit() && header.at(9) != u'0';
}

QStringList ReadLwHeaderFields(const QString &header)
{
    QStringList fields;
    qsizetype pos = 0;
    // Each search starts at the previous 04 byte, so the fields are taken in order. A missing 03
    // or 04 stops the loop, and the remaining fields are padded empty.
    while (fields.size() < 7) {
        const qsizetype start = header.indexOf(QChar(3), pos);
        const qsizetype end = start < 0 ? -1 : header.indexOf(QChar(4), start);
        if (end < 0)
            break;
        const QByteArray bytes = ByteTextToBytes(header.mid(start + 1, end - start - 1));
        fields << (fields.size() == LwAbstractField ? DecodeBytes(bytes, CodePageUtf8) : DecodeOwnText(bytes));
        pos = end;
    }
    while (fields.size() < 7)
        fields << QString();
    return fields;
}

int RemoveLwHeader(QString &text, bool skipFields)
{
    Q_UNUSED(skipFields)
    text.remove(0, LwHeaderLength(text));
    return 0;
}

int LwChunkCount(qint64 length)
{
    if (length <= 0)
        return 0;
    // A last chunk may hold one byte more than LwChunkSize, so a body of up to 4097 bytes is one
    // chunk. Examples: 4098 gives 4096/4096+1 = 2 chunks, of 4096 and 2 bytes; 8193 gives 2
    // chunks, of 4096 and 4097 bytes; 8194 gives 3.
    if (length <= LwChunkSize + 1)
        return 1;
    return int((length - 2) / LwChunkSize + 1);
}

QByteArray CompressLwBody(const QByteArray &body)
{
    const int count = LwChunkCount(body.size());
    QByteArray sizes;
    QByteArray chunks;
    chunks.reserve(body.size() / 2 + 64);
    // compressBound of the largest chunk size is room enough for any chunk, so one buffer serves
    // them all.
    QByteArray buffer(compressBound(LwChunkSize + 1), Qt::Uninitialized);
    for (int k = 0; k < count; ++k) {
        const qsizetype start = qsizetype(k) * LwChunkSize;
        // Every chunk but the last takes exactly LwChunkSize bytes, and the last takes the rest, 1
        // to 4097 bytes.
        const qsizetype length = k + 1 < count ? LwChunkSize : body.size() - start;
        uLongf stored = uLongf(buffer.size());
        compress(reinterpret_cast<Bytef *>(buffer.data()), &stored,
                 reinterpret_cast<const Bytef *>(body.constData() + start), uLong(length));
        appendInt32(sizes, qint32(stored));
        chunks.append(buffer.constData(), qsizetype(stored));
    }
    QByteArray out;
    out.reserve(8 + sizes.size() + chunks.size());
    appendInt32(out, count);
    appendInt32(out, qint32(body.size()));
    return out + sizes + chunks;
}

bool ExpandLwCompressedBody(const QByteArray &data, QByteArray &body, qsizetype *consumed, QString *errorText)
{
    body.clear();
    if (data.size() < 8)
        return fail(errorText, QStringLiteral("the compressed body is cut short"));
    const qint32 count = readInt32(data, 0);
    const qint32 length = readInt32(data, 4);
    // The count must equal what LwChunkCount gives for the claimed length, so that every chunk's
    // expected size below is fixed.
    if (count < 0 || length < 0 || count != LwChunkCount(length))
        return fail(errorText, QStringLiteral("the chunk count does not fit the body length"));
    if (qint64(count) * 4 > data.size() - 8)
        return fail(errorText, QStringLiteral("the chunk sizes run past the end of the file"));

    qsizetype pos = 8 + qsizetype(count) * 4;
    qint64 stored = 0;
    for (qint32 k = 0; k < count; ++k) {
        const qint32 size = readInt32(data, 8 + qsizetype(k) * 4);
        if (size <= 0)
            return fail(errorText, QStringLiteral("chunk %1 has no data").arg(k + 1));
        stored += size;
    }
    // The sizes are summed in 64 bits and checked as a whole before any chunk is expanded, so no
    // uncompress call reads past the data.
    if (stored > data.size() - pos)
        return fail(errorText, QStringLiteral("the chunks run past the end of the file"));

    // Grows only with what really expands, whatever length the file claims.
    body.reserve(qsizetype(qMin<qint64>(length, stored * 16 + LwChunkSize)));
    // One byte over LwChunkSize holds the largest last chunk. A chunk that would expand further
    // fails in zlib and is reported as damaged.
    QByteArray buffer(LwChunkSize + 1, Qt::Uninitialized);
    for (qint32 k = 0; k < count; ++k) {
        const qint32 size = readInt32(data, 8 + qsizetype(k) * 4);
        // For length 8193 there are two chunks: chunk 0 must give 4096 bytes and chunk 1 must give
        // 8193 - 4096 = 4097.
        const qsizetype expected = k + 1 < count ? LwChunkSize : length - qsizetype(k) * LwChunkSize;
        uLongf produced = uLongf(buffer.size());
        const int result = uncompress(reinterpret_cast<Bytef *>(buffer.data()), &produced,
                                      reinterpret_cast<const Bytef *>(data.constData() + pos), uLong(size));
        if (result != Z_OK || qsizetype(produced) != expected) {
            body.clear();
            return fail(errorText, QStringLiteral("chunk %1 is damaged").arg(k + 1));
        }
        body.append(buffer.constData(), expected);
        pos += size;
    }
    if (consumed)
        *consumed = pos;
    return true;
}

bool WriteLwCompressedFile(const LwHeaderFields &fields, const QByteArray &body, const QString &outFile,
                           const QByteArray &pictureData)
{
    // The header is byte text, one character per byte, so ByteTextToBytes gives back the bytes
    // that are written.
    return WriteFileSafely(outFile, ByteTextToBytes(BuildLwHeader(fields, true)) + CompressLwBody(body) + pictureData);
}
