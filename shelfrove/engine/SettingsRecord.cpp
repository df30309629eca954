/*
 * Writes and reads settings-record fields in the layout the header describes. RecordWriter appends
 * each field to one growing byte array. RecordReader moves a cursor through the bytes it holds,
 * and every read goes through Take, which checks the bounds and advances the cursor. Once a check
 * fails, ok stays false, Take refuses every later request, and the typed reads give 0 or empty
 * containers. The array readers first size their vector from ArrayCount and then fill it. Writer
 * and reader must visit the fields in the same order, because nothing in the bytes names a field.
 */
#include "shelfrove/engine/SettingsRecord.h"

#include "platform/codepage/CodePage.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// These are the type codes written before each date-array element. On reading, any other code
// marks the record bad.
constexpr qint16 VariantEmpty = 0;
constexpr qint16 VariantDate = 7;

} // namespace

void RecordWriter::Int16(qint16 value)
{
    // qToLittleEndian swaps bytes only on big-endian hosts, so the appended bytes are
    // little-endian on every platform.
    const qint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), 2);
}

void RecordWriter::Int32(qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), 4);
}

void RecordWriter::Text(const QString &text)
{
    // The length prefix is a signed 16-bit value, so the encoded bytes are cut to 32767. The cut
    // counts encoded bytes, not characters.
    const QByteArray encoded = EncodeText(text, SystemCodePage).left(std::numeric_limits<qint16>::max());
    Int16(static_cast<qint16>(encoded.size()));
    bytes.append(encoded);
}

// An empty array is written as a lone dimension count of 0, which is 2 bytes. Any other array gets
// 10 bytes: 1, the count, then a lower bound of 0. For 3 elements that is 01 00, 03 00 00 00, 00
// 00 00 00.
void RecordWriter::ArrayHeader(qsizetype count)
{
    if (count == 0) {
        Int16(0);
        return;
    }
    Int16(1);
    Int32(static_cast<qint32>(count));
    Int32(0);
}

void RecordWriter::TextArray(const QVector<QString> &elements)
{
    ArrayHeader(elements.size());
    for (const QString &element : elements)
        Text(element);
}

void RecordWriter::Int32Array(const QVector<qint64> &elements)
{
    ArrayHeader(elements.size());
    // Each value is clamped into 32 bits before the cast. For example, 5000000000 is written as
    // 2147483647 and -3000000000 as -2147483648.
    for (qint64 element : elements)
        Int32(static_cast<qint32>(
            std::clamp<qint64>(element, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
}

void RecordWriter::DateVariantArray(const QVector<std::optional<double>> &elements)
{
    ArrayHeader(elements.size());
    for (const std::optional<double> &element : elements) {
        // An empty element is only the type code 0, with no value bytes after it.
        if (!element) {
            Int16(VariantEmpty);
            continue;
        }
        Int16(VariantDate);
        const double value = *element;
        // memcpy moves the double's bit pattern into an integer, so the bytes can be put in
        // little-endian order without reading one type through a pointer to another.
        quint64 raw;
        std::memcpy(&raw, &value, sizeof raw);
        raw = qToLittleEndian(raw);
        bytes.append(reinterpret_cast<const char *>(&raw), 8);
    }
}

bool RecordReader::Take(qsizetype size, const char *&data)
{
    // A negative size comes from Text reading a negative length prefix. The check compares the
    // bytes left with the size, so position + size is never computed and cannot overflow. A failed
    // reader stays failed, even for a zero-size request.
    if (!ok || size < 0 || bytes.size() - position < size) {
        ok = false;
        return false;
    }
    // The pointer points into the held bytes. It stays valid only while the reader lives.
    data = bytes.constData() + position;
    position += size;
    return true;
}

qint16 RecordReader::Int16()
{
    const char *data;
    // A short read gives 0 and leaves ok false.
    return Take(2, data) ? qFromLittleEndian<qint16>(data) : 0;
}

qint32 RecordReader::Int32()
{
    const char *data;
    return Take(4, data) ? qFromLittleEndian<qint32>(data) : 0;
}

QString RecordReader::Text()
{
    // If the length itself could not be read, Int16 gives 0. Take then still refuses, because ok
    // is already false, so the result is an empty string.
    const qint16 length = Int16();
    const char *data;
    if (!Take(length, data))
        return QString();
    return DecodeBytes(QByteArray(data, length), SystemCodePage);
}

qsizetype RecordReader::ArrayCount()
{
    // A dimension count of 0 means an empty array, and it leaves ok true.
    const qint16 dimensions = Int16();
    if (!ok || dimensions == 0)
        return 0;
    // Count and lower bound are read before any check, so all the conditions below are tested
    // together. For example, a count of 1000 with 100 bytes left fails, because 100 / 2 = 50. A
    // corrupt count therefore never makes the caller allocate a huge vector.
    const qint32 count = Int32();
    const qint32 lowerBound = Int32();
    // Only one-dimensional arrays from 0 are written; each element takes at least two bytes.
    if (dimensions != 1 || lowerBound != 0 || count < 0 || count > (bytes.size() - position) / 2) {
        ok = false;
        return 0;
    }
    return count;
}

QVector<QString> RecordReader::TextArray()
{
    // After a failed ArrayCount the vector is empty, so the loop does not run.
    QVector<QString> elements(ArrayCount());
    for (QString &element : elements)
        element = Text();
    // A partly read array is thrown away. The caller gets either every element or none.
    return ok ? elements : QVector<QString>();
}

QVector<qint64> RecordReader::Int32Array()
{
    QVector<qint64> elements(ArrayCount());
    for (qint64 &element : elements)
        element = Int32();
    return ok ? elements : QVector<qint64>();
}

QVector<std::optional<double>> RecordReader::DateVariantArray()
{
    QVector<std::optional<double>> elements(ArrayCount());
    for (std::optional<double> &element : elements) {
        const qint16 type = Int16();
        // An empty element keeps the default std::nullopt.
        if (type == VariantEmpty)
            continue;
        const char *data;
        // After an unknown type code, the size of its value is not known. No later element can be
        // found, so the loop stops.
        if (type != VariantDate || !Take(8, data)) {
            ok = false;
            break;
        }
        const quint64 raw = qFromLittleEndian<quint64>(data);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        element = value;
    }
    return ok ? elements : QVector<std::optional<double>>();
}
